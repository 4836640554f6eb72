#include "sample/demo_site.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "base/encoding.h"
#include "base/error.h"
#include "base/ini_file.h"
#include "base/paths.h"
#include "generator/server_files.h"
#include "sample/demo_pictures.h"
#include "store/branch_registry.h"
#include "store/site_catalogue.h"
#include "store/site_data_module.h"
#include "store/template_set.h"

namespace karvista::sample {

using store::RecordSet;
using store::SiteDataModule;

namespace {

using Values = QVariantMap;

QString U(const char* s) { return QString::fromUtf8(s); }

// Plain text as the page editor's rich text: Arial 10 pt, one paragraph per line.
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
        body += b.size() == 1 ? QStringLiteral("\\'%1").arg(static_cast<unsigned char>(b[0]), 2, 16,
                                                            QLatin1Char('0'))
                              : QStringLiteral("\\u%1?").arg(static_cast<short>(c.unicode()));
      }
    }
    body += QStringLiteral("\\par\r\n");
  }
  return QStringLiteral(
             "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
             "\\viewkind4\\uc1\\pard\\f0\\fs20 ") +
         body + QStringLiteral("}\r\n");
}

// A one-page PDF with a few lines of text (the free page's download).
QByteArray PriceListPdf() {
  QByteArray content =
      "BT /F1 20 Tf 72 760 Td (Autohaus Sonnental - Preisliste Service) Tj ET\n"
      "BT /F1 12 Tf 72 720 Td (Inspektion ab 149 EUR) Tj ET\n"
      "BT /F1 12 Tf 72 700 Td (Reifenwechsel 29 EUR) Tj ET\n"
      "BT /F1 12 Tf 72 680 Td (Klimaservice 89 EUR) Tj ET\n";
  QList<QByteArray> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
      "/Resources << /Font << /F1 5 0 R >> >> >>",
      "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
  QByteArray pdf = "%PDF-1.4\n";
  QList<int> offsets;
  for (int i = 0; i < objects.size(); ++i) {
    offsets << pdf.size();
    pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const int xref = pdf.size();
  pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (int o : offsets) pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
  pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  return pdf;
}

// A plain memo from text with "\n" line breaks: the privacy statement is plain text.
QString PlainLines(const QString& text) {
  QString out = text;
  return out.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

// The sample's inspection dates are written as they were when the sample was drawn up
// (mid-2025); each is moved by the time since, so that none is past on the day the sample is
// made.
QString InspectionDue(const char* written) {
  const QDate as_written =
      QDate::fromString(QString::fromLatin1(written), QStringLiteral("MM/yyyy"));
  if (!as_written.isValid()) return QString::fromLatin1(written);
  const QDate drawn_up(2025, 6, 1);
  const int months =
      (as_written.year() - drawn_up.year()) * 12 + as_written.month() - drawn_up.month();
  return QDate::currentDate().addMonths(std::max(months, 1)).toString(QStringLiteral("MM/yyyy"));
}

class Filler {
 public:
  explicit Filler(SiteDataModule& data) : data_(data) {}

  RecordSet& T(const char* name) { return data_.Table(U(name)); }

  void Set(RecordSet& s, const Values& values) {
    for (auto it = values.begin(); it != values.end(); ++it) s.SetValue(it.key(), it.value());
  }
  void Picture(RecordSet& s, const DemoPicture& picture, const QString& file) {
    s.SetBytes(QStringLiteral("Bild"), picture.jpeg);
    s.SetValue(QStringLiteral("Bild-Pfad"), QStringLiteral("C:\\Bilder\\Sonnental\\") + file);
    s.SetValue(QStringLiteral("Breite"), picture.size.width());
    s.SetValue(QStringLiteral("Hoehe"), picture.size.height());
  }
  void Add(const char* table, const Values& values, const DemoPicture* picture = nullptr,
           const QString& file = QString()) {
    RecordSet& s = T(table);
    s.Append();
    Set(s, values);
    if (picture) Picture(s, *picture, file);
    s.Post();
  }
  void EditSingle(const char* table, const Values& values) {
    RecordSet& s = T(table);
    s.First();
    s.Edit();
    Set(s, values);
    s.Post();
  }
  void Menu(int nr, bool active, const QString& label = QString()) {
    RecordSet& m = T("TableMenu");
    const bool was = m.filtered();
    m.SetFiltered(false);
    if (m.Locate(QStringLiteral("nr"), nr)) {
      m.Edit();
      m.SetValue(QStringLiteral("aktiv"), active);
      if (!label.isEmpty()) m.SetValue(QStringLiteral("Neu"), label);
      m.Post();
    }
    m.SetFiltered(was);
  }

  struct Car {
    const char* make;
    const char* model;
    BodyStyle style;
    QColor paint;
    const char* colour;
    int kw, ccm, km;
    const char* first_registration;
    const char* hu;
    int price;
    const char* consumption;
    const char* co2;
    const char* efficiency;
    const char* description;
  };

  void Vehicles(const char* table, const char* pictures, const char* prefix,
                const std::vector<Car>& cars) {
    int n = 0;
    for (const Car& c : cars) {
      ++n;
      RecordSet& s = T(table);
      s.Append();
      Set(s, {{QStringLiteral("Hersteller"), U(c.make)},
              {QStringLiteral("Bezeichnung"), U(c.model)},
              {QStringLiteral("Farbe"), U(c.colour)},
              {QStringLiteral("KW"), c.kw},
              {QStringLiteral("ccm"), c.ccm},
              {QStringLiteral("Preis"), c.price},
              {QStringLiteral("Preis1Bez"), QStringLiteral("Barpreis")},
              {QStringLiteral("Beschreibung"), Rtf(U(c.description))}});
      if (c.km >= 0) s.SetValue(QStringLiteral("KM"), c.km);
      if (*c.first_registration) s.SetValue(QStringLiteral("Erst"), U(c.first_registration));
      if (*c.hu) {
        s.SetValue(QStringLiteral("HU"), InspectionDue(c.hu));
        s.SetValue(QStringLiteral("AU"), InspectionDue(c.hu));
      }
      // The margin scheme note is for used cars; a new or commercial vehicle shows its VAT.
      if (const store::VehicleGroup* group =
              store::FindVehicleGroupOfTable(QString::fromLatin1(prefix));
          group && group->new_vehicles)
        s.SetValue(QStringLiteral("bez"), U("inkl. 19 % MwSt."));
      if (*c.consumption) {
        s.SetValue(QStringLiteral("verbrauch"), U(c.consumption));
        s.SetValue(QStringLiteral("co2"), U(c.co2));
        s.SetValue(QStringLiteral("co2Eff"), U(c.efficiency));
      }
      if (c.price > 15000) {
        s.SetValue(QStringLiteral("Preis2"), c.price / 60);
        s.SetValue(QStringLiteral("Preis2Bez"), QStringLiteral("Finanzierung mtl. ab"));
      }
      const QString base = QStringLiteral("%1-%2").arg(QString::fromLatin1(prefix)).arg(n);
      Picture(s, DrawCar(c.style, c.paint, 0), base + QStringLiteral(".jpg"));
      s.Post();
      for (int view = 1; view <= 2; ++view) {
        RecordSet& w = T(pictures);
        w.Append();
        Picture(w, DrawCar(c.style, c.paint, view, {640, 427}),
                base + QStringLiteral("-%1.jpg").arg(view));
        w.Post();
      }
    }
  }

  void Run();

 private:
  SiteDataModule& data_;
};

void Filler::Run() {
  const QString kAddress = U("Lindenallee 42");
  const QString kTown = U("34567 Sonnental");
  EditSingle(
      "TableAllgemein",
      {{QStringLiteral("Fenster"), U("Autohaus Sonnental – Neu- und Gebrauchtwagen in Sonnental")},
       {QStringLiteral("Firma"), U("Autohaus Sonnental GmbH")},
       {QStringLiteral("HeaderN1L"), U("Autohaus")},
       {QStringLiteral("HeaderN1R"), U("Sonnental")},
       {QStringLiteral("HeaderSlogan"), U("Mobil mit Herz – seit 1987")},
       {QStringLiteral("N1L"), U("Autohaus")},
       {QStringLiteral("N1R"), U("Sonnental GmbH")},
       {QStringLiteral("N2"), kAddress},
       {QStringLiteral("N3"), kTown},
       {QStringLiteral("T1"), U("Telefon 05678 4321-0")},
       {QStringLiteral("T2"), U("Telefax 05678 4321-99")},
       {QStringLiteral("T3"), U("Werkstatt 05678 4321-30")},
       {QStringLiteral("Titel1"), U("Herzlich willkommen im Autohaus Sonnental")},
       {QStringLiteral("fusszeile"),
        U("Autohaus Sonnental GmbH · Lindenallee 42 · 34567 Sonnental")},
       {QStringLiteral("TopNHeader"), U("Unsere Neuwagen")},
       {QStringLiteral("TopGHeader"), U("Geprüfte Gebrauchtwagen")},
       {QStringLiteral("TopJHeader"), U("Jahreswagen mit Garantie")},
       {QStringLiteral("TopTzHeader"), U("Tageszulassungen zum Sonderpreis")},
       {QStringLiteral("TopNzHeader"), U("Nutzfahrzeuge für Handwerk und Gewerbe")},
       {QStringLiteral("TopUfHeader"), U("Unfallwagen für Bastler und Export")},
       {QStringLiteral("Top1Header"), U("Winter-Check-Aktion")},
       {QStringLiteral("UHHeader"), U("Unser Haus")},
       {QStringLiteral("ServiceHeader"), U("Service und Werkstatt")},
       {QStringLiteral("ServiceL"), U("Unsere Leistungen")},
       {QStringLiteral("ServiceR"), U("Gut zu wissen")},
       {QStringLiteral("TeamHeader"), U("Unser Team")},
       {QStringLiteral("TeamFooterText"), U("Wir freuen uns auf Ihren Besuch!")},
       {QStringLiteral("LHeader"), U("Nützliche Links")},
       {QStringLiteral("GarantieHeader"), U("Garantien")},
       {QStringLiteral("AnfahrtHeader"), U("So finden Sie uns")},
       {QStringLiteral("KontaktHeader"), U("Kontakt")},
       {QStringLiteral("BG1Header"), U("Bildergalerie")},
       // The imprint lines of a GmbH: Z2 the managing director, Z3 the register court,
       // Z4 the register number (the page puts the labels in front); Z5 and Z6 (chamber,
       // professional title) belong to the regulated trades only.
       {QStringLiteral("Z2"), U("Thomas Berger")},
       {QStringLiteral("Z3"), U("Amtsgericht Sonnental")},
       {QStringLiteral("Z4"), U("HRB 4711")},
       {QStringLiteral("Z5"), QString()},
       {QStringLiteral("Z6"), QString()},
       {QStringLiteral("USID"), U("DE123456789")},
       {QStringLiteral("InV"), U("Berger")},
       {QStringLiteral("invvorname"), U("Thomas")},
       {QStringLiteral("Typ"), U("GmbH (ohne reglementierte Berufe)")},
       // The page adds its own note on linked pages: the free text does not repeat it.
       {QStringLiteral("ImS"), Rtf(U("Alle Angaben ohne Gewähr."))},
       {QStringLiteral("ds"),
        PlainLines(U("Datenschutzerklärung der Autohaus Sonnental GmbH\n"
                     "Verantwortlich für die Verarbeitung Ihrer Daten ist die Autohaus "
                     "Sonnental GmbH, Lindenallee 42, 34567 Sonnental.\n"
                     "Beim Besuch unserer Seiten speichert der Webserver für kurze Zeit die "
                     "Adresse Ihres Rechners, Datum, Uhrzeit und die aufgerufene Seite, um den "
                     "sicheren Betrieb zu gewährleisten.\n"
                     "Anfragen über das Kontaktformular verwenden wir nur zu ihrer Beantwortung.\n"
                     "Sie haben das Recht auf Auskunft, Berichtigung, Löschung und Einschränkung "
                     "der Verarbeitung sowie ein Beschwerderecht bei der Aufsichtsbehörde."))},
       {QStringLiteral("AdresseZeigen"), true},
       {QStringLiteral("ZeitenZeigen"), true},
       {QStringLiteral("VTag1"), U("Mo")},
       {QStringLiteral("BTag1"), U("Fr")},
       {QStringLiteral("VZ1"), U("08:00")},
       {QStringLiteral("BZ1"), U("18:30")},
       {QStringLiteral("VTag2"), U("Sa")},
       {QStringLiteral("BTag2"), QString()},  // one day only: no "bis" day
       {QStringLiteral("VZ2"), U("09:00")},
       {QStringLiteral("BZ2"), U("14:00")},
       {QStringLiteral("ftext"), U("Werkstatt Mo–Fr ab 7:00 Uhr")},
       {QStringLiteral("ftext2"), U("Sonntag Schautag 11–16 Uhr, keine Beratung")},
       {QStringLiteral("TeaserAutomatik"), false}});
  EditSingle("TableAllgemeinA", {{QStringLiteral("HeaderSlogan"), U("Mobil mit Herz – seit 1987")},
                                 {QStringLiteral("HeaderVW"), true},
                                 {QStringLiteral("HeaderSkoda"), true},
                                 {QStringLiteral("HeaderOpel"), true}});
  EditSingle("TableKontakt",
             {{QStringLiteral("Email"), U("info@autohaus-sonnental.example")},
              {QStringLiteral("KontaktText"),
               Rtf(U("Sie interessieren sich für ein Fahrzeug oder brauchen einen Werkstatttermin? "
                     "Schreiben Sie uns – wir antworten noch am selben Werktag."))}});
  const DemoPicture map = DrawMap();
  {
    RecordSet& a = T("TableAnfahrt");
    a.First();
    a.Edit();
    a.SetValue(QStringLiteral("Text"),
               Rtf(U("Von der A7 nehmen Sie die Ausfahrt Sonnental-Nord und folgen der B83 "
                     "Richtung Zentrum. Nach der zweiten Ampel biegen Sie rechts in die "
                     "Lindenallee ein; unser Autohaus liegt nach 300 Metern auf der linken "
                     "Seite. Kundenparkplätze finden Sie direkt vor dem Haus.")));
    Picture(a, map, QStringLiteral("anfahrt.jpg"));
    a.Post();
  }
  EditSingle("TableUHH", {{QStringLiteral("Text"),
                           Rtf(U("Seit über 35 Jahren ist das Autohaus Sonnental Ihr Partner für "
                                 "Verkauf, Werkstatt und Service in der Region."))}});
  EditSingle("TableUHF", {{QStringLiteral("Footer"),
                           U("Autohaus Sonnental – ein Familienbetrieb in zweiter Generation")}});
  {
    RecordSet& lay = T("TableLay");
    lay.First();
    lay.Edit();
    // Columns wide enough for the longest menu label ("Tageszulassungen") and the mail
    // address in the contact box; the style sheet derives the other sizes from these.
    Set(lay, {{QStringLiteral("MenuBreite"), 180},
              {QStringLiteral("ButtonBreite"), 170},
              {QStringLiteral("BreiteLinksAussen"), 180},
              {QStringLiteral("BreiteLinksInnen"), 170},
              {QStringLiteral("BreiteMitteAussen"), 560},
              {QStringLiteral("BreiteMitteInnen"), 540},
              {QStringLiteral("BreiteRechtsAussen"), 220},
              {QStringLiteral("BreiteRechtsInnen"), 210}});
    // With its stored size, as the logo loader keeps it: the page header writes the size.
    Picture(lay, DrawLogo(), QStringLiteral("logo.jpg"));
    lay.Post();
  }

  const DemoPicture house = DrawBuilding(QColor(110, 170, 230));
  const DemoPicture evening = DrawBuilding(QColor(240, 150, 90));
  const DemoPicture workshop = DrawWorkshop();
  Add("TableHome",
      {{QStringLiteral("Titel2"), U("Willkommen im Autohaus Sonnental")},
       {QStringLiteral("Text"),
        Rtf(U("Über 60 Fahrzeuge warten in unserer Ausstellung auf Sie: Neuwagen, "
              "geprüfte Gebrauchtwagen, Jahreswagen und Nutzfahrzeuge. Kommen Sie "
              "vorbei – der Kaffee steht bereit."))}},
      &house, QStringLiteral("haus.jpg"));
  Add("TableHome",
      {{QStringLiteral("Titel2"), U("Winter-Check für nur 29 Euro")},
       {QStringLiteral("Bl"), U("Links")},
       {QStringLiteral("Text"),
        Rtf(U("Batterie, Beleuchtung, Frostschutz und Reifen: Wir machen Ihr Auto "
              "fit für die kalte Jahreszeit. Jetzt Termin vereinbaren!"))}},
      &workshop, QStringLiteral("wintercheck.jpg"));
  Add("TableHome", {{QStringLiteral("Titel2"), U("Finanzierung ab 1,9 % effektivem Jahreszins")},
                    {QStringLiteral("Bl"), U("Rechts")},
                    {QStringLiteral("Text"),
                     Rtf(U("Mit unserer Hausbank finden wir die passende Rate für Ihr "
                           "Wunschfahrzeug – auch mit Inzahlungnahme Ihres Gebrauchten."))}});
  {
    RecordSet& w = T("TablewBHome");
    T("TableHome").First();
    w.Append();
    Picture(w, evening, QStringLiteral("haus-abend.jpg"));
    w.Post();
  }

  Vehicles(
      "TableNeu", "TablewNeu", "neu",
      {{"VW", "Golf 1.5 TSI Life", BodyStyle::kHatchback, QColor(30, 80, 160),
        "Atlantikblau Metallic", 110, 1498, -1, "", "", 32990, "5,6 l/100 km (kombiniert)",
        "127 g/km", "B",
        "Sitzheizung, Navigationssystem, Einparkhilfe vorn und hinten, LED-Scheinwerfer, "
        "Klimaautomatik, Tempomat."},
       {"Skoda", "Octavia Combi 2.0 TDI Style", BodyStyle::kEstate, QColor(90, 94, 100),
        "Graphitgrau Metallic", 110, 1968, -1, "", "", 38450, "4,6 l/100 km (kombiniert)",
        "121 g/km", "A",
        "Anhängerkupplung, elektrische Heckklappe, Rückfahrkamera, "
        "Matrix-LED, Virtual Cockpit."},
       {"Opel", "Corsa 1.2 Edition", BodyStyle::kHatchback, QColor(200, 30, 40), "Karminrot", 55,
        1199, -1, "", "", 19990, "5,4 l/100 km (kombiniert)", "122 g/km", "B",
        "Klimaanlage, Bluetooth-Freisprecheinrichtung, Spurhalteassistent, Allwetterreifen."}});
  Vehicles("TableGeb", "TablewGeb", "geb",
           {{"VW", "Passat Variant 2.0 TDI Highline", BodyStyle::kEstate, QColor(20, 20, 24),
             "Deep Black Perleffekt", 140, 1968, 86400, "03/2019", "03/2026", 21900, "", "", "",
             "Scheckheftgepflegt, Nichtraucherfahrzeug, Standheizung, Leder, AHK abnehmbar."},
            {"Ford", "Focus 1.0 EcoBoost Titanium", BodyStyle::kHatchback, QColor(235, 235, 238),
             "Frostweiß", 92, 999, 54200, "06/2020", "06/2026", 14490, "", "", "",
             "Zweite Hand, Winterräder auf Alufelgen, Parkpilot, Sync 3."},
            {"Opel", "Astra Sports Tourer 1.6 CDTI", BodyStyle::kEstate, QColor(120, 150, 180),
             "Eisblau", 100, 1598, 112300, "09/2017", "09/2025", 9990, "", "", "",
             "Neue Bremsen rundum, Zahnriemen bei 110.000 km gewechselt, Navi."},
            {"Mercedes", "C 200 T-Modell Avantgarde", BodyStyle::kSedan, QColor(160, 162, 168),
             "Iridiumsilber", 135, 1496, 68900, "11/2019", "11/2025", 27800, "", "", "",
             "Automatik, LED High Performance, Kamera, Sitzheizung, Garantie 12 Monate."},
            {"Skoda", "Fabia 1.0 MPI Ambition", BodyStyle::kHatchback, QColor(245, 180, 40),
             "Sunflower-Gelb", 55, 999, 41000, "04/2021", "04/2027", 11990, "", "", "",
             "Ideal als Zweit- oder Fahranfängerwagen, Klima, Tempomat."}});
  Vehicles("TableJahr", "TablewJahr", "jahr",
           {{"VW", "T-Roc 1.5 TSI Style", BodyStyle::kSuv, QColor(210, 90, 30), "Energetic Orange",
             110, 1498, 9800, "05/2025", "05/2028", 29900, "", "", "",
             "Werksdienstwagen aus erster Hand, Herstellergarantie bis 05/2027."},
            {"Skoda", "Karoq 1.5 TSI Drive", BodyStyle::kSuv, QColor(40, 90, 60), "Emerald-Grün",
             110, 1498, 12400, "03/2025", "03/2028", 28450, "", "", "",
             "Panoramadach, Keyless, Rückfahrkamera, Restgarantie."}});
  Vehicles(
      "TableTz", "TablewTz", "tz",
      {{"Opel", "Mokka 1.2 Turbo GS", BodyStyle::kSuv, QColor(30, 30, 34), "Mamba-Grün Schwarz", 96,
        1199, -1, "", "", 26990, "5,9 l/100 km (kombiniert)", "134 g/km", "C",
        "Tageszulassung mit 20 km, volle Herstellergarantie, 22 % unter Listenpreis."},
       {"VW", "Polo 1.0 Life", BodyStyle::kHatchback, QColor(70, 120, 190), "Reefblau", 59, 999, -1,
        "", "", 18490, "5,3 l/100 km (kombiniert)", "120 g/km", "B",
        "Tageszulassung, App-Connect, Einparkhilfe, Sitzheizung."}});
  Vehicles(
      "TableNz", "TablewNz", "nz",
      {{"VW", "Crafter Kastenwagen 2.0 TDI", BodyStyle::kVan, QColor(240, 240, 242), "Candyweiß",
        103, 1968, 45000, "02/2022", "02/2026", 34900, "8,9 l/100 km (kombiniert)", "234 g/km", "",
        "Hochdach, Laderaumboden, Trennwand mit Fenster, Anhängerkupplung 3 t."},
       {"Ford", "Transit Custom 2.0 TDCi", BodyStyle::kVan, QColor(40, 70, 140), "Blazer-Blau", 96,
        1995, 78000, "07/2020", "07/2026", 22500, "7,1 l/100 km (kombiniert)", "186 g/km", "",
        "3 Sitze, Regalsystem im Laderaum, Standheizung."}});
  Vehicles("TableUf", "TablewUf", "uf",
           {{"Opel", "Insignia Sports Tourer 2.0 CDTI", BodyStyle::kEstate, QColor(110, 20, 30),
             "Rubinrot", 125, 1956, 143000, "10/2016", "", 3900, "", "", "",
             "Frontschaden, Motor und Getriebe in Ordnung, nicht fahrbereit, Verkauf an Händler "
             "oder Export."},
            {"VW", "Up! 1.0 Move", BodyStyle::kHatchback, QColor(250, 250, 250), "Pure White", 44,
             999, 67000, "08/2018", "", 2450, "", "", "",
             "Seitenschaden hinten links, Airbags nicht ausgelöst, fahrbereit."}});

  Add("TableUH",
      {{QStringLiteral("Header"), U("Familienbetrieb seit 1987")},
       {QStringLiteral("Text"),
        Rtf(U("Was mit einer kleinen Werkstatt begann, ist heute ein Autohaus mit 24 "
              "Mitarbeiterinnen und Mitarbeitern. Geblieben ist die persönliche "
              "Beratung."))}},
      &evening, QStringLiteral("uh-1.jpg"));
  Add("TableUH",
      {{QStringLiteral("Header"), U("Meisterwerkstatt für alle Marken")},
       {QStringLiteral("Text"),
        Rtf(U("Sechs Hebebühnen, moderne Diagnosetechnik und geschulte Mechatroniker: "
              "Wir warten und reparieren Fahrzeuge aller Marken."))}},
      &workshop, QStringLiteral("uh-2.jpg"));

  struct Person {
    const char* name;
    const char* mail;
    const char* role;
    QColor shirt;
    bool long_hair;
  } team[] = {{"Thomas Berger", "t.berger@autohaus-sonnental.example", "Geschäftsführer",
               QColor(30, 50, 90), false},
              {"Sabine Krüger", "s.krueger@autohaus-sonnental.example", "Verkauf Neuwagen",
               QColor(150, 30, 60), true},
              {"Mehmet Yilmaz", "m.yilmaz@autohaus-sonnental.example", "Verkauf Gebrauchtwagen",
               QColor(40, 110, 80), false},
              {"Julia Hoffmann", "j.hoffmann@autohaus-sonnental.example", "Serviceannahme",
               QColor(200, 120, 30), true}};
  int i = 0;
  for (const Person& p : team) {
    const DemoPicture photo = DrawPerson(p.shirt, QColor(200, 210, 225), p.long_hair);
    Add("TableTeam",
        {{QStringLiteral("Name"), U(p.name)},
         {QStringLiteral("Mail"), U(p.mail)},
         {QStringLiteral("Text"), Rtf(U(p.role))}},
        &photo, QStringLiteral("team-%1.jpg").arg(++i));
  }

  Add("TableSerL",
      {{QStringLiteral("Titel"), U("Inspektion nach Herstellervorgaben")},
       {QStringLiteral("Text"),
        Rtf(U("Wir warten Ihr Fahrzeug nach Herstellervorgaben – die Garantie "
              "bleibt erhalten."))}},
      &workshop, QStringLiteral("service-1.jpg"));
  Add("TableSerL", {{QStringLiteral("Titel"), U("HU und AU im Haus")},
                    {QStringLiteral("Text"),
                     Rtf(U("Jeden Dienstag und Donnerstag prüft ein Sachverständiger direkt bei "
                           "uns."))}});
  Add("TableSerL",
      {{QStringLiteral("Titel"), U("Reifenservice und Einlagerung")},
       {QStringLiteral("Text"), Rtf(U("Räderwechsel, Wuchten und Einlagerung Ihrer Sommer- oder "
                                      "Winterreifen."))}});
  for (const char* line :
       {"Hol- und Bringservice im Umkreis von 20 km", "Ersatzwagen ab 19 Euro am Tag",
        "Unfallinstandsetzung mit Abrechnung "
        "direkt über Ihre Versicherung"})
    Add("TableSerR", {{QStringLiteral("Text"), U(line)}});

  Add("TableG", {{QStringLiteral("Titel"), U("12 Monate Gebrauchtwagengarantie")},
                 {QStringLiteral("Text"),
                  Rtf(U("Auf alle Gebrauchtwagen unter 8 Jahren geben wir 12 Monate Garantie "
                        "auf Motor, Getriebe und Elektrik."))}});
  Add("TableG", {{QStringLiteral("Titel"), U("Mobilitätsgarantie")},
                 {QStringLiteral("Text"),
                  Rtf(U("Nach jeder Inspektion bei uns sind Sie ein Jahr lang europaweit gegen "
                        "Pannen abgesichert."))}});

  Add("TableLink", {{QStringLiteral("URL"), U("https://www.example.org/verkehrsinfo")},
                    {QStringLiteral("Titel"), U("Verkehrsinformationen der Region")},
                    {QStringLiteral("Text"), Rtf(U("Aktuelle Baustellen und Staus."))}});
  Add("TableLink",
      {{QStringLiteral("URL"), U("https://www.example.org/kfz-steuer")},
       {QStringLiteral("Titel"), U("Kfz-Steuer-Rechner")},
       {QStringLiteral("fett"), true},
       {QStringLiteral("Text"), Rtf(U("Berechnen Sie die Steuer Ihres Wunschautos."))}});
  Add("TableLink", {{QStringLiteral("URL"), U("https://www.example.org/sonnental")},
                    {QStringLiteral("Titel"), U("Stadt Sonnental")},
                    {QStringLiteral("Text"), Rtf(U("Zulassungsstelle und Öffnungszeiten."))}});

  Add("TableTop1",
      {{QStringLiteral("Titel"), U("Winter-Check-Aktion")},
       {QStringLiteral("Fett"), true},
       {QStringLiteral("Text"),
        Rtf(U("Bis Ende Februar prüfen wir 25 Punkte an Ihrem Fahrzeug für nur 29 "
              "Euro. Die Preisliste unserer Serviceleistungen finden Sie unten zum "
              "Herunterladen."))},
       {QStringLiteral("Footer"), U("Angebot gültig bis 28.02.")}},
      &workshop, QStringLiteral("aktion.jpg"));
  {
    RecordSet& d = T("TablewDTop1");
    d.Append();
    d.SetBytes(QStringLiteral("Datei"), PriceListPdf());
    d.SetValue(QStringLiteral("Datei-Pfad"), QStringLiteral("C:\\Dokumente\\preisliste.pdf"));
    d.SetValue(QStringLiteral("Text"), U("Preisliste Service (PDF)"));
    d.Post();
    RecordSet& w = T("TablewBTop1");
    w.Append();
    Picture(w, DrawCar(BodyStyle::kConvertible, QColor(200, 30, 40), 1, {640, 427}),
            QStringLiteral("aktion-2.jpg"));
    w.Post();
  }

  Add("TableBG1", {{QStringLiteral("Titel"), U("Unsere Ausstellung")},
                   {QStringLiteral("Text"), Rtf(U("Ein Rundgang durch unser Autohaus."))}});
  {
    const std::pair<BodyStyle, QColor> gallery[] = {{BodyStyle::kSedan, QColor(20, 60, 120)},
                                                    {BodyStyle::kSuv, QColor(150, 150, 155)},
                                                    {BodyStyle::kConvertible, QColor(220, 180, 30)},
                                                    {BodyStyle::kVan, QColor(235, 235, 235)}};
    // Side view and front view by turns, beginning with the side view of galerie-1.jpg.
    int number = 0;
    for (const auto& [style, paint] : gallery) {
      const int view = number % 2;
      ++number;
      RecordSet& w = T("TablewBBG1");
      w.Append();
      Picture(w, DrawCar(style, paint, view, {640, 427}),
              QStringLiteral("galerie-%1.jpg").arg(number));
      w.Post();
    }
  }

  const DemoPicture small_car = DrawCar(BodyStyle::kSuv, QColor(210, 90, 30), 0, {300, 200});
  Add("TableTeaserLinks",
      {{QStringLiteral("Header1"), U("Jahreswagen")},
       {QStringLiteral("Header2"), U("mit Restgarantie")},
       {QStringLiteral("Ziel"), 18},
       {QStringLiteral("Text"), Rtf(U("Fast neu, viel günstiger."))}},
      &small_car, QStringLiteral("box-jahr.jpg"));
  Add("TableTeaserLinks", {{QStringLiteral("Header1"), U("Öffnungszeiten")},
                           {QStringLiteral("Header2"), U("Mo–Fr 8–18:30, Sa 9–14")},
                           {QStringLiteral("Text"), Rtf(U("Werkstatt ab 7:00 Uhr."))}});
  Add("TableTeaserRechts",
      {{QStringLiteral("Header1"), U("Winter-Check")},
       {QStringLiteral("Header2"), U("nur 29 Euro")},
       {QStringLiteral("Ziel"), 6},
       {QStringLiteral("Text"), Rtf(U("25 Punkte für Ihre Sicherheit."))}},
      &workshop, QStringLiteral("box-winter.jpg"));
  Add("TableTeaserRechts", {{QStringLiteral("Header1"), U("Probefahrt")},
                            {QStringLiteral("Header2"), U("jetzt vereinbaren")},
                            {QStringLiteral("Ziel"), 23},
                            {QStringLiteral("Text"), Rtf(U("Wir halten Ihr Wunschauto bereit."))}});

  for (const char* s : {"Anfrage zu einem Fahrzeug", "Werkstatttermin", "Probefahrt",
                        "Inzahlungnahme meines Fahrzeugs"})
    Add("TableBetreff", {{QStringLiteral("Text"), U(s)}});
  for (const char* s : {"Inspektion", "Reifenwechsel", "HU/AU", "Klimaservice"})
    Add("TableTermin", {{QStringLiteral("Text"), U(s)}});
  for (const char* s : {"Autohaus Sonnental", "Gebrauchtwagen Sonnental", "Neuwagen", "Jahreswagen",
                        "Werkstatt", "Inspektion", "Reifenservice"})
    Add("TableKey", {{QStringLiteral("Text"), U(s)}});

  // The protected page for partner businesses, with two logins of the sample. As every
  // password the program keeps, they are stored as bcrypt hashes only; the passwords are
  // kDemoLogins.
  Add("TableTopsec1",
      {{QStringLiteral("Titel"), U("Händlerbereich")},
       {QStringLiteral("Text"),
        Rtf(U("Willkommen im Bereich für unsere Partnerbetriebe. Hier finden Sie die "
              "aktuellen Händlerkonditionen und die Ansprechpartner für Großkunden."))}});
  for (const DemoLogin& login : kDemoLogins)
    Add("TableTopSec1Key", {{QStringLiteral("Login"), U(login.login)},
                            {QStringLiteral("Passwort"), generator::BcryptHash(U(login.password))},
                            {QStringLiteral("Info"), U(login.info)}});

  // Every group the sample fills is published.
  for (int nr : {18, 19, 35, 20, 2, 21, 34, 43, 22}) Menu(nr, true);
  Menu(6, true, U("Winter-Check"));
  Menu(51, true);
  data_.PostPendingEditsResult();
}

}  // namespace

void FillDemoContent(SiteDataModule& data) { Filler(data).Run(); }

namespace {

// Builds the whole sample into dir, which holds at most a copy of the settings file.
void BuildDemoDealership(const QString& dir, base::IniFile& settings,
                         base::Interaction& interaction) {
  store::CreateTemplateTableSet(dir);
  settings.WriteInteger(QStringLiteral("Allgemein"), QStringLiteral("Version"),
                        store::kSchemaVersion);
  store::CreateFirstBranch(settings, dir, kDemoBranchIdentifier, kDemoBranchName, interaction);
  settings.WriteString(QStringLiteral("Allgemein"), QStringLiteral("Letzte Filiale"),
                       QStringLiteral("1"));
  settings.WriteString(QStringLiteral("Allgemein"), QStringLiteral("url1"),
                       QStringLiteral("www.autohaus-sonnental.example"));
  settings.WriteString(QStringLiteral("Allgemein"), QStringLiteral("Kopfname1"),
                       QStringLiteral("Autohaus Sonnental"));
  SiteDataModule::Options options;
  options.program_directory = dir;
  options.interaction = &interaction;
  SiteDataModule data(settings, options);
  FillDemoContent(data);
  data.CloseAllTables();
}

}  // namespace

void CreateDemoDealership(const QString& program_directory, base::Interaction& interaction) {
  const QString dir = base::WithTrailingSeparator(program_directory);
  const QString settings_path = dir + QStringLiteral("Qel.dat");
  if (!store::NeedsFirstBranch(base::IniFile(settings_path)))
    throw Error(QStringLiteral("Das Datenverzeichnis %1 enthält bereits Filialen. Die Musterdaten "
                               "werden nur in ein neues Datenverzeichnis geschrieben.")
                    .arg(QDir::toNativeSeparators(dir)));
  // The sample is built whole in a staging folder and moved in afterwards, the settings file
  // (which registers the branch) last: a run killed half-way leaves no branch registered, and
  // the next run builds the sample again and replaces what an earlier one had moved in.
  const QString staging = dir + QStringLiteral("temp/muster/");
  if (!QDir(staging).removeRecursively() || !QDir().mkpath(staging))
    throw Error(QStringLiteral("Der Ordner %1 kann nicht angelegt werden.")
                    .arg(QDir::toNativeSeparators(staging)));
  // Settings the directory already has stay: the sample's entries go on top of a copy.
  if (QFileInfo::exists(settings_path) &&
      !QFile::copy(settings_path, staging + QStringLiteral("Qel.dat")))
    throw Error(QStringLiteral("Die Datei %1 kann nicht gelesen werden.")
                    .arg(QDir::toNativeSeparators(settings_path)));
  {
    base::IniFile settings(staging + QStringLiteral("Qel.dat"));
    BuildDemoDealership(staging, settings, interaction);
  }
  const QStringList entries =
      QDir(staging).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  auto move_in = [&](const QString& name) {
    const QString target = dir + name;
    const QFileInfo existing(target);
    // Only what an earlier, cut-off run of the sample moved in stands here: no branch is
    // registered yet.
    if (existing.isDir() && !existing.isSymLink())
      QDir(target).removeRecursively();
    else if (existing.exists() || existing.isSymLink())
      QFile::remove(target);
    if (!QFile::rename(staging + name, target))
      throw Error(QStringLiteral("Die Musterdaten konnten nicht nach %1 verschoben werden. Bitte "
                                 "rufen Sie den Befehl erneut auf.")
                      .arg(QDir::toNativeSeparators(target)));
  };
  for (const QString& name : entries)
    if (name != QStringLiteral("Qel.dat") && name != QStringLiteral("temp")) move_in(name);
  move_in(QStringLiteral("Qel.dat"));
  QDir(staging).removeRecursively();
}

}  // namespace karvista::sample
