#include "generator/site_builders.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>

#include "generator/generation_context.h"

namespace karvista::generator::testing {

QByteArray TestPicture(int width, int height, const char* format, int seed) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor((40 + seed * 7) % 256, (90 + seed * 13) % 256, (160 + seed * 29) % 256));
  QPainter p(&image);
  p.fillRect(0, 0, width / 2, height / 2, QColor(220, 200, 40));
  p.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

namespace {

struct MenuEntry {
  int nr;
  const char* org;
  const char* label;
  int typ;
};

const MenuEntry kMenu[] = {
    {0, "Startseite", "Startseite", 2},
    {3, "Unser Haus", "Unser Haus", 1},
    {4, "Team", "Team", 1},
    {5, "Service", "Service", 1},
    {2, "Garantie", "Garantie", 1},
    {1, "Anfahrtsskizze", "Anfahrt", 1},
    {16, "Neuwagen", "Neuwagen", 1},
    {17, "Gebrauchtwagen", "Gebrauchtwagen", 1},
    {18, "Jahreswagen", "Jahreswagen", 1},
    {19, "Tageszulassungen", "Tageszulassungen", 1},
    {35, "Nutzfahrzeuge", "Nutzfahrzeuge", 1},
    {20, "Unfallwagen", "Unfallwagen", 1},
    {6, "Topangebote 1", "Aktionen", 4},
    {7, "Topangebote 2", "Topangebote 2", 4},
    {8, "Topangebote 3", "Topangebote 3", 4},
    {9, "Topangebote 4", "Topangebote 4", 4},
    {10, "Topangebote 5", "Topangebote 5", 4},
    {11, "Topangebote 6", "Topangebote 6", 4},
    {12, "Topangebote 7", "Topangebote 7", 4},
    {13, "Topangebote 8", "Topangebote 8", 4},
    {14, "Topangebote 9", "Topangebote 9", 4},
    {15, "Topangebote 10", "Topangebote 10", 4},
    {38, "Topangebote 11", "Topangebote 11", 4},
    {39, "Topangebote 12", "Topangebote 12", 4},
    {40, "Topangebote 13", "Topangebote 13", 4},
    {41, "Topangebote 14", "Topangebote 14", 4},
    {22, "Gesichert", "Händlerbereich", 1},
    {34, "Galerie", "Galerie", 1},
    {21, "Links", "Links", 1},
    {24, "Link 1", "Autogasrechner", 3},
    {25, "Link 2", "Hersteller", 3},
    {23, "Kontakt", "Kontakt", 2},
    {36, "Impressum", "Impressum", 2},
    {37, "Datenschutz", "Datenschutz", 2},
    {43, "Termin", "Termin", 1},
};

}  // namespace

void AddStandardMenu(MemorySiteSource& source, const QList<int>& active, bool with_groups) {
  source.CreateTable(QStringLiteral("menu"));
  const struct {
    int before;
    int nr;
    const char* label;
  } headings[] = {
      {3, 100, "Über uns"}, {16, 101, "Fahrzeuge"}, {6, 102, "Angebote"}, {22, 103, "Mehr"}};
  for (const MenuEntry& e : kMenu) {
    for (const auto& h : headings) {
      if (with_groups && h.before == e.nr)
        source.Add(QStringLiteral("menu"), {{"nr", h.nr},
                                            {"Org", QString("Hauptmenu %1").arg(h.nr - 99)},
                                            {"Neu", QString::fromUtf8(h.label)},
                                            {"aktiv", true},
                                            {"typ", 0},
                                            {"temphaupt", false}});
    }
    QVariantMap row{{"nr", e.nr},
                    {"Org", QString::fromUtf8(e.org)},
                    {"Neu", QString::fromUtf8(e.label)},
                    {"aktiv", active.contains(e.nr)},
                    {"typ", e.typ},
                    {"temphaupt", false},
                    {"ltyp", 0},
                    {"lurl", QString()},
                    {"lkdnr", QString()}};
    if (e.nr == 24) {
      row["ltyp"] = 20;
      row["lkdnr"] = QString();
    }
    if (e.nr == 25) {
      row["ltyp"] = 21;
      row["lurl"] = QStringLiteral("www.hersteller.example/?a=1&b=2");
    }
    source.Add(QStringLiteral("menu"), row);
  }
}

void AddDealerRecords(MemorySiteSource& source, const QString& layout) {
  source.SetSingle(QStringLiteral("allgemein"),
                   {{"Fenster", "Autohaus Sonnenberg"},
                    {"HeaderN1L", "Autohaus"},
                    {"HeaderN1R", "Sonnenberg"},
                    {"HeaderSlogan", "Ihr Partner für Mobilität"},
                    {"Titel1", "Willkommen im Autohaus Sonnenberg"},
                    {"fusszeile", "Wir freuen uns auf Ihren Besuch"},
                    {"N1L", "Autohaus"},
                    {"N1R", "Sonnenberg GmbH"},
                    {"N2", "Hauptstraße 12"},
                    {"N3", "12345 Musterstadt"},
                    {"T1", "Tel. 01234 5678"},
                    {"T2", "Fax 01234 5679"},
                    {"T3", QString()},
                    {"AdresseZeigen", true},
                    {"ZeitenZeigen", true},
                    {"VTag1", "Mo"},
                    {"BTag1", "Fr"},
                    {"VZ1", "8"},
                    {"BZ1", "18:00"},
                    {"VTag2", "Sa"},
                    {"BTag2", QString()},
                    {"VZ2", "9:30"},
                    {"BZ2", "13"},
                    {"VTag3", QString()},
                    {"VZ3", "10"},
                    {"BZ3", "12"},
                    {"Ftext", "und nach Vereinbarung"},
                    {"UHHeader", "Unser Haus"},
                    {"TeamHeader", "Unser Team"},
                    {"TeamFooterText", "Wir sind für Sie da."},
                    {"ServiceHeader", "Service"},
                    {"ServiceL", "Werkstatt"},
                    {"ServiceR", "Beratung"},
                    {"GarantieHeader", "Garantie"},
                    {"AnfahrtHeader", "So finden Sie uns"},
                    {"LHeader", "Interessante Links"},
                    {"Top1Header", "Aktionen"},
                    {"Topsec1Header", "Händlerbereich"},
                    {"BG1Header", "Galerie"},
                    {"TopGHeader", "Gebrauchtwagen"},
                    {"Firma", "Autohaus Sonnenberg"},
                    {"Typ", "GmbH (ohne reglementierte Berufe)"},
                    {"Z2", "Erika Sonnenberg"},
                    {"Z3", "Amtsgericht Musterstadt"},
                    {"Z4", "HRB 4711"},
                    {"USID", "DE123456789"},
                    {"InV", "Erika Sonnenberg"},
                    {"ImS", "Bildnachweis: eigene Aufnahmen"},
                    {"ds",
                     "Wir speichern Ihre Daten nur zur Bearbeitung Ihrer Anfrage.\r\n"
                     "Sie können jederzeit Auskunft verlangen."}});
  source.SetSingle(QStringLiteral("lay"), {{"layout", layout},
                                           {"logoposition", "Links"},
                                           {"LogoHoehe", 80},
                                           {"BreiteLinksInnen", 180},
                                           {"BreiteMitteInnen", 560},
                                           {"BreiteRechtsInnen", 180},
                                           {"ButtonBreiteQuermenu", 120},
                                           {"Bild", TestPicture(120, 60)},
                                           {"Bild-Pfad", "C:\\Logos\\sonnenberg.png"},
                                           {"Breite", 120},
                                           {"Hoehe", 60}});
  source.SetSingle(QStringLiteral("kontakt"), {{"Email", "info@sonnenberg.example"}});
}

MemorySiteSource SmallBranch(const QString& layout) {
  MemorySiteSource s;
  AddDealerRecords(s, layout);
  AddStandardMenu(s, {0, 1, 2, 3, 4, 5, 6, 17, 21, 22, 24, 25, 34},
                  LayoutNumber(layout) == 3 || LayoutNumber(layout) == 4);
  s.Add("key", {{"Text", "Autohaus \"Sonnenberg\""}});
  s.Add("key", {{"Text", "Gebrauchtwagen"}});
  s.Add("fkey", {{"Text", "Gebrauchtwagen"}});
  s.Add("fkey", {{"Text", "Musterstadt"}});

  const qint64 h1 = s.Add("home", {{"Titel2", "18\" Alufelgen im Angebot"},
                                   {"Text", "Jetzt zugreifen & sparen."},
                                   {"Bl", "Rechts"},
                                   {"Bild", TestPicture(400, 300)},
                                   {"Bild-Pfad", "C:\\Bilder\\felgen.png"},
                                   {"Breite", 400},
                                   {"Hoehe", 300}});
  s.Add("whome", {{"MID", h1},
                  {"Bild", TestPicture(100, 80)},
                  {"Bild-Pfad", "a.png"},
                  {"Breite", 100},
                  {"Hoehe", 80}});
  s.Add("whome", {{"MID", h1},
                  {"Bild", TestPicture(640, 480)},
                  {"Bild-Pfad", "b.png"},
                  {"Breite", 640},
                  {"Hoehe", 480}});
  s.Add("home", {{"Titel2", "Geparkter Eintrag"}, {"Text", "unsichtbar"}, {"Geparkt", true}});
  s.Add("home", {{"Titel2", "Öffnungszeiten über Weihnachten"},
                 {"Text", "Wir haben für Sie geöffnet."},
                 {"Bl", "Mitte"},
                 {"Bild", TestPicture(700, 350)},
                 {"Bild-Pfad", "C:\\Bilder\\winter.png"},
                 {"Breite", 700},
                 {"Hoehe", 350}});

  s.SetSingle("uhh", {{"Text", "Seit 1972 in Musterstadt."}});
  s.SetSingle("uhf", {{"Footer", "Autohaus Sonnenberg – Tradition seit 1972"}});
  s.Add("uh", {{"Header", "Tradition"},
               {"Text", "Familienbetrieb in dritter Generation."},
               {"Bild", TestPicture(300, 200)},
               {"Bild-Pfad", "haus.png"},
               {"Breite", 300},
               {"Hoehe", 200}});
  s.Add("uh", {{"Header", "Werkstatt"}, {"Text", "Meisterbetrieb für alle Marken."}});

  for (const char* name : {"Anna Sommer", "Bernd Winter", "Clara Herbst"})
    s.Add("team",
          {{"Name", QString::fromUtf8(name)},
           {"Mail", QString::fromUtf8(name).section(' ', 0, 0).toLower() + "@sonnenberg.example"},
           {"Text", "Verkauf"}});
  s.Add("serl", {{"Titel", "Inspektion"}, {"Text", "Nach Herstellervorgabe."}});
  s.Add("serr", {{"Text", "Finanzierung und Leasing"}});
  s.Add("garantie", {{"Titel", "Gebrauchtwagengarantie"}, {"Text", "12 Monate."}});
  s.SetSingle("anfahrt", {{"Text", "Direkt an der B 27."},
                          {"Bild", TestPicture(800, 600)},
                          {"Bild-Pfad", "karte.png"},
                          {"Breite", 800},
                          {"Hoehe", 600}});
  s.Add("link",
        {{"Titel", "Hersteller"}, {"URL", "www.hersteller.example"}, {"Text", "Alle Modelle."}});

  const qint64 t1 = s.Add("top1", {{"Titel", "Winterreifen-Aktion"},
                                   {"Text",
                                    "Komplettr\xc3\xa4"
                                    "der ab 399 Euro."},
                                   {"bl", "Links"},
                                   {"Footer", "Solange der Vorrat reicht."},
                                   {"Bild", TestPicture(200, 100)},
                                   {"Bild-Pfad", "reifen.png"},
                                   {"Breite", 200},
                                   {"Hoehe", 100}});
  s.Add("top1", {{"Titel", "Klimaservice"}, {"Text", "Jetzt prüfen lassen."}});
  s.Add("dtop1", {{"MID", t1},
                  {"Datei", QByteArray("%PDF-1.4 Preisliste")},
                  {"Datei-Pfad", "C:\\Dokumente\\preisliste.pdf"},
                  {"Text", "Preisliste"}});
  const qint64 s1 = s.Add("tops1", {{"Titel", "Händlerpreise"},
                                    {"Text", "Nur für Partner."},
                                    {"Bild", TestPicture(150, 100)},
                                    {"Bild-Pfad", "partner.png"},
                                    {"Breite", 150},
                                    {"Hoehe", 100}});
  s.Add("wtops1", {{"MID", s1},
                   {"Bild", TestPicture(300, 200)},
                   {"Bild-Pfad", "lager.png"},
                   {"Breite", 300},
                   {"Hoehe", 200}});
  s.Add("dtops1", {{"MID", s1},
                   {"Datei", QByteArray("%PDF-1.4 Haendlerpreise")},
                   {"Datei-Pfad", "C:\\Dokumente\\haendler.pdf"},
                   {"Text", "Händlerpreise"}});
  const qint64 g1 = s.Add("bg1", {{"Titel", "Neueröffnung"}, {"Text", "Bilder vom Fest."}});
  s.Add("wbg1", {{"MID", g1},
                 {"Bild", TestPicture(320, 240)},
                 {"Bild-Pfad", "fest.png"},
                 {"Breite", 320},
                 {"Hoehe", 240}});

  s.Add("tl", {{"Header1", "Aktionen"},
               {"Text", "Winterreifen\r\nzum Sonderpreis"},
               {"Ziel", 6},
               {"Bild", TestPicture(240, 120)},
               {"Bild-Pfad", "teaser.png"},
               {"Breite", 240},
               {"Hoehe", 120}});
  s.Add("tl", {{"Header1", "Versteckt"}, {"Geparkt", true}, {"Ziel", -1}});
  s.Add("tr", {{"Header1", "Rechner"}, {"Text", "Was kostet Autogas?"}, {"Ziel", 24}});
  s.Add("tr", {{"Header1", "Neuwagen"}, {"Text", "Seite nicht aktiv"}, {"Ziel", 16}});

  for (int i = 1; i <= 3; ++i) {
    const qint64 id = s.Add("geb", {{"Hersteller", "VW"},
                                    {"Bezeichnung", QString("Golf %1").arg(i)},
                                    {"KW", 75},
                                    {"Preis", 12500 * i},
                                    {"Geparkt", false}});
    if (i == 1) {
      s.Add("wgeb", {{"MID", id},
                     {"Bild", TestPicture(640, 480, "JPG")},
                     {"Bild-Pfad", "g1.jpg"},
                     {"Breite", 640},
                     {"Hoehe", 480}});
      s.Add("wgeb", {{"MID", id},
                     {"Bild", TestPicture(640, 480, "JPG")},
                     {"Bild-Pfad", "g2.jpg"},
                     {"Breite", 640},
                     {"Hoehe", 480}});
    }
  }
  return s;
}

MemorySiteSource LargeBranch(int items, int further) {
  MemorySiteSource s;
  AddDealerRecords(s, QStringLiteral("Modern Normal"));
  QList<int> all;
  for (int nr = 0; nr <= 43; ++nr) all << nr;
  AddStandardMenu(s, all, false);
  // Every picture differs, as a dealer's photos do, so that the thumbnail cache cannot
  // answer one picture for another.
  int seed = 0;
  auto big_picture = [&] { return TestPicture(1024, 768, "JPG", ++seed); };
  const QByteArray small = TestPicture(110, 80, "PNG");
  auto item = [&](const QString& table, const QString& heading_field, int i) {
    const QByteArray big = i % 3 ? big_picture() : QByteArray();
    return s.Add(table, {{heading_field, QString("Eintrag %1").arg(i)},
                         {"Text", QString("Text des Eintrags %1 mit Umlauten äöü.").arg(i)},
                         {"bl", i % 2 ? "Links" : "Mitte"},
                         {"Bild", i % 3 ? big : small},
                         {"Bild-Pfad", i % 3 ? "bild.jpg" : "bild.png"},
                         {"Breite", i % 3 ? 1024 : 110},
                         {"Hoehe", i % 3 ? 768 : 80}});
  };
  for (int i = 1; i <= items; ++i) {
    const qint64 id = item("home", "Titel2", i);
    for (int m = 0; m < further; ++m)
      s.Add("whome", {{"MID", id},
                      {"Bild", big_picture()},
                      {"Bild-Pfad", "w.jpg"},
                      {"Breite", 1024},
                      {"Hoehe", 768}});
    item("uh", "Header", i);
    s.Add("team", {{"Name", QString("Mitarbeiter %1").arg(i)},
                   {"Mail", "a@b.example"},
                   {"Text", "Verkauf"},
                   {"Bild", small},
                   {"Bild-Pfad", "t.png"},
                   {"Breite", 110},
                   {"Hoehe", 80}});
    item("serl", "Titel", i);
    s.Add("garantie", {{"Titel", QString("Garantie %1").arg(i)}, {"Text", "12 Monate"}});
    item("link", "Titel", i);
    for (int t = 1; t <= 14; ++t) item(QString("top%1").arg(t), "Titel", i);
    item("tops1", "Titel", i);
    const qint64 g = s.Add("bg1", {{"Titel", QString("Galerie %1").arg(i)}});
    s.Add("wbg1", {{"MID", g},
                   {"Bild", big_picture()},
                   {"Bild-Pfad", "g.jpg"},
                   {"Breite", 1024},
                   {"Hoehe", 768}});
  }
  s.Add("tl", {{"Header1", "Teaser"},
               {"Text", "Text"},
               {"Ziel", 3},
               {"Bild", big_picture()},
               {"Bild-Pfad", "tl.jpg"},
               {"Breite", 1024},
               {"Hoehe", 768}});
  s.Add("tr", {{"Header1", "Teaser"}, {"Text", "Text"}, {"Ziel", 24}});
  return s;
}

}  // namespace karvista::generator::testing
