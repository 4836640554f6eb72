#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "store/schema.h"

namespace karvista::store {

class Connection;

// The users of the protected page (tops1key): since 3.09 the table keeps only the bcrypt hash
// of each password, and an `Info` beside it.

// "$2y$10$" and 53 characters of salt and hash, as crypt(3) writes bcrypt.
bool IsPasswordHash(const QString& text);

// The fields of tops1key before 3.09 (`Passwort` CHAR(50) in clear, no `Info`): a backup of an
// older release still holds them.
std::vector<FieldDef> UserTableFieldsBefore3090();

using PasswordHasher = std::function<QString(const QString& password)>;

// Replaces every non-empty password of `table`.`field` that is not yet a hash by its hash, in
// one transaction of the connection; returns how many. Throws karvista::Error (nothing
// changed then).
int HashClearPasswords(Connection& connection, const QString& table, const QString& field,
                       const PasswordHasher& hash);

// Brings the table file tops1key.adt in `directory` (a restored backup's copy) to the
// catalogue: the older layout is widened and gets `Info`, and clear passwords are hashed.
// Nothing happens when the file is missing. Returns how many passwords were hashed.
int RaiseUserTable(const QString& directory, const PasswordHasher& hash);

}  // namespace karvista::store
