#pragma once

#include <QString>

struct sqlite3;

namespace karvista::store {

// German ordering of text (DIN 5007, variant 1): umlauts sort as their base letter
// ("Ä" as "A"), "ß" as "ss", letter case and accents only break ties, and strings that
// differ in nothing compare equal. <0, 0, >0 like strcmp.
int CompareGerman(const QString& a, const QString& b);

// Registers the collation "ANSI:de_DE" on a database handle.
void RegisterGermanCollation(sqlite3* db);

}  // namespace karvista::store
