#include "store/schema.h"

#include <QFileInfo>

namespace karvista::store {

namespace {

using Fields = std::vector<FieldDef>;

FieldDef S(const char* name, int length) {
  return {QString::fromUtf8(name), FieldType::kString, length};
}
FieldDef I(const char* name) { return {QString::fromUtf8(name), FieldType::kInteger, 0}; }
FieldDef Small(const char* name) { return {QString::fromUtf8(name), FieldType::kSmallInt, 0}; }
FieldDef L(const char* name) { return {QString::fromUtf8(name), FieldType::kLogical, 0}; }
FieldDef Auto(const char* name = "ID") { return {QString::fromUtf8(name), FieldType::kAutoInc, 0}; }
FieldDef M(const char* name) { return {QString::fromUtf8(name), FieldType::kMemo, 0}; }
FieldDef B(const char* name) { return {QString::fromUtf8(name), FieldType::kBlob, 0}; }

void Add(Fields& f, std::initializer_list<FieldDef> more) { f.insert(f.end(), more); }

// Bild, Bild-Pfad, Breite, Hoehe: the picture slot of one record.
void PictureSlot(Fields& f) {
  Add(f, {B("Bild"), S("Bild-Pfad", 255), Small("Breite"), Small("Hoehe")});
}

Fields AllgemeinFields() {
  Fields f;
  Add(f, {S("Fenster", 100), S("T1", 30), S("T2", 30), S("T3", 30)});
  for (const char* n : {"TopGHeader", "TopNHeader", "Top2Header", "Top3Header", "Top4Header",
                        "LHeader", "TopJHeader"})
    f.push_back(S(n, 50));
  Add(f, {S("N1R", 35),
          S("UHHeader", 50),
          S("ServiceHeader", 50),
          S("USID", 11),
          S("Firma", 255),
          S("Z2", 255),
          S("Z3", 255),
          S("Z4", 255),
          S("Z6", 255),
          S("InV", 50),
          S("Z5", 255),
          S("Typ", 255),
          M("ImS"),
          L("TL"),
          L("UL"),
          S("N1L", 75),
          S("N2", 75),
          S("N3", 75),
          S("ServiceL", 255),
          S("ServiceR", 255),
          S("TeamFooterText", 200),
          S("TeamHeader", 40)});
  for (const char* n :
       {"Top5Header", "Top6Header", "Top1Header", "Top7Header", "Top8Header", "TopTzHeader",
        "KontaktHeader", "TopNzHeader", "TopUfHeader", "Top9Header", "Top10Header"})
    f.push_back(S(n, 50));
  Add(f, {L("MPlakatFilmRadio"), L("MPer"), L("netz"), L("TeaserAutomatik"), S("WINr", 255),
          S("Topsec1Header", 50), S("AnfahrtHeader", 50), S("GarantieHeader", 50),
          S("invvorname", 50), S("BG1Header", 50), M("ds"), L("AdresseZeigen"), L("ZeitenZeigen")});
  for (const char* p : {"VTag", "BTag"})
    for (int i = 1; i <= 6; ++i)
      f.push_back({QStringLiteral("%1%2").arg(QLatin1String(p)).arg(i), FieldType::kString, 2});
  for (const char* p : {"VZ", "BZ"})
    for (int i = 1; i <= 6; ++i)
      f.push_back({QStringLiteral("%1%2").arg(QLatin1String(p)).arg(i), FieldType::kString, 5});
  Add(f, {S("ftext", 50), S("ftext2", 50), S("HeaderN1L", 75), S("HeaderN1R", 75),
          S("HeaderSlogan", 120), S("Titel1", 255), S("fusszeile", 255), L("FL")});
  for (int i = 11; i <= 14; ++i)
    f.push_back({QStringLiteral("Top%1Header").arg(i), FieldType::kString, 50});
  return f;
}

Fields AllgemeinAFields() {
  Fields f{S("HeaderSlogan", 120)};
  for (const char* make :
       {"Alfa",     "Audi",    "BMW",       "Chrysler", "Citroen",  "Dacia",      "Daewoo",
        "Daihatsu", "Fiat",    "Ford",      "Honda",    "Hyundai",  "Jeep",       "Kia",
        "Lada",     "Lancia",  "Landrover", "Mazda",    "Mercedes", "Mitsubishi", "Nissan",
        "Opel",     "Peugeot", "Porsche",   "Renault",  "Seat",     "Skoda",      "Smart",
        "Subaru",   "Suzuki",  "Toyota",    "Volvo",    "VW"})
    f.push_back({QStringLiteral("Header") + QLatin1String(make), FieldType::kLogical, 0});
  return f;
}

Fields VehicleFields() {
  Fields f;
  Add(f, {Auto(),
          S("Bezeichnung", 255),
          S("Hersteller", 50),
          S("Farbe", 50),
          I("KW"),
          I("ccm"),
          I("KM"),
          S("Erst", 20),
          S("HU", 20),
          S("AU", 20),
          S("verbrauch", 100),
          S("co2", 50),
          S("co2Eff", 10),
          L("CO2Zusatz"),
          I("Preis"),
          I("Preis2"),
          I("Preis3"),
          S("Preis1Bez", 50),
          S("Preis2Bez", 50),
          S("Preis3Bez", 50),
          S("Waehrung", 10),
          S("bez", 100),
          M("preiszusatz"),
          M("Beschreibung")});
  PictureSlot(f);
  Add(f, {L("Geparkt"), I("repdoc"), L("dirty")});
  return f;
}

Fields FreePageFields() {
  return {Auto(),         S("Titel", 255), M("Text"),        S("Bild-Pfad", 255),
          B("Bild"),      L("Fett"),       S("Footer", 255), Small("Breite"),
          Small("Hoehe"), S("bl", 6),      L("Geparkt"),     L("dirty")};
}

Fields PictureFields() {
  Fields f{I("MID")};
  PictureSlot(f);
  f.push_back(L("dirty"));
  return f;
}

Fields DocumentFields() {
  return {I("MID"), B("Datei"), S("Datei-Pfad", 255), S("Text", 255), L("dirty")};
}

// The fields lay.adt and presets.adt share.
Fields LayoutFields() {
  Fields f;
  Add(f, {S("layout", 50), S("PresetName", 100), S("LogoPosition", 10), S("MenuPosition", 10),
          S("MenuRahmenArt", 25), S("ButtonPosition", 10), S("Slogan", 50)});
  for (const char* g : {"A", "K", "I", "G"}) {
    f.push_back({QStringLiteral("BG%1L").arg(QLatin1String(g)), FieldType::kString, 25});
    f.push_back({QStringLiteral("BG%1V").arg(QLatin1String(g)), FieldType::kString, 10});
    f.push_back({QStringLiteral("BG%1H").arg(QLatin1String(g)), FieldType::kString, 10});
  }
  for (const char* n : {"AussenFarbe",
                        "FarbeTitelHinter",
                        "FarbeTitelText",
                        "FarbeTitelHervor",
                        "FarbeTitel2",
                        "FarbeBalken",
                        "FarbeMenuHinter",
                        "FarbeMenu",
                        "FarbeMenuText",
                        "FarbeMenuMaus",
                        "FarbeMenuTextMaus",
                        "FarbeMenuAktuell",
                        "FarbeMenuTextAktuell",
                        "FarbeMenu2",
                        "FarbeMenuText2",
                        "FarbeMenuMaus2",
                        "FarbeMenuTextMaus2",
                        "FarbeMitteHinter",
                        "FarbeMitteText",
                        "FarbeHervorText",
                        "FarbeTrenner",
                        "FarbeHinterMenu",
                        "FooterFarbe",
                        "FooterTextFarbe",
                        "InfoboxLHinterFarbe",
                        "InfoboxLTitelHinterFarbe",
                        "InfoboxLTitelFarbe",
                        "InfoboxLTextFarbe",
                        "InfoboxLRandFarbe",
                        "InfoboxRHinterFarbe",
                        "InfoboxRTitelHinterFarbe",
                        "InfoboxRTitelFarbe",
                        "InfoboxRTextFarbe",
                        "InfoboxRRandFarbe",
                        "RandObenFarbe",
                        "RandAussenFarbe",
                        "RandFussObenFarbe",
                        "RandUntenFarbe",
                        "RandMenuObenFarbe",
                        "RandMenuUntenFarbe",
                        "RandMenuLinksFarbe",
                        "RandMenuRechtsFarbe",
                        "RandMenuObenFarbe2",
                        "RandMenuUntenFarbe2",
                        "RandMenuLinksFarbe2",
                        "RandMenuRechtsFarbe2",
                        "HeaderBalkenFarbe",
                        "HeaderFontFarbe"})
    f.push_back(S(n, 7));
  for (const char* n : {"Abstand",
                        "AbstandOben",
                        "HeaderHoehe",
                        "HoeheBalken",
                        "MenuBreite",
                        "ButtonBreite",
                        "ButtonBreiteQuermenu",
                        "AbstandMenuText",
                        "AbstandMenuZellen",
                        "MenuRahmenStaerke",
                        "AbstandLogoOben",
                        "AbstandLogoLinks",
                        "AbstandLogoRechts",
                        "AbstandLogoUnten",
                        "LogoHoehe",
                        "BreiteLinksAussen",
                        "BreiteLinksInnen",
                        "BreiteMitteAussen",
                        "BreiteMitteInnen",
                        "BreiteRechtsAussen",
                        "BreiteRechtsInnen",
                        "RandObenDicke",
                        "RandAussenDicke",
                        "RandFussObenDicke",
                        "RandUntenDicke",
                        "InfoboxLRandDicke",
                        "InfoboxRRandDicke",
                        "RandMenuObenDicke",
                        "RandMenuUntenDicke",
                        "RandMenuLinksDicke",
                        "RandMenuRechtsDicke",
                        "RandMenuObenDicke2",
                        "RandMenuUntenDicke2",
                        "RandMenuLinksDicke2",
                        "RandMenuRechtsDicke2"})
    f.push_back(I(n));
  for (const char* n :
       {"MenuUnterWieHaupt", "KopfBalkenTrans", "reheader", "remenu", "remenubuttons", "reinfobox",
        "reinfoboxheader", "refooter", "reimages", "reinfoimages"})
    f.push_back(L(n));
  Add(f, {S("LogoBalkenMotiv", 100), S("LogoLinksMotiv", 100), S("HeaderGrafik", 100), B("Bild"),
          S("Bild-Pfad", 255)});
  for (const char* g : {"A", "K", "I", "G"}) {
    f.push_back({QStringLiteral("BildBG%1").arg(QLatin1String(g)), FieldType::kBlob, 0});
    f.push_back({QStringLiteral("Bild-PfadBG%1").arg(QLatin1String(g)), FieldType::kString, 255});
  }
  return f;
}

Fields MenuFields() {
  return {I("nr"),    S("Org", 50),   S("Neu", 50), L("aktiv"),     I("typ"),        L("angebote"),
          L("autos"), L("temphaupt"), I("ltyp"),    S("lurl", 255), S("lkdnr", 255), L("lframe")};
}

TableDef Single(const char* name, Fields f) {
  return {QString::fromUtf8(name), TableKind::kSingle, {}, std::move(f), {}};
}
TableDef List(const char* name, Fields f) {
  TableDef d{QString::fromUtf8(name), TableKind::kList, {}, std::move(f), {}};
  if (d.Field(QStringLiteral("ID")))
    d.indexes.push_back({QStringLiteral("ID"), QStringLiteral("ID")});
  return d;
}
TableDef Detail(const QString& name, const QString& master, Fields f) {
  return {name,
          TableKind::kDetail,
          master,
          std::move(f),
          {{QStringLiteral("MIDKey"), QStringLiteral("MID")}}};
}

Fields WithId(Fields f) {
  f.insert(f.begin(), Auto());
  return f;
}

std::vector<TableDef> BuildCatalogue() {
  std::vector<TableDef> t;
  auto pictures = [&](const char* master) {
    t.push_back(Detail(QStringLiteral("w") + QLatin1String(master), QLatin1String(master),
                       PictureFields()));
  };
  Fields kontakt{M("KontaktText"), S("Email", 100), L("Teile"), S("Teileanfrage", 100),
                 S("Anfrage", 100)};
  t.push_back(Single("kontakt", kontakt));
  for (const char* v : {"neu", "geb", "jahr", "tz", "nz", "uf"}) {
    t.push_back(List(v, VehicleFields()));
    pictures(v);
  }
  t.push_back(Single("allgemein", AllgemeinFields()));
  t.push_back(Single("allgemeina", AllgemeinAFields()));
  t.push_back(List("key", {Auto(), S("Text", 100)}));
  t.push_back(List("tops1key", {Auto(), S("Login", 50), S("Passwort", 50)}));
  Fields home{Auto(), S("Titel2", 255), L("Ul"), M("Text"), S("Bl", 6), L("Geparkt")};
  PictureSlot(home);
  home.push_back(L("dirty"));
  t.push_back(List("home", home));
  pictures("home");
  Fields anfahrt{M("Text")};
  PictureSlot(anfahrt);
  anfahrt.push_back(L("dirty"));
  t.push_back(Single("anfahrt", anfahrt));
  Fields uh{Auto(), S("Header", 255), M("Text"), L("Geparkt")};
  PictureSlot(uh);
  uh.push_back(L("dirty"));
  t.push_back(List("uh", uh));
  t.push_back(Single("uhh", {M("Text")}));
  t.push_back(Single("uhf", {S("Footer", 255)}));
  Fields team{Auto(), S("Name", 100), S("Mail", 100), M("Text")};
  PictureSlot(team);
  team.push_back(L("dirty"));
  t.push_back(List("team", team));
  for (int i = 1; i <= 14; ++i) {
    t.push_back(List("", FreePageFields()));
    t.back().name = QStringLiteral("top%1").arg(i);
  }
  t.push_back(List("tops1", FreePageFields()));
  t.push_back(List("serr", {Auto(), S("Text", 255)}));
  Fields serl{Auto(), S("Titel", 255), M("Text")};
  PictureSlot(serl);
  serl.push_back(L("dirty"));
  t.push_back(List("serl", serl));
  for (const char* n : {"tl", "tr"}) {
    Fields f{Auto(), S("Header1", 100), S("Header2", 100), M("Text"), I("Ziel"), L("Geparkt")};
    PictureSlot(f);
    f.push_back(L("dirty"));
    t.push_back(List(n, f));
  }
  t.push_back(List("garantie", {Auto(), S("Titel", 255), M("Text")}));
  t.push_back(List("bg1", {Auto(), S("Titel", 255), M("Text"), L("Geparkt"), L("dirty")}));
  t.push_back(List("betreff", {Auto(), S("Text", 100)}));
  t.push_back(List("termin", {Auto(), S("Text", 255)}));
  t.push_back(List("fkey", {Auto(), S("Text", 100)}));
  Fields link{Auto(), S("URL", 255), S("Titel", 255), M("Text"), L("fett")};
  PictureSlot(link);
  link.push_back(L("dirty"));
  t.push_back(List("link", link));
  for (int i = 1; i <= 14; ++i) pictures(QStringLiteral("top%1").arg(i).toLatin1().constData());
  pictures("tops1");
  pictures("bg1");
  for (int i = 1; i <= 14; ++i)
    t.push_back(
        Detail(QStringLiteral("dtop%1").arg(i), QStringLiteral("top%1").arg(i), DocumentFields()));
  t.push_back(Detail(QStringLiteral("dtops1"), QStringLiteral("tops1"), DocumentFields()));
  t.push_back(List("menu", MenuFields()));
  Fields lay = LayoutFields();
  // The logo's stored size, as in every picture slot; the page header writes it.
  Add(lay, {Small("Breite"), Small("Hoehe")});
  lay.push_back(L("dirty"));
  t.push_back(Single("lay", lay));
  Fields presets = WithId(LayoutFields());
  Add(presets, {S("Name", 100), L("Fest"), I("kg")});
  t.push_back(List("presets", presets));
  t.push_back(List("ac", {Auto(), S("Name", 100), L("Aktiv")}));
  t.push_back(List("ar", {Auto(), S("Name", 100), L("Aktiv")}));
  return t;
}

}  // namespace

const FieldDef* TableDef::Field(const QString& field_name) const {
  for (const FieldDef& f : fields)
    if (f.name.compare(field_name, Qt::CaseInsensitive) == 0) return &f;
  return nullptr;
}

const std::vector<TableDef>& SiteTables() {
  static const std::vector<TableDef> tables = BuildCatalogue();
  return tables;
}

QString NormalizeTableName(const QString& name) {
  QString n = QFileInfo(name).fileName().toLower();
  if (n.endsWith(QStringLiteral(".adt"))) n.chop(4);
  return n;
}

const TableDef* FindTableDef(const QString& name) {
  const QString n = NormalizeTableName(name);
  for (const TableDef& t : SiteTables())
    if (t.name == n) return &t;
  return nullptr;
}

QString QuoteIdentifier(const QString& name) {
  QString q = name;
  q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

QString SqlColumnType(const FieldDef& field) {
  const QString collate = QStringLiteral(" COLLATE \"%1\"").arg(QLatin1String(kGermanCollation));
  switch (field.type) {
    case FieldType::kString:
      return QStringLiteral("CHAR(%1)").arg(field.length) + collate;
    case FieldType::kInteger:
      return QStringLiteral("INTEGER");
    case FieldType::kSmallInt:
      return QStringLiteral("SMALLINT");
    case FieldType::kLogical:
      return QStringLiteral("LOGICAL");
    case FieldType::kAutoInc:
      return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case FieldType::kMemo:
      return QStringLiteral("MEMO TEXT") + collate;
    case FieldType::kBlob:
      return QStringLiteral("BLOB");
  }
  return QString();
}

QStringList LengthTriggerStatements(const QString& table, const std::vector<FieldDef>& fields) {
  const QString t = QuoteIdentifier(table);
  QStringList sets, conds;
  for (const FieldDef& f : fields) {
    if (f.type != FieldType::kString || f.length <= 0) continue;
    const QString c = QuoteIdentifier(f.name);
    sets << QStringLiteral("%1 = substr(%1, 1, %2)").arg(c).arg(f.length);
    conds << QStringLiteral("length(NEW.%1) > %2").arg(c).arg(f.length);
  }
  QStringList out;
  out << QStringLiteral("DROP TRIGGER IF EXISTS \"kv_cut_insert\"")
      << QStringLiteral("DROP TRIGGER IF EXISTS \"kv_cut_update\"");
  if (sets.isEmpty()) return out;
  // Strings longer than the declared length are cut, whoever writes them.
  for (const char* when : {"INSERT", "UPDATE"}) {
    out << QStringLiteral(
               "CREATE TRIGGER \"kv_cut_%1\" AFTER %2 ON %3 WHEN %4 BEGIN UPDATE %3 SET %5 "
               "WHERE rowid = NEW.rowid; END")
               .arg(QString::fromLatin1(when).toLower(), QLatin1String(when), t,
                    conds.join(QStringLiteral(" OR ")), sets.join(QStringLiteral(", ")));
  }
  return out;
}

QStringList CreateTableStatements(const TableDef& def) {
  QStringList cols;
  for (const FieldDef& f : def.fields)
    cols << QuoteIdentifier(f.name) + QLatin1Char(' ') + SqlColumnType(f);
  QStringList out;
  out << QStringLiteral("CREATE TABLE %1 (%2)")
             .arg(QuoteIdentifier(def.name), cols.join(QStringLiteral(", ")));
  for (const IndexDef& i : def.indexes) {
    if (i.name.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0) continue;  // the key itself
    out << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
               .arg(QuoteIdentifier(i.name), QuoteIdentifier(def.name), QuoteIdentifier(i.field));
  }
  out << LengthTriggerStatements(def.name, def.fields);
  return out;
}

}  // namespace karvista::store
