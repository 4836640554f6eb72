#include "upgrade_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "schema_signature.h"
#include "store/connection.h"
#include "store/schema_upgrade.h"
#include "store/sqlite_db.h"
#include "store/upgrade_steps.h"

namespace karvista::store::testing {

namespace {

const QString kIds[] = {QStringLiteral("10001HAUPTSITZ001"), QStringLiteral("10002NORDSTADT002")};

FieldDef Field(const char* name, FieldType type, int length = 0) {
  return {QString::fromUtf8(name), type, length};
}

void Remove(TableDef& t, const QString& field) {
  std::erase_if(t.fields,
                [&](const FieldDef& f) { return f.name.compare(field, Qt::CaseInsensitive) == 0; });
}

// Records of a table, each a field -> value map, inserted through the engine.
void Insert(Connection& c, const QString& table, const std::vector<QVariantMap>& records) {
  for (const QVariantMap& r : records) {
    QStringList names, params;
    Params values;
    int i = 0;
    for (auto it = r.begin(); it != r.end(); ++it, ++i) {
      names << QuoteIdentifier(it.key());
      params << QStringLiteral(":p%1").arg(i);
      values.insert(QStringLiteral("p%1").arg(i), it.value());
    }
    c.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(QuoteIdentifier(table), names.join(QStringLiteral(", ")),
                       params.join(QStringLiteral(", "))),
              values);
  }
}

QVariantMap MenuRecord(int nr, const char* org, int typ) {
  return {{QStringLiteral("nr"), nr},
          {QStringLiteral("Org"), QString::fromUtf8(org)},
          {QStringLiteral("Neu"), QString::fromUtf8(org)},
          {QStringLiteral("aktiv"), true},
          {QStringLiteral("typ"), typ},
          {QStringLiteral("angebote"), typ == 4},
          {QStringLiteral("autos"), false}};
}

}  // namespace

// The releases before 3080 have no fixture of their own. Their tables are the frozen schema
// of 3080 without what the steps 3.05 to 3.08 added and with what they removed: history as
// frozen as the fixture, never to follow the catalogue.
constexpr int kNewestLegacyBase = 3080;

std::vector<TableDef> LegacyTables(int level, bool program_directory, bool own_termin) {
  static const std::vector<TableDef> frozen = [] {
    const std::optional<SchemaSignature> schema = ReadSchemaFixture(kNewestLegacyBase);
    EXPECT_TRUE(schema) << SchemaFixturePath(kNewestLegacyBase).toStdString() << " is missing";
    return TablesOf(schema.value_or(SchemaSignature{}));
  }();
  std::vector<TableDef> out;
  for (TableDef t : frozen) {
    const bool layout = t.name == QStringLiteral("lay") || t.name == QStringLiteral("presets");
    // Before 3.08: the submenu border had one width and one colour, home.Bl was longer.
    if (layout && level <= 4) {
      for (const char* side : {"Links", "Rechts"}) {
        Remove(t, QStringLiteral("RandMenu%1Dicke").arg(QLatin1String(side)));
        Remove(t, QStringLiteral("RandMenu%1Farbe").arg(QLatin1String(side)));
      }
      for (const char* side : {"Oben", "Unten", "Links", "Rechts"}) {
        Remove(t, QStringLiteral("RandMenu%1Dicke2").arg(QLatin1String(side)));
        Remove(t, QStringLiteral("RandMenu%1Farbe2").arg(QLatin1String(side)));
      }
      t.fields.push_back(Field("RandUntermenuDicke", FieldType::kInteger));
      t.fields.push_back(Field("RandUntermenuFarbe", FieldType::kString, 7));
    }
    if (t.name == QStringLiteral("home") && level <= 4)
      for (FieldDef& f : t.fields)
        if (f.name == QStringLiteral("Bl")) f.length = 20;
    if (level <= 2) {
      // Before 3.06: no fourth background picture, no "re..." switches, three media flags,
      // and the branches had neither campaign tables nor the appointment form.
      if (layout) {
        for (const char* f : {"BildBGG", "Bild-PfadBGG", "BGGL", "BGGV", "BGGH", "reheader",
                              "remenu", "remenubuttons", "reinfobox", "reinfoboxheader", "refooter",
                              "reimages", "reinfoimages"})
          Remove(t, QLatin1String(f));
      }
      if (t.name == QStringLiteral("allgemein")) {
        for (FieldDef& f : t.fields)
          if (f.name == QStringLiteral("MPlakatFilmRadio")) f.name = QStringLiteral("MP");
        t.fields.push_back(Field("MFilm", FieldType::kLogical));
        t.fields.push_back(Field("MRadio", FieldType::kLogical));
      }
      if (!program_directory && (t.name == QStringLiteral("ac") || t.name == QStringLiteral("ar") ||
                                 (t.name == QStringLiteral("termin") && !own_termin)))
        continue;
    }
    if (level <= 1) {
      // Before 3.051 three free pages had names of their own.
      static const QMap<QString, QString> old_names{
          {QStringLiteral("top1"), QStringLiteral("top")},
          {QStringLiteral("top5"), QStringLiteral("topn")},
          {QStringLiteral("wtop5"), QStringLiteral("wtopn")},
          {QStringLiteral("top6"), QStringLiteral("topg")},
          {QStringLiteral("wtop6"), QStringLiteral("wtopg")}};
      t.name = old_names.value(t.name, t.name);
    }
    out.push_back(t);
  }
  return out;
}

QString LegacyInstallation::OldRichText(const QString& words) {
  return QStringLiteral(
             "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1 Courier New;}}"
             "\\pard\\f0\\fs16 ") +
         words + QStringLiteral("\\par}");
}

LegacyInstallation::LegacyInstallation(Options options) : options_(options) {
  if (options_.table_version == 0) options_.table_version = options_.version;
  settings_ = std::make_unique<base::IniFile>(dir_.File(QStringLiteral("Qel.dat")));
  base::IniFile& s = *settings_;
  const QString section = QStringLiteral("Allgemein");
  if (options_.version != 0) s.WriteInteger(section, QStringLiteral("Version"), options_.version);
  s.WriteInteger(section, QStringLiteral("Anzahl"), 2);
  s.WriteString(section, QStringLiteral("SN1"), kIds[0]);
  s.WriteString(section, QStringLiteral("Name1"), QStringLiteral("Hauptsitz"));
  s.WriteString(section, QStringLiteral("SN2"), kIds[1]);
  s.WriteString(section, QStringLiteral("Name2"), QStringLiteral("Nordstadt"));
  s.WriteString(section, QStringLiteral("Letzte Filiale"), QStringLiteral("2"));
  BuildTables(program_directory(), true, false);
  BuildTables(branch_directory(1), false, options_.branch_own_termin);
  BuildTables(branch_directory(2), false, false);
}

QString LegacyInstallation::branch_directory(int i) const {
  return dir_.path() + kIds[i - 1].left(5) + QLatin1Char('/');
}

QStringList LegacyInstallation::data_directories() const {
  return {program_directory(), branch_directory(1), branch_directory(2)};
}

void LegacyInstallation::BuildTables(const QString& dir, bool program_directory, bool own_termin) {
  ASSERT_TRUE(QDir().mkpath(dir));
  // A release with a schema fixture of its own left exactly that; an older one what
  // LegacyTables rebuilds.
  const std::optional<SchemaSignature> frozen = ReadSchemaFixture(options_.table_version);
  int level = SchemaUpgrade::FirstStepFor(options_.table_version);
  if (level < 0) level = frozen ? static_cast<int>(UpgradeSteps().size()) : 4;
  const std::vector<TableDef> tables =
      frozen ? TablesOf(*frozen) : LegacyTables(level, program_directory, own_termin);
  for (const TableDef& t : tables) {
    Database db;
    db.CreateTable(dir + t.FileName(), t);
    // The engine keeps a companion file beside every table it has opened.
    QFile companion(dir + t.name + QStringLiteral(".adi"));
    ASSERT_TRUE(companion.open(QIODevice::WriteOnly));
  }
  if (level == 0) {
    // The Paradox files of the old accident-car picture table.
    for (const char* f : {"wuf.db", "WUF.PX", "wuf.mb", "wuf.xg0", "wuf.yg0"}) {
      QFile file(dir + QLatin1String(f));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("paradox");
    }
  }

  Connection c(dir);
  c.Connect();
  std::vector<QVariantMap> menu{MenuRecord(0, "Startseite", 2),
                                MenuRecord(1, level <= 2 ? "Anfahrtskizze" : "Anfahrtsskizze", 1),
                                MenuRecord(23, "EMail", level <= 3 ? 2 : 1),
                                MenuRecord(36, "Impressum", level <= 3 ? 2 : 1),
                                MenuRecord(37, "Datenschutzerklärung", level <= 3 ? 2 : 1)};
  if (level >= 1) {
    menu.push_back(MenuRecord(40, "Topangebote 13", 4));
    menu.push_back(MenuRecord(41, "Topangebote 14", 4));
  }
  if (level >= 3)
    for (int i = 11; i <= 14; ++i)
      menu.push_back(MenuRecord(33 + i, QStringLiteral("Link %1").arg(i).toUtf8().constData(), 3));
  if (level >= 4) menu.push_back(MenuRecord(53, "Hauptmenu 6", 0));
  Insert(c, QStringLiteral("menu"), menu);

  // Four records, so that every combination of the old media flags is seen.
  const QString ds = QStringLiteral("Wir speichern nichts. Wir verwenden keine Cookies. Danke.");
  std::vector<QVariantMap> allgemein;
  if (level <= 2) {
    const bool flags[4][3] = {
        {false, false, false}, {false, true, false}, {false, false, true}, {true, false, false}};
    for (const auto& f : flags)
      allgemein.push_back({{QStringLiteral("Firma"), QStringLiteral("Autohaus")},
                           {QStringLiteral("MP"), f[0]},
                           {QStringLiteral("MFilm"), f[1]},
                           {QStringLiteral("MRadio"), f[2]},
                           {QStringLiteral("ds"), ds}});
  } else {
    allgemein.push_back({{QStringLiteral("Firma"), QStringLiteral("Autohaus")},
                         {QStringLiteral("MPlakatFilmRadio"), true},
                         {QStringLiteral("ds"), ds}});
  }
  Insert(c, QStringLiteral("allgemein"), allgemein);

  // One layout and three presets whose border values all differ.
  auto layout = [level](int n) {
    QVariantMap r{{QStringLiteral("layout"), QStringLiteral("Modern Normal")},
                  {QStringLiteral("RandMenuObenDicke"), n},
                  {QStringLiteral("RandMenuObenFarbe"), QStringLiteral("#00000%1").arg(n)}};
    if (level <= 4) {  // the submenu border before 3.08
      r.insert(QStringLiteral("RandUntermenuDicke"), 10 + n);
      r.insert(QStringLiteral("RandUntermenuFarbe"), QStringLiteral("#1%1ff00").arg(n));
    }
    return r;
  };
  Insert(c, QStringLiteral("lay"), {layout(9)});
  Insert(c, QStringLiteral("presets"), {layout(1), layout(2), layout(3)});

  Insert(c, QStringLiteral("home"),
         {{{QStringLiteral("Titel2"), QStringLiteral("Willkommen")},
           {QStringLiteral("Text"), OldRichText(QStringLiteral("Hallo"))},
           {QStringLiteral("Bl"), QStringLiteral("Links")},
           {QStringLiteral("dirty"), false}},
          {{QStringLiteral("Titel2"), QStringLiteral("Neu")},
           {QStringLiteral("Text"), QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 schon}")},
           {QStringLiteral("Bl"), QStringLiteral("Rechts")},
           {QStringLiteral("dirty"), false}}});
  Insert(c, QStringLiteral("neu"),
         {{{QStringLiteral("Bezeichnung"), QStringLiteral("Kombi")},
           {QStringLiteral("Beschreibung"), OldRichText(QStringLiteral("Sparsam"))},
           {QStringLiteral("dirty"), false}}});
  Insert(c, QStringLiteral("link"),
         {{{QStringLiteral("Titel"), QStringLiteral("Verband")},
           {QStringLiteral("Text"), OldRichText(QStringLiteral("Partner"))},
           {QStringLiteral("dirty"), false}}});
  Insert(c, level <= 1 ? QStringLiteral("top") : QStringLiteral("top1"),
         {{{QStringLiteral("Titel"), QStringLiteral("Erstes Angebot")},
           {QStringLiteral("dirty"), false}}});
  Insert(c, level <= 1 ? QStringLiteral("wtopn") : QStringLiteral("wtop5"),
         {{{QStringLiteral("MID"), 1}, {QStringLiteral("dirty"), false}}});
  if (program_directory) {
    Insert(c, QStringLiteral("termin"), {{{QStringLiteral("Text"), QStringLiteral("Vorlage")}}});
    Insert(c, QStringLiteral("ac"), {{{QStringLiteral("Name"), QStringLiteral("Aktion")}}});
  } else if (c.TableExists(QStringLiteral("termin"))) {
    Insert(c, QStringLiteral("termin"),
           {{{QStringLiteral("Text"), QStringLiteral("Eigener Termin")}}});
  }
}

QMap<QString, QByteArray> LegacyInstallation::Snapshot() const {
  QMap<QString, QByteArray> files;
  QDirIterator it(dir_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    // The program's own scratch folder is no part of the dealer's data.
    if (QDir(dir_.path()).relativeFilePath(path).startsWith(QStringLiteral("temp/"))) continue;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    files.insert(QDir(dir_.path()).relativeFilePath(path), f.readAll());
  }
  return files;
}

}  // namespace karvista::store::testing
