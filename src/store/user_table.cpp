#include "store/user_table.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "base/error.h"
#include "base/paths.h"
#include "store/connection.h"
#include "store/row.h"
#include "store/sqlite_db.h"

namespace karvista::store {
namespace {

const QString kTable = QStringLiteral("tops1key");
const QString kPassword = QStringLiteral("Passwort");
const QString kInfo = QStringLiteral("Info");

}  // namespace

bool IsPasswordHash(const QString& text) {
  static const QRegularExpression pattern(
      QStringLiteral("^\\$2[aby]\\$[0-9]{2}\\$[./A-Za-z0-9]{53}$"));
  return pattern.match(text).hasMatch();
}

std::vector<FieldDef> UserTableFieldsBefore3090() {
  return {{QStringLiteral("ID"), FieldType::kAutoInc, 0},
          {QStringLiteral("Login"), FieldType::kString, 50},
          {kPassword, FieldType::kString, 50}};
}

int HashClearPasswords(Connection& c, const QString& table, const QString& field,
                       const PasswordHasher& hash) {
  if (!hash)
    throw Error(
        QStringLiteral("Die Verschlüsselung der Passwörter ist in diesem Programmteil "
                       "nicht verfügbar."));
  const Rows rows = c.Query(QStringLiteral("SELECT rowid AS kv_row, %1 AS kv_password FROM %2")
                                .arg(QuoteIdentifier(field), QuoteIdentifier(table)));
  std::vector<std::pair<qint64, QString>> hashed;
  for (const Row& r : rows) {
    const QString password = r.String(QStringLiteral("kv_password"));
    if (password.isEmpty() || IsPasswordHash(password)) continue;
    hashed.emplace_back(r.Int(QStringLiteral("kv_row")), hash(password));
  }
  if (hashed.empty()) return 0;
  c.Begin({table});
  try {
    for (const auto& [row, value] : hashed)
      c.Execute(QStringLiteral("UPDATE %1 SET %2 = :h WHERE rowid = :r")
                    .arg(QuoteIdentifier(table), QuoteIdentifier(field)),
                {{QStringLiteral("h"), value}, {QStringLiteral("r"), row}});
    c.Commit();
  } catch (...) {
    c.Rollback();
    throw;
  }
  return static_cast<int>(hashed.size());
}

int RaiseUserTable(const QString& directory, const PasswordHasher& hash) {
  const QString dir = base::WithTrailingSeparator(directory);
  const QString file = dir + kTable + QStringLiteral(".adt");
  if (!QFileInfo::exists(file)) return 0;
  bool has_info = false;
  bool narrow = false;
  {
    Database db;
    db.OpenTable(file, kTable);
    for (const FieldDef& f : StoredFields(db.handle(), QStringLiteral("main"), kTable)) {
      if (f.name.compare(kInfo, Qt::CaseInsensitive) == 0) has_info = true;
      if (f.name.compare(kPassword, Qt::CaseInsensitive) == 0 && f.length > 0 && f.length < 100)
        narrow = true;
    }
  }
  // The work happens on a copy in a folder of its own: a connection leaves its engine file
  // beside the tables, and the folder given here holds nothing but the tables to restore.
  QTemporaryDir work(dir + QStringLiteral("benutzer-XXXXXX"));
  const QString copy = work.filePath(kTable + QStringLiteral(".adt"));
  if (!work.isValid() || !QFile::copy(file, copy))
    throw Error(TableError(kTable, QStringLiteral("Die Tabelle konnte nicht kopiert werden.")));
  int hashed = 0;
  {
    Connection c(work.path() + QLatin1Char('/'));
    c.Connect();
    // Widened before hashing: the old length would cut every hash short.
    if (narrow)
      c.Execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 %2 CHAR(100)")
                    .arg(QuoteIdentifier(kTable), QuoteIdentifier(kPassword)));
    if (!has_info)
      c.Execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 CHAR(255)")
                    .arg(QuoteIdentifier(kTable), QuoteIdentifier(kInfo)));
    hashed = HashClearPasswords(c, kTable, kPassword, hash);
  }
  if (!narrow && has_info && hashed == 0) return 0;
  if (!QFile::remove(file) || !QFile::rename(copy, file))
    throw Error(TableError(kTable, QStringLiteral("Die Tabelle konnte nicht ersetzt werden.")));
  return hashed;
}

}  // namespace karvista::store
