#include "pictures/protected_users.h"

#include "base/error.h"
#include "generator/server_files.h"
#include "pictures/row_order.h"
#include "store/connection.h"
#include "store/record_set.h"
#include "store/site_data_module.h"
#include "store/user_table.h"

namespace karvista::pictures {
namespace {

const QString kCaption = QStringLiteral("Passwortverwaltung");
const QString kTable = QStringLiteral("tops1key");
const QString kLogin = QStringLiteral("Login");
const QString kPassword = QStringLiteral("Passwort");
const QString kInfo = QStringLiteral("Info");

}  // namespace

bool IsPasswordCharacter(QChar c) {
  return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
         (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
         (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

QString PasswordRuleMessage() {
  return QStringLiteral(
      "Das Passwort darf keine Sonderzeichen enthalten!\r\nBitte verwenden Sie für das Passwort "
      "nur a..z, A..Z, 0..9");
}

QString PasswordProblem(const QString& password) {
  if (password.isEmpty())
    return QStringLiteral(
        "Bitte geben Sie ein Passwort ein.\r\nEin leeres Passwort ist nicht "
        "erlaubt.");
  for (const QChar c : password)
    if (!IsPasswordCharacter(c)) return PasswordRuleMessage();
  return QString();
}

QString LoginProblem(const QString& login) {
  if (login.trimmed().isEmpty()) return QStringLiteral("Bitte geben Sie einen Benutzernamen ein.");
  if (login.contains(QLatin1Char(':')) || login.contains(QLatin1Char('\r')) ||
      login.contains(QLatin1Char('\n')))
    return QStringLiteral(
        "Der Benutzername darf keinen Doppelpunkt und keinen Zeilenumbruch enthalten.\r\nBitte "
        "wählen Sie einen anderen Benutzernamen.");
  return QString();
}

QString HashPassword(const QString& password) { return generator::BcryptHash(password); }

bool IsPasswordHash(const QString& text) { return store::IsPasswordHash(text); }

ProtectedUsers::ProtectedUsers(store::SiteDataModule& data, base::Interaction& interaction)
    : users_(&data.Table(kTable)), ui_(interaction) {
  if (!users_->IsOpen())
    throw Error(QStringLiteral("Die Benutzertabelle des geschützten Bereichs ist nicht geöffnet."));
}

std::vector<ProtectedUsers::Entry> ProtectedUsers::Entries() const {
  std::vector<Entry> out;
  const store::Rows rows = users_->connection().Query(
      QStringLiteral("SELECT rowid AS kv_row, Login AS kv_login, Passwort AS kv_password, Info "
                     "AS kv_info FROM %1 ORDER BY ID, rowid")
          .arg(store::QuoteIdentifier(users_->tableName())));
  for (const store::Row& row : rows) {
    Entry e;
    e.bookmark = row.Int(QStringLiteral("kv_row"));
    e.login = row.String(QStringLiteral("kv_login"));
    e.has_password = !row.String(QStringLiteral("kv_password")).isEmpty();
    e.info = row.String(QStringLiteral("kv_info"));
    out.push_back(std::move(e));
  }
  return out;
}

int ProtectedUsers::count() const { return users_->RecordCount(); }

int ProtectedUsers::current_row() const {
  const int rec = users_->RecNo();
  return rec > 0 ? rec - 1 : -1;
}

bool ProtectedUsers::Check(const QString& login, const QString* password, const QString* repeated) {
  QString problem = LoginProblem(login);
  if (problem.isEmpty() && password) problem = PasswordProblem(*password);
  if (problem.isEmpty() && password && repeated && *password != *repeated)
    problem = QStringLiteral(
        "Die beiden Eingaben des Passworts stimmen nicht überein.\r\nBitte geben Sie das "
        "Passwort zweimal gleich ein.");
  if (problem.isEmpty()) return true;
  ui_.ShowError(kCaption, problem);
  return false;
}

void ProtectedUsers::StorePassword(qint64 row, const QString& password) {
  users_->connection().Execute(
      QStringLiteral("UPDATE %1 SET Passwort = :h WHERE rowid = :r")
          .arg(store::QuoteIdentifier(users_->tableName())),
      {{QStringLiteral("h"), HashPassword(password)}, {QStringLiteral("r"), row}});
}

bool ProtectedUsers::Add(const QString& login, const QString& password, const QString& repeated,
                         const QString& info) {
  if (!Check(login, &password, &repeated)) return false;
  try {
    const QString stored = HashPassword(password);
    users_->CheckBrowseMode();
    store::Connection& c = users_->connection();
    c.Begin({users_->tableName()});
    try {
      c.Execute(QStringLiteral("INSERT INTO %1 (Login, Passwort, Info) VALUES (:l, :h, :i)")
                    .arg(store::QuoteIdentifier(users_->tableName())),
                {{QStringLiteral("l"), login},
                 {QStringLiteral("h"), stored},
                 {QStringLiteral("i"), info}});
      c.Commit();
    } catch (...) {
      c.Rollback();
      throw;
    }
    users_->Refresh();
    users_->Last();
    return true;
  } catch (const Error& error) {
    ui_.ShowError(
        kCaption,
        QStringLiteral("Der Benutzer konnte nicht angelegt werden: %1").arg(error.message()));
    return false;
  }
}

bool ProtectedUsers::SetLogin(const QString& login) {
  if (users_->RecNo() <= 0) return false;
  if (!Check(login, nullptr, nullptr)) return false;
  return StoreField(kLogin, login, QStringLiteral("Der Benutzername"));
}

bool ProtectedUsers::SetInfo(const QString& info) {
  if (users_->RecNo() <= 0) return false;
  return StoreField(kInfo, info, QStringLiteral("Die Info"));
}

bool ProtectedUsers::StoreField(const QString& field, const QString& value, const QString& what) {
  try {
    const bool began = users_->state() == store::RecordSet::State::kBrowse;
    if (began) users_->Edit();
    users_->SetValue(field, value);
    if (!users_->Post()) {
      if (began) users_->Cancel();
      return false;
    }
    return true;
  } catch (const Error& error) {
    try {
      users_->Cancel();
    } catch (const Error&) {
    }
    ui_.ShowError(
        kCaption,
        QStringLiteral("%1 konnte nicht gespeichert werden: %2").arg(what, error.message()));
    return false;
  }
}

bool ProtectedUsers::SetPassword(const QString& password, const QString& repeated) {
  if (users_->RecNo() <= 0) return false;
  if (!Check(users_->AsString(kLogin), &password, &repeated)) return false;
  try {
    users_->CheckBrowseMode();
    const store::RecordSet::Bookmark row = users_->GetBookmark();
    StorePassword(row, password);
    users_->Refresh();
    users_->GotoBookmark(row);
    return true;
  } catch (const Error& error) {
    ui_.ShowError(
        kCaption,
        QStringLiteral("Das Passwort konnte nicht gespeichert werden: %1").arg(error.message()));
    return false;
  }
}

bool ProtectedUsers::AskPassword() {
  if (users_->RecNo() <= 0) return false;
  const QString login = users_->AsString(kLogin);
  const std::optional<QString> first =
      ui_.InputText(kCaption, QStringLiteral("Neues Passwort für „%1“:").arg(login), {}, true);
  if (!first) return false;
  const QString problem = PasswordProblem(*first);
  if (!problem.isEmpty()) {
    ui_.ShowError(kCaption, problem);
    return false;
  }
  const std::optional<QString> second =
      ui_.InputText(kCaption, QStringLiteral("Bitte wiederholen Sie das neue Passwort:"), {}, true);
  if (!second) return false;
  return SetPassword(*first, *second);
}

bool ProtectedUsers::Remove() {
  if (users_->RecNo() <= 0) return false;
  try {
    return users_->Delete();
  } catch (const Error& error) {
    ui_.ShowError(
        kCaption,
        QStringLiteral("Der Benutzer konnte nicht gelöscht werden: %1").arg(error.message()));
    return false;
  }
}

bool ProtectedUsers::CanMoveUp() const { return CanMoveRowUp(*users_); }
bool ProtectedUsers::CanMoveDown() const { return CanMoveRowDown(*users_); }
bool ProtectedUsers::MoveUp() {
  return MoveRow(*users_, -1, QStringLiteral("Der Benutzer ist nicht mehr vorhanden."));
}
bool ProtectedUsers::MoveDown() {
  return MoveRow(*users_, +1, QStringLiteral("Der Benutzer ist nicht mehr vorhanden."));
}

int ProtectedUsers::HashClearPasswords() {
  users_->CheckBrowseMode();
  const int n = store::HashClearPasswords(users_->connection(), users_->tableName(), kPassword,
                                          &HashPassword);
  if (n > 0) users_->Refresh();
  return n;
}

}  // namespace karvista::pictures
