#include "publish/restore_check.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>
#include <algorithm>

#include "base/error.h"
#include "base/system_text.h"
#include "store/collation.h"
#include "store/schema.h"
#include "store/sqlite_db.h"
#include "store/user_table.h"

namespace karvista::publish {
namespace {

const QString kDamaged = QStringLiteral("Datensicherung beschädigt");

// "Datensicherung beschädigt" with what was found; the local tables are not touched yet.
Error Damaged(const QString& why) {
  return Error(kDamaged + QStringLiteral("\n\n") + why +
               QStringLiteral("\nIhre bisherigen Daten sind unverändert."));
}

QString Megabytes(qint64 bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); }

struct Archive {
  zip_t* z = nullptr;
  ~Archive() {
    if (z) zip_discard(z);
  }
};

struct EntryFile {
  zip_file_t* f = nullptr;
  ~EntryFile() {
    if (f) zip_fclose(f);
  }
};

struct Handle {
  sqlite3* db = nullptr;
  ~Handle() {
    if (db) sqlite3_close_v2(db);
  }
};

// A name that stays inside the staging folder and names a table of the site.
bool IsPlainTableEntry(const QString& name) {
  return name.endsWith(QStringLiteral(".adt"), Qt::CaseInsensitive) && name.size() > 4 &&
         !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
         !name.startsWith(QLatin1Char('.')) && store::FindTableDef(name) != nullptr;
}

// A symlink, device or folder entry says so in the Unix mode of its external attributes;
// archives from other systems carry no type, and their entries count as files.
bool IsRegularEntry(zip_t* z, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(z, index, 0, &system, &attributes) != 0) return false;
  if (system != ZIP_OPSYS_UNIX) return true;
  const mode_t mode = mode_t(attributes >> 16);
  return (mode & S_IFMT) == 0 || S_ISREG(mode);
}

QStringList Rows(sqlite3* db, const char* sql, int columns, QString* failure) {
  QStringList out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
    *failure = store::EngineText(db);
    return out;
  }
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW)
    for (int i = 0; i < columns; ++i)
      out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
  if (rc != SQLITE_DONE) *failure = store::EngineText(db);
  sqlite3_finalize(st);
  return out;
}

QString Normalized(const QString& sql) { return sql.simplified().toLower(); }

}  // namespace

void CheckRestoredTable(const QString& path, const QString& table) {
  const store::TableDef* def = store::FindTableDef(table);
  if (!def) throw Error(QStringLiteral("„%1“ ist keine Tabelle der Webseite.").arg(table));
  const QFileInfo info(path);
  if (info.isSymLink() || !info.isFile())
    throw Error(store::TableError(def->name, QStringLiteral("Die Datei ist keine gewöhnliche "
                                                            "Datei.")));
  Handle h;
  // Read only, and nothing of the file's own schema is trusted: it comes from outside.
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h.db, SQLITE_OPEN_READONLY, nullptr) !=
      SQLITE_OK)
    throw Error(store::TableError(def->name, store::EngineText(h.db)));
  sqlite3_db_config(h.db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(h.db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  store::RegisterGermanCollation(h.db);
  QString failure;
  const QStringList check = Rows(h.db, "PRAGMA integrity_check", 1, &failure);
  if (!failure.isEmpty() || check != QStringList{QStringLiteral("ok")})
    throw Error(store::TableError(
        def->name, failure.isEmpty() || failure == QStringLiteral("Die Datei ist keine Tabelle.")
                       ? QStringLiteral("Die Datei ist keine Tabelle oder beschädigt.")
                       : failure));

  // The file holds exactly the table with the fields of the schema; nothing else may run
  // inside it (a foreign trigger or view would act on the dealer's data later).
  const QStringList objects =
      Rows(h.db, "SELECT type, name, tbl_name, coalesce(sql, '') FROM sqlite_master", 4, &failure);
  if (!failure.isEmpty()) throw Error(store::TableError(def->name, failure));
  QString stored_name;
  QHash<QString, QString> triggers;  // lower-case name -> sql
  for (int i = 0; i + 3 < objects.size(); i += 4) {
    const QString type = objects[i], name = objects[i + 1], owner = objects[i + 2];
    const bool own = owner.compare(def->name, Qt::CaseInsensitive) == 0;
    if (type == QStringLiteral("table") && name.compare(def->name, Qt::CaseInsensitive) == 0) {
      stored_name = name;
    } else if (type == QStringLiteral("table") &&
               (name == QStringLiteral("sqlite_sequence") ||
                name.startsWith(QStringLiteral("sqlite_stat")))) {
    } else if (type == QStringLiteral("index") && own) {
    } else if (type == QStringLiteral("trigger") && own) {
      triggers.insert(name.toLower(), objects[i + 3]);
    } else {
      throw Error(store::TableError(
          def->name,
          QStringLiteral("Die Datei enthält fremde Bestandteile (%1 „%2“).").arg(type, name)));
    }
  }
  if (stored_name.isEmpty())
    throw Error(store::TableError(def->name, QStringLiteral("Die Datei enthält die Tabelle "
                                                            "nicht.")));
  std::vector<store::FieldDef> fields;
  try {
    fields = store::StoredFields(h.db, QStringLiteral("main"), stored_name);
  } catch (const Error& e) {
    throw Error(store::TableError(def->name, e.message()));
  }
  auto same = [](const store::FieldDef& a, const store::FieldDef& b) {
    return a.name.compare(b.name, Qt::CaseInsensitive) == 0 && a.type == b.type &&
           (a.type != store::FieldType::kString || a.length == b.length);
  };
  auto matches_layout = [&](const std::vector<store::FieldDef>& layout) {
    bool ok = fields.size() == layout.size();
    for (const store::FieldDef& f : layout)
      ok = ok && std::any_of(fields.begin(), fields.end(),
                             [&](const store::FieldDef& s) { return same(f, s); });
    return ok;
  };
  bool matches = matches_layout(def->fields);
  // A backup of a release before 3.09 still has the user table with clear passwords; the
  // restore raises it (store::RaiseUserTable) before it is swapped in.
  if (!matches && def->name.compare(QStringLiteral("tops1key"), Qt::CaseInsensitive) == 0)
    matches = matches_layout(store::UserTableFieldsBefore3090());
  if (!matches)
    throw Error(store::TableError(
        def->name, QStringLiteral("Die Felder der Tabelle passen nicht zu dieser Version von "
                                  "Karvista.")));
  // The only triggers are the ones that cut strings to their length, as the engine writes them.
  QHash<QString, QString> expected;
  for (const QString& s : store::LengthTriggerStatements(stored_name, fields)) {
    if (!s.startsWith(QStringLiteral("CREATE TRIGGER"))) continue;
    const int open = s.indexOf(QLatin1Char('"')), close = s.indexOf(QLatin1Char('"'), open + 1);
    expected.insert(s.mid(open + 1, close - open - 1).toLower(), Normalized(s));
  }
  for (auto it = triggers.cbegin(); it != triggers.cend(); ++it)
    if (expected.value(it.key()) != Normalized(it.value()))
      throw Error(store::TableError(
          def->name,
          QStringLiteral("Die Datei enthält fremde Bestandteile (trigger „%1“).").arg(it.key())));
}

QStringList ExtractCheckedArchive(const QString& zip_path, const QString& staging_directory,
                                  const RestoreLimits& limits) {
  const QDir staging(staging_directory);
  if ((staging.exists() && !QDir(staging_directory).removeRecursively()) ||
      !QDir().mkpath(staging_directory))
    throw Error(QStringLiteral("Der Ordner %1 konnte nicht angelegt werden. Bitte prüfen Sie die "
                               "Rechte im Datenverzeichnis.")
                    .arg(QDir::toNativeSeparators(staging_directory)));
  int error = 0;
  Archive archive;
  archive.z = zip_open(QFile::encodeName(zip_path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive.z) throw Damaged(QStringLiteral("Die Datei ist kein lesbares ZIP-Archiv."));
  const zip_int64_t count = zip_get_num_entries(archive.z, 0);
  if (count <= 0) throw Damaged(QStringLiteral("Das Archiv enthält keine Tabellen."));
  QStringList names;
  qint64 total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = zip_uint64_t(i);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive.z, index, 0, &st) != 0)
      throw Damaged(QStringLiteral("Das Inhaltsverzeichnis des Archivs ist nicht lesbar."));
    const QString name = QString::fromUtf8(st.name);
    if (!IsPlainTableEntry(name))
      throw Damaged(
          QStringLiteral("Das Archiv enthält „%1“, das keine Tabelle der Webseite ist.").arg(name));
    if (names.contains(name, Qt::CaseInsensitive))
      throw Damaged(QStringLiteral("Das Archiv enthält „%1“ zweimal.").arg(name));
    if (!IsRegularEntry(archive.z, index))
      throw Damaged(QStringLiteral("„%1“ ist im Archiv keine gewöhnliche Datei (etwa eine "
                                   "Verknüpfung).")
                        .arg(name));
    const qint64 declared = (st.valid & ZIP_STAT_SIZE)
                                ? qint64(std::min<zip_uint64_t>(st.size, zip_uint64_t(1) << 62))
                                : 0;
    auto too_large = [&] {
      return Damaged(QStringLiteral("„%1“ entpackt sich zu mehr als %2 MB (erlaubt sind %3 MB "
                                    "je Tabelle und %4 MB insgesamt).")
                         .arg(name, Megabytes(std::max(declared, limits.entry_bytes + 1)),
                              Megabytes(limits.entry_bytes), Megabytes(limits.total_bytes)));
    };
    if (declared > limits.entry_bytes || total + declared > limits.total_bytes) throw too_large();
    QStorageInfo disk(staging_directory);
    disk.refresh();
    if (disk.isValid() && disk.bytesAvailable() - limits.reserve_bytes < declared)
      throw Error(QStringLiteral("Auf dem Datenträger des Ordners %1 ist nicht genug Platz frei, "
                                 "um die Datensicherung zu entpacken (nötig: %2 MB). Bitte "
                                 "schaffen Sie Platz. Ihre bisherigen Daten sind unverändert.")
                      .arg(QDir::toNativeSeparators(staging_directory), Megabytes(declared)));

    EntryFile entry;
    entry.f = zip_fopen_index(archive.z, index, 0);
    if (!entry.f) throw Damaged(QStringLiteral("„%1“ lässt sich nicht entpacken.").arg(name));
    const QString path = staging.filePath(name);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
      throw Error(QStringLiteral("Die Datensicherung konnte nicht entpackt werden: %1 Ihre "
                                 "bisherigen Daten sind unverändert.")
                      .arg(base::FileErrorText(out)));
    qint64 written = 0;
    char buffer[65536];
    zip_int64_t n;
    while ((n = zip_fread(entry.f, buffer, sizeof buffer)) > 0) {
      written += n;
      // Counted as it streams: the sizes in the archive's directory can lie.
      if (written > limits.entry_bytes || total + written > limits.total_bytes) throw too_large();
      if (out.write(buffer, n) != n)
        throw Error(QStringLiteral("Die Datensicherung konnte nicht entpackt werden: %1 Ihre "
                                   "bisherigen Daten sind unverändert.")
                        .arg(base::FileErrorText(out)));
    }
    // libzip checks the CRC when the end of the entry is read; a mismatch ends in n < 0.
    const bool ok = n == 0 && zip_fclose(entry.f) == 0;
    entry.f = nullptr;
    if (!ok || ((st.valid & ZIP_STAT_SIZE) && zip_uint64_t(written) != st.size))
      throw Damaged(
          QStringLiteral("„%1“ ist im Archiv beschädigt (Prüfsumme oder Länge falsch).").arg(name));
    if (!out.flush() || (out.close(), out.error() != QFileDevice::NoError))
      throw Error(QStringLiteral("Die Datensicherung konnte nicht entpackt werden: %1 Ihre "
                                 "bisherigen Daten sind unverändert.")
                      .arg(base::FileErrorText(out)));
    total += written;
    try {
      CheckRestoredTable(path, name);
    } catch (const Error& e) {
      throw Damaged(e.message());
    }
    names << name;
  }
  names.sort(Qt::CaseInsensitive);
  return names;
}

}  // namespace karvista::publish
