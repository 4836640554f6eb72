#pragma once

#include <QString>
#include <vector>

#include "base/interaction.h"

namespace karvista::store {
class RecordSet;
class SiteDataModule;
}  // namespace karvista::store

namespace karvista::pictures {

// The password rule: only a..z, A..Z and 0..9 (what every browser sends unchanged in a login).
bool IsPasswordCharacter(QChar c);
QString PasswordRuleMessage();
// Empty when the text is a valid password, else the German message: the rule, or that a
// password is needed.
QString PasswordProblem(const QString& password);
// Empty when the login can stand in the server's user list, else the German message. A colon
// ends the name there and a line break starts the next user, so neither may be part of it.
QString LoginProblem(const QString& login);

// The bcrypt hash the web server checks ("$2y$10$..."); throws karvista::Error when the
// system cannot compute one.
QString HashPassword(const QString& password);
bool IsPasswordHash(const QString& text);

// The users of the protected page (tops1key) as "Passwortverwaltung" keeps them. Only the hash
// of a password is stored; what is shown of it is a mask. Each change shows a German message
// through the Interaction when refused and then leaves the table as it was.
class ProtectedUsers {
 public:
  // Throws karvista::Error when the user table is not open.
  ProtectedUsers(store::SiteDataModule& data, base::Interaction& interaction);

  store::RecordSet& users() const { return *users_; }

  struct Entry {
    qint64 bookmark = 0;
    QString login;
    bool has_password = false;
    QString info;
  };
  std::vector<Entry> Entries() const;
  int count() const;
  int current_row() const;  // -1 when none

  // A new user at the end, current afterwards. False when refused.
  bool Add(const QString& login, const QString& password, const QString& repeated,
           const QString& info = QString());
  // Changes the current user's login.
  bool SetLogin(const QString& login);
  // Changes the current user's `Info` (free text: who the login is for).
  bool SetInfo(const QString& info);
  // A new password for the current user, typed twice.
  bool SetPassword(const QString& password, const QString& repeated);
  // Asks for the new password of the current user twice (hidden); false when cancelled.
  bool AskPassword();
  bool Remove();

  bool CanMoveUp() const;
  bool CanMoveDown() const;
  bool MoveUp();
  bool MoveDown();

  // Replaces every password still kept in clear (older tables, restored backups) by its hash;
  // returns how many were replaced.
  int HashClearPasswords();

  static QString Mask() { return QStringLiteral("••••••••"); }

 private:
  bool Check(const QString& login, const QString* password, const QString* repeated);
  void StorePassword(qint64 row, const QString& password);
  // Writes one field of the current row; what names it in the message ("Die Info").
  bool StoreField(const QString& field, const QString& value, const QString& what);

  store::RecordSet* users_ = nullptr;
  base::Interaction& ui_;
};

}  // namespace karvista::pictures
