#include "store/upgrade_operations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/error.h"
#include "store/connection.h"
#include "store/record_set.h"
#include "store/schema.h"
#include "store/sqlite_db.h"
#include "store/table_files.h"
#include "store/user_table.h"

namespace karvista::store {

namespace {

QString Quoted(const QString& name) { return QuoteIdentifier(name); }

// Opens the table exclusively, rebuilds its indexes and closes it, as before every change
// of a table's structure.
void Reindex(Connection& connection, const QString& table) {
  RecordSet set(connection, table);
  set.SetExclusive(true);
  set.Open();
  set.Reindex();
  set.Close();
}

// SQLite reads a double-quoted name it cannot resolve as a string, so a missing source
// field would copy its own name into every record; the field is checked first.
void RequireField(const QString& directory, const QString& table, const QString& field) {
  const QString name = NormalizeTableName(table);
  Database db;
  db.OpenTable(directory + name + QStringLiteral(".adt"), name);
  for (const FieldDef& f : StoredFields(db.handle(), QStringLiteral("main"), name))
    if (f.name.compare(field, Qt::CaseInsensitive) == 0) return;
  throw Error(TableError(name, QStringLiteral("Das Feld „%1“ ist nicht vorhanden.").arg(field)));
}

}  // namespace

UpgradeOperations::UpgradeOperations(const std::vector<StagedDirectory>& directories,
                                     base::Progress& progress, const UpgradeServices& services)
    : directories_(directories), progress_(progress), services_(services) {}

void UpgradeOperations::ForEachDataDirectory(
    const std::function<void(const StagedDirectory&)>& body) {
  for (const StagedDirectory& d : directories_) {
    current_ = &d;
    body(d);
    progress_.ProcessEvents();
  }
  current_ = nullptr;
}

void UpgradeOperations::BeginStep(int maximum) {
  maximum_ = maximum;
  done_ = 0;
}

void UpgradeOperations::Done() {
  if (done_ < maximum_) {
    ++done_;
    progress_.Step(1);
  }
  progress_.ProcessEvents();
}

void UpgradeOperations::AddColumn(const QString& table, const QString& column, const QString& type,
                                  const std::optional<QString>& default_literal) {
  ForEachDataDirectory([&](const StagedDirectory& d) {
    Connection c(d.work);
    c.Connect();
    Reindex(c, table);
    c.Execute(
        QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(Quoted(table), Quoted(column), type));
    if (default_literal)
      c.Execute(QStringLiteral("UPDATE %1 SET %2 = %3")
                    .arg(Quoted(table), Quoted(column), *default_literal));
  });
  Done();
}

void UpgradeOperations::AddColumnFrom(const QString& table, const QString& type,
                                      const QString& column, const QString& source) {
  ForEachDataDirectory([&](const StagedDirectory& d) {
    RequireField(d.work, table, source);
    Connection c(d.work);
    c.Connect();
    Reindex(c, table);
    c.Execute(
        QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(Quoted(table), Quoted(column), type));
    // Each record keeps its own value: one statement over the whole table copies the field
    // record by record.
    c.Execute(
        QStringLiteral("UPDATE %1 SET %2 = %3").arg(Quoted(table), Quoted(column), Quoted(source)));
  });
  Done();
}

void UpgradeOperations::DropColumn(const QString& table, const QString& column) {
  ForEachDataDirectory([&](const StagedDirectory& d) {
    Connection c(d.work);
    c.Connect();
    c.Execute(QStringLiteral("ALTER TABLE %1 DROP %2").arg(Quoted(table), Quoted(column)));
  });
  Done();
}

void UpgradeOperations::AlterColumn(const QString& table, const QString& old_name,
                                    const QString& new_name, const QString& type) {
  ForEachDataDirectory([&](const StagedDirectory& d) {
    Connection c(d.work);
    c.Connect();
    c.Execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN  %2 %3 %4")
                  .arg(Quoted(table), Quoted(old_name), Quoted(new_name), type));
  });
  Done();
}

void UpgradeOperations::RunSqlEverywhere(const QString& sql, const Params& params) {
  ForEachDataDirectory([&](const StagedDirectory& d) {
    Connection c(d.work);
    c.Connect();
    c.Execute(sql, params);
  });
  Done();
}

void UpgradeOperations::SetFieldInTables(const QString& table, const QString& field,
                                         const QString& value) {
  ForEachDataDirectory([&](const StagedDirectory& d) {
    Connection c(d.work);
    c.Connect();
    c.Execute(QStringLiteral("UPDATE %1 SET %2 = %3").arg(Quoted(table), Quoted(field), value));
  });
  Done();
}

void UpgradeOperations::DistributeTable(const QString& name) {
  const StagedDirectory* program = nullptr;
  for (const StagedDirectory& d : directories_)
    if (d.index == 0) program = &d;
  ForEachDataDirectory([&](const StagedDirectory& d) {
    if (!program || d.index == 0) return;
    CopyTable(program->work, d.work, name, false);
  });
  Done();
}

void UpgradeOperations::ReindexAllTables() {
  ForEachDataDirectory([&](const StagedDirectory& d) {
    Connection c(d.work);
    c.Connect();
    for (const TableDef& t : SiteTables())
      if (TableFileExists(d.work, t.name)) Reindex(c, t.name);
  });
  Done();
}

void UpgradeOperations::RenameTableFiles(const std::vector<std::pair<QString, QString>>& renames) {
  ForEachDataDirectory([&](const StagedDirectory& d) {
    for (const auto& [from, to] : renames) {
      if (TableFiles(d.work, from).isEmpty()) continue;
      // Renaming onto an existing table would throw that table's records away.
      if (TableFileExists(d.work, to)) continue;
      // The table inside the file carries the file's name and is renamed with it.
      if (TableFileExists(d.work, from)) {
        Database db;
        db.OpenTable(d.work + NormalizeTableName(from) + QStringLiteral(".adt"), from);
        db.Exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                    .arg(Quoted(NormalizeTableName(from)), Quoted(NormalizeTableName(to))),
                TableError(NormalizeTableName(from), QString()));
      }
      RenameTable(d.work, from, to);
    }
  });
  Done();
}

void UpgradeOperations::DeleteFiles(const QStringList& file_names) {
  ForEachDataDirectory([&](const StagedDirectory& d) {
    // Files copied over from Windows keep whatever letter case they had.
    for (const QString& file : QDir(d.work).entryList(QDir::Files | QDir::Hidden)) {
      if (!file_names.contains(file, Qt::CaseInsensitive)) continue;
      if (!QFile::remove(d.work + file))
        throw Error(
            QStringLiteral("Die Datei %1 kann nicht gelöscht werden.").arg(d.original + file));
    }
  });
  Done();
}

void UpgradeOperations::ConvertRichTextFonts(const QString& table, const QString& field) {
  if (!services_.convert_fonts)
    throw Error(
        QStringLiteral("Die Schriftumstellung der Texte ist in diesem Programmteil nicht "
                       "verfügbar."));
  ForEachDataDirectory([&](const StagedDirectory& d) {
    RequireField(d.work, table, field);
    Connection c(d.work);
    c.Connect();
    const Rows rows = c.Query(
        QStringLiteral("SELECT rowid AS kv_row, %1 FROM %2").arg(Quoted(field), Quoted(table)));
    std::vector<std::pair<qint64, QString>> changed;
    for (const Row& r : rows) {
      if (r.IsNull(field)) continue;
      QString text = r.String(field);
      if (services_.convert_fonts(&text))
        changed.emplace_back(r.Int(QStringLiteral("kv_row")), text);
    }
    if (changed.empty()) return;
    c.Begin({table});
    try {
      for (const auto& [row, text] : changed)
        c.Execute(QStringLiteral("UPDATE %1 SET %2 = :text WHERE rowid = :row")
                      .arg(Quoted(table), Quoted(field)),
                  {{QStringLiteral("text"), text}, {QStringLiteral("row"), row}});
      c.Commit();
    } catch (...) {
      c.Rollback();
      throw;
    }
  });
  Done();
}

void UpgradeOperations::HashClearPasswords(const QString& table, const QString& field) {
  if (!services_.hash_password)
    throw Error(
        QStringLiteral("Die Verschlüsselung der Passwörter ist in diesem Programmteil "
                       "nicht verfügbar."));
  ForEachDataDirectory([&](const StagedDirectory& d) {
    RequireField(d.work, table, field);
    Connection c(d.work);
    c.Connect();
    store::HashClearPasswords(c, table, field, services_.hash_password);
  });
  Done();
}

void UpgradeOperations::EnsureMenuEntry(const MenuEntry& e) {
  const Params params{{QStringLiteral("org"), e.org},      {QStringLiteral("neu"), e.label},
                      {QStringLiteral("aktiv"), e.active}, {QStringLiteral("nr"), e.nr},
                      {QStringLiteral("typ"), e.typ},      {QStringLiteral("angebote"), e.offers},
                      {QStringLiteral("autos"), e.cars}};
  ForEachDataDirectory([&](const StagedDirectory& d) {
    Connection c(d.work);
    c.Connect();
    c.Execute(
        QStringLiteral("INSERT INTO \"menu\" (\"Org\") SELECT :org WHERE NOT EXISTS "
                       "(SELECT 1 FROM \"menu\" WHERE \"Org\" = :org);"
                       "UPDATE \"menu\" SET \"aktiv\" = :aktiv, \"Neu\" = :neu, \"nr\" = :nr, "
                       "\"typ\" = :typ, \"angebote\" = :angebote, \"autos\" = :autos "
                       "WHERE ((\"Org\") = :org)"),
        params);
  });
  Done();
}

}  // namespace karvista::store
