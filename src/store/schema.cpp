#include "store/schema.h"

#include <QFileInfo>

#include "store/site_catalogue.h"
#include "store/site_fields.h"

namespace karvista::store {

namespace {

using Fields = std::vector<FieldDef>;

FieldDef S(const QString& name, int length) { return {name, FieldType::kString, length}; }
FieldDef I(const QString& name) { return {name, FieldType::kInteger, 0}; }
FieldDef Small(const QString& name) { return {name, FieldType::kSmallInt, 0}; }
FieldDef L(const QString& name) { return {name, FieldType::kLogical, 0}; }
FieldDef Auto() { return {fields::kId, FieldType::kAutoInc, 0}; }
FieldDef M(const QString& name) { return {name, FieldType::kMemo, 0}; }
FieldDef B(const QString& name) { return {name, FieldType::kBlob, 0}; }

void Add(Fields& f, std::initializer_list<FieldDef> more) { f.insert(f.end(), more); }

// Bild, Bild-Pfad, Breite, Hoehe: the picture slot of one record.
void PictureSlot(Fields& f) {
  Add(f,
      {B(fields::kBild), S(fields::kBildPfad, 255), Small(fields::kBreite), Small(fields::kHoehe)});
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
  namespace f = fields;
  Fields v;
  Add(v, {Auto(),
          S(f::kBezeichnung, 255),
          S(f::kHersteller, 50),
          S(f::kFarbe, 50),
          I(f::kKw),
          I(f::kCcm),
          I(f::kKm),
          S(f::kErst, 20),
          S(f::kHu, 20),
          S(f::kAu, 20),
          S(f::kVerbrauch, 100),
          S(f::kCo2, 50),
          S(f::kCo2Eff, 10),
          L(f::kCo2Zusatz),
          I(f::kPreis),
          I(f::kPreis2),
          I(f::kPreis3),
          S(f::kPreis1Bez, 50),
          S(f::kPreis2Bez, 50),
          S(f::kPreis3Bez, 50),
          S(f::kWaehrung, 10),
          S(f::kBez, 100),
          M(f::kPreiszusatz),
          M(f::kBeschreibung)});
  PictureSlot(v);
  Add(v, {L(f::kGeparkt), I(f::kRepdoc), L(f::kDirty)});
  return v;
}

Fields FreePageFields() {
  namespace f = fields;
  return {Auto(),           S(f::kTitel, 255), M(f::kText),      S(f::kBildPfad, 255),
          B(f::kBild),      L("Fett"),         S("Footer", 255), Small(f::kBreite),
          Small(f::kHoehe), S(f::kBl, 6),      L(f::kGeparkt),   L(f::kDirty)};
}

Fields PictureFields() {
  Fields f{I(fields::kMid)};
  PictureSlot(f);
  f.push_back(L(fields::kDirty));
  return f;
}

Fields DocumentFields() {
  return {I(fields::kMid), B(fields::kDatei), S(fields::kDateiPfad, 255), S(fields::kText, 255),
          L(fields::kDirty)};
}

// The fields lay.adt and presets.adt share.
Fields LayoutFields() {
  Fields f;
  Add(f, {S(fields::kLayout, 50), S("PresetName", 100), S("LogoPosition", 10),
          S("MenuPosition", 10), S("MenuRahmenArt", 25), S("ButtonPosition", 10), S("Slogan", 50)});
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
  namespace f = fields;
  return {I(f::kNr),   S(f::kOrg, 50),   S(f::kNeu, 50),    L(f::kAktiv),
          I(f::kTyp),  L("angebote"),    L("autos"),        L("temphaupt"),
          I(f::kLtyp), S(f::kLurl, 255), S(f::kLkdnr, 255), L("lframe")};
}

TableDef Single(const char* name, const char* object, Fields f, unsigned roles = kNoRole) {
  return {QString::fromUtf8(name),  TableKind::kSingle, {}, std::move(f), {}, roles,
          QString::fromUtf8(object)};
}
TableDef List(const QString& name, const QString& object, Fields f, unsigned roles = kNoRole) {
  TableDef d{name, TableKind::kList, {}, std::move(f), {}, roles, object};
  if (d.Field(fields::kId)) d.indexes.push_back({QStringLiteral("ID"), fields::kId});
  return d;
}
TableDef List(const char* name, const char* object, Fields f, unsigned roles = kNoRole) {
  return List(QString::fromUtf8(name), QString::fromUtf8(object), std::move(f), roles);
}
TableDef Detail(const QString& name, const QString& master, const QString& object, Fields f,
                unsigned roles) {
  return {name,
          TableKind::kDetail,
          master,
          std::move(f),
          {{QStringLiteral("MIDKey"), fields::kMid}},
          roles,
          object};
}

Fields WithId(Fields f) {
  f.insert(f.begin(), Auto());
  return f;
}

constexpr unsigned kContentList = kCascaded | kUploaded;

std::vector<TableDef> BuildCatalogue() {
  std::vector<TableDef> t;
  // The picture table of a master: "w" + master, object "Tablew" + the master's code.
  auto pictures = [&](const QString& master, const QString& object) {
    t.push_back(Detail(QStringLiteral("w") + master, master, object, PictureFields(),
                       kPictureTable | kUploaded));
  };
  Fields kontakt{M("KontaktText"), S("Email", 100), L("Teile"), S("Teileanfrage", 100),
                 S("Anfrage", 100)};
  t.push_back(Single("kontakt", "TableKontakt", kontakt));
  for (const VehicleGroup& v : VehicleGroups()) {
    t.push_back(List(v.table, QStringLiteral("Table") + v.code, VehicleFields(),
                     kVehicleTable | kContentList));
    pictures(v.table, QStringLiteral("Tablew") + v.code);
  }
  t.push_back(Single("allgemein", "TableAllgemein", AllgemeinFields()));
  t.push_back(Single("allgemeina", "TableAllgemeinA", AllgemeinAFields()));
  t.push_back(List("key", "TableKey", {Auto(), S("Text", 100)}));
  t.push_back(List("tops1key", "TableTopSec1Key",
                   {Auto(), S("Login", 50), S("Passwort", 100), S("Info", 255)}));
  Fields home{Auto(), S("Titel2", 255), L("Ul"), M("Text"), S("Bl", 6), L(fields::kGeparkt)};
  PictureSlot(home);
  home.push_back(L(fields::kDirty));
  t.push_back(List("home", "TableHome", home, kContentList));
  pictures(QStringLiteral("home"), QStringLiteral("TablewBHome"));
  Fields anfahrt{M("Text")};
  PictureSlot(anfahrt);
  anfahrt.push_back(L(fields::kDirty));
  t.push_back(Single("anfahrt", "TableAnfahrt", anfahrt, kUploaded));
  Fields uh{Auto(), S("Header", 255), M("Text"), L(fields::kGeparkt)};
  PictureSlot(uh);
  uh.push_back(L(fields::kDirty));
  t.push_back(List("uh", "TableUH", uh, kContentList));
  t.push_back(Single("uhh", "TableUHH", {M("Text")}));
  t.push_back(Single("uhf", "TableUHF", {S("Footer", 255)}));
  Fields team{Auto(), S("Name", 100), S("Mail", 100), M("Text")};
  PictureSlot(team);
  team.push_back(L(fields::kDirty));
  t.push_back(List("team", "TableTeam", team, kContentList));
  for (int i = 1; i <= kFreePageCount; ++i)
    t.push_back(List(QStringLiteral("top%1").arg(i), QStringLiteral("TableTop%1").arg(i),
                     FreePageFields(), kFreePage | kContentList));
  t.push_back(List("tops1", "TableTopsec1", FreePageFields(), kFreePage | kContentList));
  t.push_back(List("serr", "TableSerR", {Auto(), S("Text", 255)}));
  Fields serl{Auto(), S("Titel", 255), M("Text")};
  PictureSlot(serl);
  serl.push_back(L(fields::kDirty));
  t.push_back(List("serl", "TableSerL", serl, kContentList));
  for (const auto& [n, object] :
       {std::pair{"tl", "TableTeaserLinks"}, {"tr", "TableTeaserRechts"}}) {
    Fields f{Auto(),    S("Header1", 100), S("Header2", 100),
             M("Text"), I("Ziel"),         L(fields::kGeparkt)};
    PictureSlot(f);
    f.push_back(L(fields::kDirty));
    t.push_back(List(n, object, f, kContentList));
  }
  t.push_back(List("garantie", "TableG", {Auto(), S("Titel", 255), M("Text")}));
  t.push_back(List("bg1", "TableBG1",
                   {Auto(), S("Titel", 255), M("Text"), L(fields::kGeparkt), L(fields::kDirty)},
                   kContentList));
  t.push_back(List("betreff", "TableBetreff", {Auto(), S("Text", 100)}));
  t.push_back(List("termin", "TableTermin", {Auto(), S("Text", 255)}));
  t.push_back(List("fkey", "TableFKey", {Auto(), S("Text", 100)}));
  Fields link{Auto(), S("URL", 255), S("Titel", 255), M("Text"), L("fett")};
  PictureSlot(link);
  link.push_back(L(fields::kDirty));
  t.push_back(List("link", "TableLink", link, kContentList));
  for (int i = 1; i <= kFreePageCount; ++i)
    pictures(QStringLiteral("top%1").arg(i), QStringLiteral("TablewBTop%1").arg(i));
  pictures(QStringLiteral("tops1"), QStringLiteral("TablewBTopsec1"));
  pictures(QStringLiteral("bg1"), QStringLiteral("TablewBBG1"));
  for (int i = 1; i <= kFreePageCount; ++i)
    t.push_back(Detail(QStringLiteral("dtop%1").arg(i), QStringLiteral("top%1").arg(i),
                       QStringLiteral("TablewDTop%1").arg(i), DocumentFields(),
                       kDocumentTable | kUploaded));
  t.push_back(Detail(QStringLiteral("dtops1"), QStringLiteral("tops1"),
                     QStringLiteral("TablewDTopsec1"), DocumentFields(),
                     kDocumentTable | kUploaded));
  t.push_back(List("menu", "TableMenu", MenuFields()));
  Fields lay = LayoutFields();
  // The logo's stored size, as in every picture slot; the page header writes it.
  Add(lay, {Small(fields::kBreite), Small(fields::kHoehe)});
  lay.push_back(L(fields::kDirty));
  t.push_back(Single("lay", "TableLay", lay, kUploaded));
  Fields presets = WithId(LayoutFields());
  Add(presets, {S("Name", 100), L("Fest"), I("kg")});
  t.push_back(List("presets", "TablePreset", presets));
  t.push_back(List("ac", "TableAC", {Auto(), S("Name", 100), L("Aktiv")}, kNotOpened));
  t.push_back(List("ar", "TableAR", {Auto(), S("Name", 100), L("Aktiv")}, kNotOpened));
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

const TableDef* FindTableDefByObject(const QString& object_name) {
  for (const TableDef& t : SiteTables())
    if (t.object_name.compare(object_name, Qt::CaseInsensitive) == 0) return &t;
  return nullptr;
}

namespace {
const TableDef* DetailWith(const QString& master, TableRole role) {
  const QString m = NormalizeTableName(master);
  for (const TableDef& t : SiteTables())
    if (t.kind == TableKind::kDetail && t.Is(role) && t.master == m) return &t;
  return nullptr;
}
}  // namespace

const TableDef* PictureTableOf(const QString& master) { return DetailWith(master, kPictureTable); }

const TableDef* DocumentTableOf(const QString& master) {
  return DetailWith(master, kDocumentTable);
}

std::vector<const TableDef*> TablesWith(TableRole role) {
  std::vector<const TableDef*> out;
  for (const TableDef& t : SiteTables())
    if (t.Is(role)) out.push_back(&t);
  return out;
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
