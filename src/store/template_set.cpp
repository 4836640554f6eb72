#include "store/template_set.h"

#include <QDir>
#include <QFileInfo>
#include <QVariantMap>

#include "base/encoding.h"
#include "base/error.h"
#include "store/connection.h"
#include "store/schema.h"
#include "store/sqlite_db.h"

namespace karvista::store {

namespace {

// Plain text as the rich text the page editor stores: Arial 10 pt, one paragraph per line.
QString Rtf(const QString& text) {
  QString body;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    for (QChar c : line) {
      if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
        body += QLatin1Char('\\') + QString(c);
      } else if (c.unicode() < 0x80) {
        body += c;
      } else {
        const QByteArray b = base::ToWindows1252(QString(c));
        if (b.size() == 1)
          body += QStringLiteral("\\'%1").arg(static_cast<unsigned char>(b[0]), 2, 16,
                                              QLatin1Char('0'));
        else
          body += QStringLiteral("\\u%1?").arg(static_cast<short>(c.unicode()));
      }
    }
    body += QStringLiteral("\\par\r\n");
  }
  return QStringLiteral(
             "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
             "\\viewkind4\\uc1\\pard\\f0\\fs20 ") +
         body + QStringLiteral("}\r\n");
}

void InsertRecord(Connection& c, const TableDef& def, QVariantMap values) {
  // Logical fields start as false, never as "unknown".
  for (const FieldDef& f : def.fields)
    if (f.type == FieldType::kLogical && !values.contains(f.name)) values.insert(f.name, false);
  QStringList cols, marks;
  Params params;
  int i = 0;
  for (auto it = values.constBegin(); it != values.constEnd(); ++it, ++i) {
    if (!def.Field(it.key()))
      throw Error(
          TableError(def.name, QStringLiteral("Das Feld „%1“ ist nicht vorhanden.").arg(it.key())));
    cols << QuoteIdentifier(def.Field(it.key())->name);
    marks << QStringLiteral(":p%1").arg(i);
    params.insert(QStringLiteral("p%1").arg(i), it.value());
  }
  c.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(QuoteIdentifier(def.name), cols.join(QStringLiteral(", ")),
                     marks.join(QStringLiteral(", "))),
            params);
}

const char kPrivacy[] =
    "MUSTERDATENSCHUTZERKLÄRUNG\r\n"
    "Bitte passen Sie diesen Mustertext an Ihr Unternehmen und die geltende Rechtslage an und "
    "entfernen Sie danach das Wort „Musterdatenschutzerklärung“.\r\n\r\n"
    "1. Verantwortlicher\r\n"
    "Verantwortlich für die Verarbeitung Ihrer Daten auf dieser Website ist das im Impressum "
    "genannte Unternehmen.\r\n\r\n"
    "2. Zugriffsdaten\r\n"
    "Beim Aufruf unserer Seiten speichert der Webserver vorübergehend die Adresse des anfragenden "
    "Rechners, Datum und Uhrzeit, die aufgerufene Seite und den verwendeten Browser. Diese Daten "
    "dienen allein dem sicheren Betrieb der Website und werden nach kurzer Zeit gelöscht.\r\n\r\n"
    "3. Kontaktformular und E-Mail\r\n"
    "Wenn Sie uns über das Kontaktformular oder per E-Mail schreiben, verwenden wir Ihre Angaben "
    "nur, um Ihre Anfrage zu beantworten. Eine Weitergabe an Dritte findet nicht statt.\r\n\r\n"
    "4. Cookies\r\n"
    "Wir setzen Cookies nur ein, um zwischen Desktop- und mobilen Endgeräten zu "
    "unterscheiden.\r\n\r\n"
    "5. Ihre Rechte\r\n"
    "Sie haben das Recht auf Auskunft, Berichtigung, Löschung und Einschränkung der Verarbeitung "
    "Ihrer Daten sowie ein Beschwerderecht bei der zuständigen Aufsichtsbehörde.";

QVariantMap Allgemein() {
  QVariantMap m;
  auto s = [&](const char* k, const char* v) {
    m.insert(QString::fromUtf8(k), QString::fromUtf8(v));
  };
  s("Fenster", "Autohaus Mustermann - Ihr Autohaus in Musterstadt");
  s("T1", "Telefon 01234 56789-0");
  s("T2", "Telefax 01234 56789-99");
  s("T3", "Mo-Fr 8-18 Uhr, Sa 9-13 Uhr");
  s("HeaderN1L", "Autohaus");
  s("HeaderN1R", "Mustermann");
  s("N1L", "Autohaus Mustermann GmbH");
  s("N1R", "Musterstadt");
  s("N2", "Musterstraße 1");
  s("N3", "12345 Musterstadt");
  s("HeaderSlogan", "Ihr Partner rund ums Auto");
  s("Titel1", "Herzlich willkommen im Autohaus Mustermann");
  s("fusszeile", "Autohaus Mustermann GmbH · Musterstraße 1 · 12345 Musterstadt");
  s("Firma", "Autohaus Mustermann GmbH");
  // One of the legal forms of the imprint tab, with Z2..Z4 as that form labels them
  // (Geschäftsführer, Registergericht, Registernummer); Z5 and Z6 are not used by it.
  s("Typ", "GmbH (ohne reglementierte Berufe)");
  s("Z2", "Max Mustermann");
  s("Z3", "Amtsgericht Musterstadt");
  s("Z4", "HRB 12345");
  s("InV", "Mustermann");
  s("invvorname", "Max");
  s("USID", "DE123456789");
  s("ImS", "Alle Angaben ohne Gewähr. Irrtümer und Zwischenverkauf vorbehalten.");
  m.insert(QStringLiteral("ds"), QString::fromUtf8(kPrivacy));
  s("TopNHeader", "Unsere Neuwagen");
  s("TopGHeader", "Unsere Gebrauchtwagen");
  s("TopJHeader", "Unsere Jahreswagen");
  s("TopTzHeader", "Tageszulassungen");
  s("TopNzHeader", "Nutzfahrzeuge");
  s("TopUfHeader", "Unfallwagen");
  s("UHHeader", "Unser Haus");
  s("ServiceHeader", "Unser Service");
  s("ServiceL", "Werkstatt");
  s("ServiceR", "Rund ums Auto");
  s("TeamHeader", "Unser Team");
  s("TeamFooterText", "Wir freuen uns auf Ihren Besuch!");
  s("KontaktHeader", "Kontakt");
  s("AnfahrtHeader", "So finden Sie uns");
  s("GarantieHeader", "Garantien");
  s("LHeader", "Links");
  s("BG1Header", "Bildergalerie");
  s("Topsec1Header", "Geschützter Bereich");
  for (int i = 1; i <= 14; ++i)
    m.insert(QStringLiteral("Top%1Header").arg(i), QStringLiteral("Topangebote"));
  s("VTag1", "Mo");
  s("BTag1", "Fr");
  s("VZ1", "08:00");
  s("BZ1", "18:00");
  s("VTag2", "Sa");
  s("BTag2", "Sa");
  s("VZ2", "09:00");
  s("BZ2", "13:00");
  s("ftext", "und nach Vereinbarung");
  m.insert(QStringLiteral("AdresseZeigen"), true);
  m.insert(QStringLiteral("ZeitenZeigen"), true);
  m.insert(QStringLiteral("TeaserAutomatik"), true);
  return m;
}

struct MenuRow {
  int nr;
  const char* org;
  const char* label;
  bool active;
  int typ;
};

// The menu in site order. Group headings (typ 0) carry numbers from 48 on: they are no
// pages, and teasers treat 48 and above as "no link".
std::vector<MenuRow> MenuRows() {
  std::vector<MenuRow> rows;
  auto add = [&](int nr, const char* org, const char* label, bool active, int typ) {
    rows.push_back({nr, org, label, active, typ});
  };
  add(48, "Hauptmenu 1", "Willkommen", true, 0);
  add(0, "Startseite", "Startseite", true, 2);
  add(3, "Unser Haus", "Unser Haus", true, 1);
  add(4, "Das Team", "Das Team", true, 1);
  add(5, "Service", "Service", true, 1);
  add(1, "Anfahrtsskizze", "Anfahrt", true, 1);
  add(49, "Hauptmenu 2", "Fahrzeuge", true, 0);
  add(16, "Neuwagen", "Neuwagen", true, 5);
  add(17, "Gebrauchtwagen", "Gebrauchtwagen", true, 5);
  add(18, "Jahreswagen", "Jahreswagen", false, 5);
  add(19, "Tageszulassungen", "Tageszulassungen", false, 5);
  add(35, "Nutzfahrzeuge", "Nutzfahrzeuge", false, 5);
  add(20, "Unfallwagen", "Unfallwagen", false, 5);
  add(50, "Hauptmenu 3", "Angebote", true, 0);
  static const char* const kTop[] = {"Topangebote",  "Topangebote2", "Topangebote3", "Topangebote4",
                                     "Topangebote5", "Topangebote6", "Topangebote7", "Topangebote8",
                                     "Topangebote9", "Topangebote10"};
  for (int i = 0; i < 10; ++i) add(6 + i, kTop[i], "Topangebote", false, 4);
  static const char* const kTop11[] = {"Topangebote 11", "Topangebote 12", "Topangebote 13",
                                       "Topangebote 14"};
  for (int i = 0; i < 4; ++i) add(38 + i, kTop11[i], "Topangebote", false, 4);
  add(22, "Geschuetzter Bereich", "Geschützter Bereich", false, 4);
  add(34, "Bildergalerie1", "Bildergalerie", false, 1);
  add(2, "Garantien", "Garantien", false, 1);
  add(51, "Hauptmenu 4", "Links", false, 0);
  add(21, "Link", "Links", false, 1);
  static const char* const kLinks[] = {"Link 1",  "Link 2",  "Link 3",  "Link 4", "Link 5",
                                       "Link 6",  "Link 7",  "Link 8",  "Link 9", "Link 10",
                                       "Link 11", "Link 12", "Link 13", "Link 14"};
  for (int i = 0; i < 14; ++i) add(i < 10 ? 24 + i : 44 + i - 10, kLinks[i], kLinks[i], false, 3);
  add(52, "Hauptmenu 5", "Kontakt", true, 0);
  add(23, "EMail", "Kontakt", true, 1);
  add(43, "Termin", "Terminvereinbarung", false, 1);
  add(42, "Autofahrer", "Autofahrer", false, 1);
  add(53, "Hauptmenu 6", "Rechtliches", true, 0);
  add(36, "Impressum", "Impressum", true, 1);
  add(37, "Datenschutzerklärung", "Datenschutz", true, 1);
  return rows;
}

// A colour scheme from which every colour field of a layout record is derived.
struct Palette {
  const char* name;
  const char* outer;
  const char* header_bg;
  const char* header_text;
  const char* header_highlight;
  const char* slogan;
  const char* bar;
  const char* menu_bg;
  const char* button;
  const char* button_text;
  const char* hover;
  const char* hover_text;
  const char* current;
  const char* current_text;
  const char* centre_bg;
  const char* centre_text;
  const char* highlight_text;
  const char* separator;
  const char* footer;
  const char* footer_text;
  const char* box_bg;
  const char* box_text;
  const char* box_title_bg;
  const char* box_title;
  const char* border;
};

const Palette kPalettes[] = {
    {"Ozeanblau", "#dfe7ef", "#0b3d6e", "#ffffff", "#ffd166", "#dbe9f6", "#1f6fb2",
     "#f2f6fa",   "#1f6fb2", "#ffffff", "#0b3d6e", "#ffffff", "#ffd166", "#0b3d6e",
     "#ffffff",   "#1d2733", "#1a5f99", "#c9d6e3", "#0b3d6e", "#ffffff", "#eef4fa",
     "#1d2733",   "#1f6fb2", "#ffffff", "#c9d6e3"},
    {"Waldgrün", "#e3ece3", "#1e5631", "#ffffff", "#c5e1a5", "#e8f5e9", "#2e7d32",
     "#f1f8f1",  "#2e7d32", "#ffffff", "#1e5631", "#ffffff", "#c5e1a5", "#1b3a24",
     "#ffffff",  "#1f2a1f", "#2e6b30", "#c8dcc8", "#1e5631", "#ffffff", "#f1f8f1",
     "#1f2a1f",  "#2e7d32", "#ffffff", "#c8dcc8"},
    {"Anthrazit", "#d9dcdf", "#2b2f33", "#ffffff", "#f0b429", "#d0d4d8", "#f0b429",
     "#f4f5f6",   "#3a4046", "#ffffff", "#f0b429", "#1a1a1a", "#f0b429", "#1a1a1a",
     "#ffffff",   "#22262a", "#8a5a00", "#cfd3d7", "#2b2f33", "#e8eaed", "#f4f5f6",
     "#22262a",   "#3a4046", "#ffffff", "#cfd3d7"},
    {"Bordeaux", "#efe3e5", "#6d1a2b", "#ffffff", "#f6c453", "#f3d9dd", "#8e2438",
     "#fbf1f3",  "#8e2438", "#ffffff", "#6d1a2b", "#ffffff", "#f3d9dd", "#6d1a2b",
     "#ffffff",  "#2a1a1d", "#8e2438", "#e3c7cc", "#6d1a2b", "#ffffff", "#fbf1f3",
     "#2a1a1d",  "#8e2438", "#ffffff", "#e3c7cc"},
    {"Sandstein", "#ece2d3", "#5b4636", "#ffffff", "#f2d7a6", "#efe4d4", "#7a5c43",
     "#f6efe4",   "#7a5c43", "#ffffff", "#5b4636", "#ffffff", "#e9dcc9", "#3d2e23",
     "#fffdf8",   "#2e2620", "#7a5c43", "#dccbb3", "#5b4636", "#ffffff", "#f6efe4",
     "#2e2620",   "#7a5c43", "#ffffff", "#dccbb3"},
    {"Nachtblau", "#0b0d10", "#111317", "#ffffff", "#8ab4f8", "#c9d1d9", "#8ab4f8",
     "#1c1f24",   "#2d333b", "#e8eaed", "#8ab4f8", "#111317", "#8ab4f8", "#111317",
     "#1c1f24",   "#e8eaed", "#8ab4f8", "#3b4450", "#111317", "#c9d1d9", "#262b31",
     "#e8eaed",   "#3b4450", "#ffffff", "#3b4450"},
};

QVariantMap LayoutRecord(const Palette& p) {
  QVariantMap m;
  auto c = [&](const char* k, const char* v) {
    m.insert(QString::fromUtf8(k), QString::fromUtf8(v));
  };
  auto n = [&](const char* k, int v) { m.insert(QString::fromUtf8(k), v); };
  auto b = [&](const char* k, bool v) { m.insert(QString::fromUtf8(k), v); };
  c("layout", "Modern Normal");
  m.insert(QStringLiteral("PresetName"), QString::fromUtf8(p.name));
  c("LogoPosition", "Links");
  c("MenuPosition", "Links");
  c("MenuRahmenArt", "keiner");
  c("ButtonPosition", "Links");
  c("Slogan", "");
  for (const char* g : {"A", "K", "I", "G"}) {
    m.insert(QStringLiteral("BG%1L").arg(QLatin1String(g)), QStringLiteral("wiederholen"));
    m.insert(QStringLiteral("BG%1V").arg(QLatin1String(g)), QStringLiteral("Zentriert"));
    m.insert(QStringLiteral("BG%1H").arg(QLatin1String(g)), QStringLiteral("Zentriert"));
    m.insert(QStringLiteral("Bild-PfadBG%1").arg(QLatin1String(g)), QString());
  }
  c("Bild-Pfad", "");
  c("AussenFarbe", p.outer);
  c("FarbeTitelHinter", p.header_bg);
  c("FarbeTitelText", p.header_text);
  c("FarbeTitelHervor", p.header_highlight);
  c("FarbeTitel2", p.slogan);
  c("FarbeBalken", p.bar);
  c("FarbeMenuHinter", p.menu_bg);
  c("FarbeHinterMenu", p.menu_bg);
  for (const char* suffix : {"", "2"}) {
    const QString s = QLatin1String(suffix);
    m.insert(QStringLiteral("FarbeMenu") + s, QString::fromUtf8(p.button));
    m.insert(QStringLiteral("FarbeMenuText") + s, QString::fromUtf8(p.button_text));
    m.insert(QStringLiteral("FarbeMenuMaus") + s, QString::fromUtf8(p.hover));
    m.insert(QStringLiteral("FarbeMenuTextMaus") + s, QString::fromUtf8(p.hover_text));
    for (const char* side : {"Oben", "Unten", "Links", "Rechts"})
      m.insert(QStringLiteral("RandMenu%1Farbe").arg(QLatin1String(side)) + s,
               QString::fromUtf8(p.border));
  }
  c("FarbeMenuAktuell", p.current);
  c("FarbeMenuTextAktuell", p.current_text);
  c("FarbeMitteHinter", p.centre_bg);
  c("FarbeMitteText", p.centre_text);
  c("FarbeHervorText", p.highlight_text);
  c("FarbeTrenner", p.separator);
  c("FooterFarbe", p.footer);
  c("FooterTextFarbe", p.footer_text);
  for (const char* side : {"L", "R"}) {
    const QString box = QStringLiteral("Infobox") + QLatin1String(side);
    m.insert(box + QStringLiteral("HinterFarbe"), QString::fromUtf8(p.box_bg));
    m.insert(box + QStringLiteral("TitelHinterFarbe"), QString::fromUtf8(p.box_title_bg));
    m.insert(box + QStringLiteral("TitelFarbe"), QString::fromUtf8(p.box_title));
    m.insert(box + QStringLiteral("TextFarbe"), QString::fromUtf8(p.box_text));
    m.insert(box + QStringLiteral("RandFarbe"), QString::fromUtf8(p.border));
    m.insert(box + QStringLiteral("RandDicke"), 1);
  }
  c("RandObenFarbe", p.border);
  c("RandAussenFarbe", p.border);
  c("RandFussObenFarbe", p.bar);
  c("RandUntenFarbe", p.border);
  c("HeaderBalkenFarbe", p.header_bg);
  c("HeaderFontFarbe", p.header_text);
  n("Abstand", 10);
  n("AbstandOben", 10);
  n("HeaderHoehe", 120);
  n("HoeheBalken", 6);
  n("MenuBreite", 150);
  n("ButtonBreite", 140);
  n("ButtonBreiteQuermenu", 120);
  n("AbstandMenuText", 6);
  n("AbstandMenuZellen", 4);
  n("MenuRahmenStaerke", 0);
  n("AbstandLogoOben", 10);
  n("AbstandLogoLinks", 10);
  n("AbstandLogoRechts", 10);
  n("AbstandLogoUnten", 10);
  n("LogoHoehe", 100);
  n("BreiteLinksAussen", 150);
  n("BreiteLinksInnen", 140);
  n("BreiteMitteAussen", 500);
  n("BreiteMitteInnen", 480);
  n("BreiteRechtsAussen", 150);
  n("BreiteRechtsInnen", 140);
  n("RandObenDicke", 0);
  n("RandAussenDicke", 1);
  n("RandFussObenDicke", 3);
  n("RandUntenDicke", 0);
  for (const char* side : {"Oben", "Unten", "Links", "Rechts"}) {
    m.insert(QStringLiteral("RandMenu%1Dicke").arg(QLatin1String(side)), 0);
    m.insert(QStringLiteral("RandMenu%1Dicke2").arg(QLatin1String(side)), 0);
  }
  b("MenuUnterWieHaupt", true);
  b("KopfBalkenTrans", false);
  b("reheader", false);
  b("remenu", false);
  b("remenubuttons", true);
  b("reinfobox", true);
  b("reinfoboxheader", true);
  b("refooter", false);
  b("reimages", false);
  b("reinfoimages", false);
  c("LogoBalkenMotiv", "");
  c("LogoLinksMotiv", "");
  c("HeaderGrafik", "");
  return m;
}

void Fill(Connection& c, const TableDef& def) {
  const QString& t = def.name;
  auto one = [&](QVariantMap m) { InsertRecord(c, def, std::move(m)); };
  if (t == QStringLiteral("allgemein")) {
    one(Allgemein());
  } else if (t == QStringLiteral("allgemeina")) {
    one({{QStringLiteral("HeaderSlogan"), QStringLiteral("Ihr Partner rund ums Auto")}});
  } else if (t == QStringLiteral("kontakt")) {
    one({{QStringLiteral("KontaktText"),
          Rtf(QStringLiteral("Sie haben Fragen zu einem Fahrzeug oder möchten einen Termin "
                             "vereinbaren? Schreiben Sie uns, wir melden uns umgehend."))},
         {QStringLiteral("Email"), SampleContactAddresses().at(1)},
         {QStringLiteral("Teile"), true},
         {QStringLiteral("Teileanfrage"), QStringLiteral("Teileanfrage")},
         {QStringLiteral("Anfrage"), QStringLiteral("Allgemeine Anfrage")}});
  } else if (t == QStringLiteral("anfahrt")) {
    one({{QStringLiteral("Text"),
          Rtf(QStringLiteral("Sie finden uns direkt an der Musterstraße in Musterstadt. "
                             "Parkplätze stehen auf unserem Hof bereit."))},
         {QStringLiteral("dirty"), true}});
  } else if (t == QStringLiteral("uhh")) {
    one({{QStringLiteral("Text"),
          Rtf(QStringLiteral("Seit vielen Jahren sind wir Ihr Ansprechpartner rund ums Auto: "
                             "Verkauf, Werkstatt und Service aus einer Hand."))}});
  } else if (t == QStringLiteral("uhf")) {
    one({{QStringLiteral("Footer"), QString()}});
  } else if (t == QStringLiteral("lay")) {
    QVariantMap m = LayoutRecord(kPalettes[0]);
    m.insert(QStringLiteral("dirty"), true);
    one(m);
  } else if (t == QStringLiteral("presets")) {
    for (const Palette& p : kPalettes) {
      QVariantMap m = LayoutRecord(p);
      m.insert(QStringLiteral("Name"), QString::fromUtf8(p.name));
      m.insert(QStringLiteral("Fest"), true);
      m.insert(QStringLiteral("kg"), 7);
      one(m);
    }
  } else if (t == QStringLiteral("menu")) {
    for (const MenuRow& r : MenuRows()) {
      one({{QStringLiteral("nr"), r.nr},
           {QStringLiteral("Org"), QString::fromUtf8(r.org)},
           {QStringLiteral("Neu"), QString::fromUtf8(r.label)},
           {QStringLiteral("aktiv"), r.active},
           {QStringLiteral("typ"), r.typ},
           {QStringLiteral("angebote"), r.typ == 4 || r.typ == 5},
           {QStringLiteral("autos"), r.typ == 5},
           {QStringLiteral("temphaupt"), false},
           {QStringLiteral("ltyp"), 0},
           {QStringLiteral("lurl"), QString()},
           {QStringLiteral("lkdnr"), QString()},
           {QStringLiteral("lframe"), false}});
    }
  } else if (def.kind == TableKind::kSingle) {
    one({});
  }
}

}  // namespace

QStringList SampleContactAddresses() {
  return {QStringLiteral("max.mustermann@musterautohaus.example"),
          QStringLiteral("info@musterautohaus.example")};
}

QStringList CreateTemplateTableSet(const QString& dir) {
  const QString path = QDir(dir).absolutePath() + QLatin1Char('/');
  if (!QDir().mkpath(path))
    throw Error(QStringLiteral("Das Verzeichnis %1 kann nicht angelegt werden.").arg(path));
  QStringList created;
  for (const TableDef& def : SiteTables()) {
    const QString file = path + def.FileName();
    if (QFileInfo::exists(file)) continue;
    {
      Database db;
      db.CreateTable(file, def);
    }
    created << def.name;
  }
  if (created.isEmpty()) return created;
  Connection c(path);
  c.Connect();
  for (const QString& name : created) {
    try {
      Fill(c, *FindTableDef(name));
    } catch (...) {
      // A half-filled table must not pass for a complete one at the next start.
      c.Disconnect();
      for (const QString& n : created) QFile::remove(path + n + QStringLiteral(".adt"));
      throw;
    }
  }
  return created;
}

}  // namespace karvista::store
