#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "base/ini_file.h"
#include "base/interaction.h"
#include "base/paths.h"
#include "documents/equipment.h"
#include "documents/expose_rules.h"
#include "documents/expose_sheet.h"
#include "richtext/text_document_bridge.h"
#include "sample/demo_site.h"
#include "store/site_data_module.h"
#include "support/temp_dir.h"

namespace karvista::documents {
namespace {

TEST(ExposeRulesTest, PricesPowerAndAddress) {
  const struct {
    QString in, out;
  } prices[] = {{"19990", "19.990,- €"},
                {"990", "990,- €"},
                {"1250000", "1.250.000,- €"},
                {"", ""},
                {"  ", ""},
                {"-500", ""},
                {"1000", "1.000,- €"},
                {"VB", "VB,- €"}};
  for (const auto& c : prices) EXPECT_EQ(ExposePriceText(c.in), c.out) << c.in.toStdString();
  const struct {
    QString in, out;
  } powers[] = {{"85", "85 kW (116 PS)"}, {"110", "110 kW (150 PS)"}, {"", ""}, {"85,5", "85,5"}};
  for (const auto& c : powers) EXPECT_EQ(ExposePowerText(c.in), c.out) << c.in.toStdString();

  DealerValues d;
  d.site_url = QStringLiteral("https://www.autohaus.example/");
  EXPECT_EQ(d.UrlLine(), QStringLiteral("URL: www.autohaus.example/"));
  d.site_url.clear();
  EXPECT_EQ(d.UrlLine(), QString());
}

TEST(ExposeRulesTest, InspectionLinesByGroup) {
  VehicleValues v;
  v.au = QStringLiteral("05/2026");  // no HU
  v.co2 = QStringLiteral("127 g/km");
  v.verbrauch = QStringLiteral("5,6 l");
  auto labels = [&](ExposeGroup g) {
    QStringList out;
    for (const ExposeLine& l : InspectionLines(g, v)) out << l.label;
    return out.join(QLatin1Char(' '));
  };
  EXPECT_EQ(labels(ExposeGroup::kGeb), QStringLiteral("AU:"));
  EXPECT_EQ(labels(ExposeGroup::kUf), QStringLiteral("AU:"));
  EXPECT_EQ(labels(ExposeGroup::kNeu), QStringLiteral("CO2: Verbrauch:"));
  EXPECT_EQ(labels(ExposeGroup::kTz), QStringLiteral("CO2: Verbrauch:"));
  EXPECT_EQ(labels(ExposeGroup::kNz), QStringLiteral("CO2: Verbrauch: AU:"));
  EXPECT_EQ(labels(ExposeGroup::kJahr), QString());
}

TEST(ExposeRulesTest, PriceSlotsAndControlRules) {
  VehicleValues v;
  v.preis[0] = QStringLiteral("1000");
  v.preis[1] = QStringLiteral("");
  v.preis[2] = QStringLiteral("900");
  const struct {
    bool large, landscape, p1, p2, p3;
    std::vector<int> slots;
  } cases[] = {
      {false, false, false, false, true, {2, -1, -1}},  // only price 3: the leftmost slot
      {false, false, true, true, true, {0, 2, -1}},     // the empty price 2 is skipped
      {true, false, false, true, true, {0, -1, -1}},    // large: price 1 alone
      {true, true, false, false, true, {2, -1, -1}},    // landscape knows no large price
  };
  for (const auto& c : cases) {
    ExposeOptions o;
    o.large_price = c.large;
    o.landscape = c.landscape;
    o.prices[0] = c.p1;
    o.prices[1] = c.p2;
    o.prices[2] = c.p3;
    ApplyExposeRules(o);
    EXPECT_EQ(PriceSlots(o, v), c.slots);
  }
  ExposeOptions o;
  o.large_price = true;
  o.landscape = true;
  EXPECT_FALSE(ApplyExposeRules(o).large_price_enabled);
  EXPECT_FALSE(o.large_price);
  o.landscape = false;
  o.large_price = true;
  const ExposeControlState state = ApplyExposeRules(o);
  EXPECT_TRUE(state.large_price_enabled);
  EXPECT_FALSE(state.price_boxes_enabled);
  EXPECT_TRUE(o.prices[0] && !o.prices[1] && !o.prices[2]);

  FreeExposeOptions f;
  f.landscape = true;
  EXPECT_FALSE(ApplyFreeExposeRules(f));
  EXPECT_FALSE(f.photo);
}

TEST(ExposeRulesTest, PriceBoxesAlwaysHaveACaption) {
  const struct {
    QString caption;
    int price;
    QString box;
  } cases[] = {
      {"Barpreis", 0, "Barpreis"}, {"", 0, "Preis 1"},          {"  ", 1, "Preis 2"},
      {"", 2, "Preis 3"},          {" Leasing ", 2, "Leasing"},
  };
  for (const auto& c : cases) EXPECT_EQ(PriceBoxCaption(c.caption, c.price), c.box);
}

TEST(ExposeRulesTest, OptionsLiveInTheSettingsFile) {
  testing::TempDir dir;
  base::IniFile ini(dir.File(QStringLiteral("Qel.dat")));
  ExposeOptions defaults = ReadExposeOptions(ini);
  EXPECT_TRUE(defaults.logo && defaults.photo && defaults.large_price && !defaults.landscape);
  ExposeOptions o;
  o.logo = false;
  o.large_price = false;
  o.landscape = true;
  o.prices[1] = false;
  WriteExposeOptions(ini, o);
  FreeExposeOptions f;
  f.photo = false;
  WriteFreeExposeOptions(ini, f);
  base::IniFile again(dir.File(QStringLiteral("Qel.dat")));
  EXPECT_EQ(again.ReadInteger("Expose", "Logo", -1), 1);
  EXPECT_EQ(again.ReadInteger("Expose", "GPreis", -1), 1);
  EXPECT_EQ(again.ReadInteger("Expose", "Format", -1), 1);
  EXPECT_FALSE(again.ReadBool("Expose", "Preis2", true));
  EXPECT_EQ(again.ReadInteger("TopExpose", "Foto", -1), 1);
  const ExposeOptions read = ReadExposeOptions(again);
  EXPECT_TRUE(!read.logo && read.photo && !read.large_price && read.landscape && !read.prices[1]);
}

TEST(EquipmentTest, AssistantKeepsTheDealersText) {
  EXPECT_EQ(EquipmentCaptions().size(), 66);
  EXPECT_EQ(EquipmentText({"Tempomat", "ABS", "Diesel"}), QStringLiteral("ABS, Diesel, Tempomat"));
  const struct {
    QString before;
    QStringList found;  // ticked when the assistant opens
    QStringList now;    // ticked at "OK"
    QString after;      // empty: the text is left alone
  } cases[] = {
      {"", {}, {"Klimaanlage", "ABS"}, "ABS, Klimaanlage"},
      {"Klimaanlage, Radio/CD", {"Klimaanlage", "Radio/CD"}, {"Klimaanlage", "Radio/CD"}, ""},
      {"Top gepflegt, ABS", {"ABS"}, {"ABS", "Tempomat"}, "Top gepflegt, ABS, Tempomat"},
      {"ABS, Radio/CD, Tempomat",
       {"ABS", "Radio/CD", "Tempomat"},
       {"ABS", "Tempomat"},
       "ABS, Tempomat"},
      {"Radio/CD, Standheizung", {"Radio/CD"}, {}, "Standheizung"},
      {"Navi, nachgerüstet, 1. Hand", {"1. Hand", "Navi, nachgerüstet"}, {"1. Hand"}, "1. Hand"},
      {"Wunderschön,\n", {}, {"Diesel"}, "Wunderschön, Diesel"},
      {"Sehr gepflegt.", {}, {"Diesel", "ABS"}, "Sehr gepflegt. ABS, Diesel"},
      {"Scheckheft! ", {}, {"ABS"}, "Scheckheft! ABS"},
      {"Nur 2 Vorbesitzer?\n\n", {}, {"ABS"}, "Nur 2 Vorbesitzer? ABS"},
      {"Extras:", {}, {"ABS"}, "Extras: ABS"},
      {"ABS, 1. Hand", {"ABS", "1. Hand"}, {"ABS", "1. Hand", "Diesel"}, "ABS, 1. Hand, Diesel"},
      {"Sitzheizung, Tempomat.", {"Sitzheizung", "Tempomat"}, {"Sitzheizung"}, "Sitzheizung."},
      {"Tempomat.", {"Tempomat"}, {"Tempomat", "ABS"}, "Tempomat. ABS"},
      {"Tempomat.\nGepflegt", {"Tempomat"}, {}, "\nGepflegt"},
      {"Tempomatik, ABS.", {"ABS"}, {"ABS"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before.toStdString());
    EXPECT_EQ(EquipmentInText(c.before), c.found);
    QTextDocument doc;
    doc.setPlainText(c.before);
    const bool changed = ApplyEquipment(doc, c.found, c.now);
    EXPECT_EQ(changed, !c.after.isEmpty());
    EXPECT_EQ(doc.toPlainText(), c.after.isEmpty() ? c.before : c.after);
  }
}

TEST(EquipmentTest, FormattingOfTheOwnTextStays) {
  QTextDocument doc;
  richtext::LoadStoredText(QStringLiteral("{\\rtf1\\ansi {\\b Sehr gepflegt}, ABS\\par}"), &doc);
  ASSERT_TRUE(ApplyEquipment(doc, {"ABS"}, {"Tempomat"}));
  EXPECT_EQ(doc.toPlainText().trimmed(), QStringLiteral("Sehr gepflegt, Tempomat"));
  QTextCursor c(&doc);
  c.setPosition(2);
  EXPECT_TRUE(c.charFormat().fontWeight() >= QFont::Bold);
}

TEST(ExposeSheetTest, PicturesAreScaledIntoTheBand) {
  QImage wide(1000, 800, QImage::Format_RGB32);
  wide.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  wide.save(&buffer, "PNG");
  EXPECT_EQ(FreePagePicture(png).size(), QSize(625, 500));
  EXPECT_EQ(FitToWidth(QSizeF(1920, 200), 718), QSizeF(718, 200 * 718.0 / 1920));
  EXPECT_EQ(FitToWidth(QSizeF(300, 100), 718), QSizeF(300, 100));
  EXPECT_EQ(ExposePhoto(png).size(), QSize(400, 320));
  EXPECT_TRUE(ExposePhoto(QByteArray("kein Bild")).isNull());

  // A photo is printed when the record holds one, whatever its path says.
  VehicleValues v;
  v.picture = png;
  DealerValues d;
  QImage logo(1920, 200, QImage::Format_RGB32);
  logo.fill(Qt::blue);
  QByteArray logo_png;
  QBuffer logo_buffer(&logo_png);
  logo_buffer.open(QIODevice::WriteOnly);
  logo.save(&logo_buffer, "PNG");
  d.logo = logo_png;
  ExposeOptions o;
  auto sheet = BuildVehicleSheet(ExposeGroup::kGeb, v, d, o);
  sheet->Layout();
  ASSERT_NE(sheet->FindElement("Foto"), nullptr);
  EXPECT_LE(sheet->FindElement("Foto")->rect.right(), sheet->printable_width());
  ASSERT_NE(sheet->FindElement("Logo"), nullptr);
  EXPECT_DOUBLE_EQ(sheet->FindElement("Logo")->rect.right(), sheet->printable_width());
  EXPECT_DOUBLE_EQ(sheet->Find("Kopf")->height, 108);  // the scaled logo is 75 high
  EXPECT_EQ(sheet->page_count(), 1);
  o.photo = false;
  o.logo = false;
  sheet = BuildVehicleSheet(ExposeGroup::kGeb, v, d, o);
  EXPECT_EQ(sheet->FindElement("Foto"), nullptr);
  EXPECT_EQ(sheet->FindElement("Logo"), nullptr);
  EXPECT_DOUBLE_EQ(sheet->Find("Daten")->height, 170);
}

// A text longer than what is left of a page goes on at the top of the next one, cut between
// two lines; bands without such a text move whole.
TEST(BandSheetTest, LongTextIsCutBetweenLinesOntoTheNextPages) {
  Sheet sheet(QStringLiteral("Test"), true);
  sheet.AddBand(QStringLiteral("Oben"), 300);
  SheetBand& band = sheet.AddBand(QStringLiteral("Text"), 20);
  SheetElement e;
  e.kind = SheetElement::Kind::kRichText;
  e.name = QStringLiteral("Text");
  e.rect = QRectF(0, 10, 600, 10);
  e.grows = true;
  e.rich = std::make_shared<QTextDocument>();
  e.rich->setDefaultFont(SheetFont(16, true));
  QStringList lines;
  for (int i = 1; i <= 90; ++i) lines << QStringLiteral("Zeile %1 mit etwas Text").arg(i);
  e.rich->setPlainText(lines.join('\n'));
  const SheetElement& text = band.Add(std::move(e));
  sheet.AddBand(QStringLiteral("Unten"), 200);
  ASSERT_GE(sheet.page_count(), 3);

  qreal covered = 0;
  for (const Sheet::Placed& p : sheet.placed()) {
    EXPECT_LE(p.top + p.height, sheet.printable_height() + 0.01) << p.band->name.toStdString();
    if (p.band->name != QStringLiteral("Text")) {
      EXPECT_DOUBLE_EQ(p.height, p.band->height);
      continue;
    }
    EXPECT_DOUBLE_EQ(p.offset, covered);
    covered += p.height;
  }
  EXPECT_DOUBLE_EQ(covered, band.height);
  for (QTextBlock b = text.rich->begin(); b.isValid(); b = b.next()) {
    for (int i = 0; i < b.layout()->lineCount(); ++i) {
      const qreal top = text.rect.top() + b.layout()->position().y() + b.layout()->lineAt(i).y();
      const qreal bottom = top + b.layout()->lineAt(i).height();
      int pieces = 0;
      for (const Sheet::Placed& p : sheet.placed())
        if (p.band == &band && p.offset < bottom - 0.01 && p.offset + p.height > top + 0.01)
          ++pieces;
      EXPECT_EQ(pieces, 1) << b.text().toStdString();
    }
  }
  const QImage last = RenderSheetPage(sheet, sheet.page_count() - 1, 24);
  EXPECT_FALSE(last.isNull());
}

// The dealer's name and the logo side by side: whatever their widths, no text is drawn over
// the logo (its pixels stay the logo's colour) and the name keeps a readable size.
TEST(ExposeSheetTest, DealerNameNeverRunsUnderTheLogo) {
  const struct {
    QString n1l, n1r;
    QSize logo;
    bool landscape;
  } cases[] = {
      {"Autohaus", "Sonnental GmbH", {400, 120}, false},
      {"Autohaus", "Sonnental GmbH", {1920, 200}, false},
      {"Autohaus Sonnental",
       "Gebrauchtwagen- und Nutzfahrzeugzentrum GmbH & Co. KG",
       {600, 90},
       false},
      {"Kfz", "Meier", {1920, 400}, false},
      {"Autohaus", "Sonnental GmbH", {1920, 200}, true},
      {"Autohaus", "Sonnental GmbH", {100, 100}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(
        (c.n1r + QStringLiteral(" %1x%2").arg(c.logo.width()).arg(c.logo.height())).toStdString());
    QImage logo(c.logo, QImage::Format_RGB32);
    logo.fill(QColor(0, 0, 255));
    DealerValues d;
    d.n1l = c.n1l;
    d.n1r = c.n1r;
    QBuffer buffer(&d.logo);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    ExposeOptions o;
    o.landscape = c.landscape;
    auto sheet = BuildVehicleSheet(ExposeGroup::kGeb, VehicleValues(), d, o);
    sheet->Layout();
    const SheetElement* image = sheet->FindElement("Logo");
    const SheetElement* name = sheet->FindElement("Firma");
    ASSERT_TRUE(image && name);
    const QRectF drawn = QFontMetricsF(name->font, MeasureDevice())
                             .boundingRect(name->rect, name->flags, name->text);
    EXPECT_LE(drawn.right(), image->rect.left());
    EXPECT_GE(name->font.pixelSize(), 24);
    EXPECT_NEAR(image->rect.width() / image->rect.height(), qreal(c.logo.width()) / c.logo.height(),
                0.01);
    EXPECT_DOUBLE_EQ(image->rect.right(), sheet->printable_width());

    const QImage page = RenderSheetPage(*sheet, 0, 96);
    const QPointF origin(Sheet::kMarginMm * 96 / 25.4, Sheet::kMarginMm * 96 / 25.4);
    const QRect inside = image->rect.translated(origin).toAlignedRect().adjusted(2, 2, -2, -2);
    int foreign = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
      for (int x = inside.left(); x <= inside.right(); ++x)
        if (qBlue(page.pixel(x, y)) < 200 || qRed(page.pixel(x, y)) > 60) ++foreign;
    EXPECT_EQ(foreign, 0);
  }
}

// The sample dealership's sheets, written as PDF files and read back with pdftotext.
class SampleSheetTest : public ::testing::Test {
 protected:
  SampleSheetTest() {
    base::ScriptedInteraction setup;
    sample::CreateDemoDealership(dir_.path(), setup);
    base::SetProgramDirectory(dir_.path());
    ini_ = std::make_unique<base::IniFile>(dir_.File(QStringLiteral("Qel.dat")));
    store::SiteDataModule::Options options;
    options.interaction = &interaction_;
    data_ = std::make_unique<store::SiteDataModule>(*ini_, options);
    dealer_ = ReadDealerValues(*data_);
  }

  VehicleValues Vehicle(const QString& table, int record) {
    store::RecordSet& t = data_->Table(table);
    t.SetRecNo(record);
    return ReadVehicleValues(t);
  }

  // The text of the sheet's PDF, after checking that it is one A4 page with its fonts in it.
  QString PdfText(Sheet& sheet, bool landscape, int pages = 1) {
    const QString file = dir_.File(QStringLiteral("expose.pdf"));
    WriteSheetPdf(sheet, file);
    EXPECT_TRUE(
        Run("pdfinfo", {file}).contains(landscape ? "842 x 595 pts (A4)" : "595 x 842 pts (A4)"));
    EXPECT_TRUE(Run("pdfinfo", {file})
                    .contains(QRegularExpression(QStringLiteral("Pages: +%1\n").arg(pages))));
    const QStringList fonts = Run("pdffonts", {file}).split('\n').mid(2);
    for (const QString& line : fonts) {
      if (!line.trimmed().isEmpty()) {
        EXPECT_TRUE(line.contains(QStringLiteral(" yes "))) << line.toStdString();
      }
    }
    return Run("pdftotext", {"-layout", file, "-"});
  }

  static QString Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
  }

  testing::TempDir dir_;
  base::ScriptedInteraction interaction_;
  std::unique_ptr<base::IniFile> ini_;
  std::unique_ptr<store::SiteDataModule> data_;
  DealerValues dealer_;
};

void ExpectAll(const QString& text, const QStringList& parts) {
  for (const QString& part : parts) {
    EXPECT_TRUE(text.contains(part)) << "missing: " << part.toStdString() << "\nin:\n"
                                     << text.toStdString();
  }
}

void ExpectNone(const QString& text, const QStringList& parts) {
  for (const QString& part : parts) {
    EXPECT_FALSE(text.contains(part)) << "unexpected: " << part.toStdString();
  }
}

TEST_F(SampleSheetTest, UsedCarPortrait) {
  VehicleValues v = Vehicle("geb", 1);
  v.preis[1] = QStringLiteral("1250000");
  v.preis_bez[1] = QStringLiteral("Finanzierung");
  v.preis[2] = QString();  // empty: neither price nor caption
  v.preis_bez[2] = QStringLiteral("Leasingrate");
  ExposeOptions o;
  o.large_price = false;
  auto sheet = BuildVehicleSheet(ExposeGroup::kGeb, v, dealer_, o);
  EXPECT_EQ(sheet->title(), QStringLiteral("Karvista Expose"));
  const QString text = PdfText(*sheet, false);
  ExpectAll(text, {"Autohaus Sonnental GmbH",
                   v.hersteller + " " + v.bezeichnung,
                   "Kilometer",
                   v.km + " km",
                   "Erstzulassung",
                   "kW (PS)",
                   "Hubraum",
                   "Farbe",
                   "HU:",
                   "AU:",
                   "Ausstattung:",
                   "21.900,- €",
                   "1.250.000,- €",
                   "Finanzierung",
                   "Barpreis",
                   "Lindenallee 42 - 34567 Sonnental",
                   " * ",
                   "eMail: info@",
                   "URL: www.",
                   "Kraftstoffverbrauch"});
  ExpectNone(text, {"Leasingrate", "1250.000", "CO2:"});
  EXPECT_NE(sheet->FindElement("Foto"), nullptr);
}

TEST_F(SampleSheetTest, NewCarLandscapeWithLargePriceRefused) {
  const VehicleValues v = Vehicle("neu", 1);
  ExposeOptions o;  // large price asked for, landscape forbids it
  o.landscape = true;
  auto sheet = BuildVehicleSheet(ExposeGroup::kNeu, v, dealer_, o);
  const QString text = PdfText(*sheet, true, 1);
  ExpectAll(text, {"VW Golf 1.5 TSI Life", "110 kW (150 PS)", "CO2:", "127 g/km",
                   "Verbrauch:", "32.990,- €", "Ausstattung:", "Klimaautomatik"});
  ExpectNone(text, {"Kilometer", "Erstzulassung", "HU:"});
  EXPECT_EQ(sheet->FindElement("Foto"), nullptr);
  EXPECT_EQ(sheet->FindElement("Preis1")->font.pixelSize(), 32);
}

// The landscape sheet is short of height: the spare room of the data band, then the logo
// and (portrait) the photo give way so that a longer description still fits one page; a
// description too long for that goes on to a second page with every band at its size.
TEST_F(SampleSheetTest, LongerDescriptionsStayOnOnePageWhileTheyCan) {
  QByteArray picture;
  QImage photo(800, 600, QImage::Format_RGB32);
  photo.fill(Qt::darkGreen);
  QBuffer buffer(&picture);
  buffer.open(QIODevice::WriteOnly);
  photo.save(&buffer, "PNG");
  const struct {
    bool landscape;
    int extra_lines;
    int pages;
    bool logo_smaller, photo_smaller;
  } cases[] = {
      {true, 0, 1, false, false},  {true, 1, 1, true, false},    {true, 20, 2, false, false},
      {true, 60, 3, false, false}, {false, 0, 1, false, false},  {false, 8, 1, false, false},
      {false, 14, 1, true, true},  {false, 30, 2, false, false},
  };
  QSizeF logo_at_rest, photo_at_rest;  // of the case without extra lines
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.landscape << " +" << c.extra_lines);
    VehicleValues v = Vehicle("neu", 1);
    QString text = QStringLiteral("Klimaautomatik, Tempomat");
    for (int i = 1; i <= c.extra_lines; ++i) text += QStringLiteral("\nZeile %1").arg(i);
    if (c.extra_lines > 0) text += QStringLiteral("\nLetzte Zeile der Beschreibung");
    v.beschreibung = text;
    v.picture = picture;
    ExposeOptions o;
    o.large_price = false;
    o.landscape = c.landscape;
    auto sheet = BuildVehicleSheet(ExposeGroup::kNeu, v, dealer_, o);
    const QString pdf = PdfText(*sheet, c.landscape, c.pages);
    ExpectAll(pdf, {"VW Golf 1.5 TSI Life", "32.990,- €", "Kraftstoffverbrauch", "eMail: info@"});
    if (c.extra_lines > 0) {
      ExpectAll(pdf,
                {"Letzte Zeile der Beschreibung", QStringLiteral("Zeile %1\n").arg(c.extra_lines)});
    }
    const SheetElement* logo = sheet->FindElement("Logo");
    ASSERT_NE(logo, nullptr);
    if (c.extra_lines == 0) logo_at_rest = logo->rect.size();
    EXPECT_EQ(logo->rect.height() < logo_at_rest.height(), c.logo_smaller);
    EXPECT_DOUBLE_EQ(logo->rect.right(), sheet->printable_width());
    EXPECT_NEAR(logo->rect.width() / logo->rect.height(), 400.0 / 120, 0.01);
    if (!c.landscape) {
      const SheetElement* foto = sheet->FindElement("Foto");
      ASSERT_NE(foto, nullptr);
      if (c.extra_lines == 0) photo_at_rest = foto->rect.size();
      EXPECT_EQ(foto->rect.height() < photo_at_rest.height(), c.photo_smaller);
      EXPECT_NEAR(foto->rect.width() / foto->rect.height(), 800.0 / 600, 0.01);
    }
  }
}

TEST_F(SampleSheetTest, FreePagesPortraitAndLandscape) {
  store::RecordSet& top = data_->Table("top1");
  top.First();
  const FreePageValues page = ReadFreePageValues(top);
  ASSERT_FALSE(page.titel.isEmpty());
  for (bool landscape : {false, true}) {
    FreeExposeOptions o;
    o.landscape = landscape;
    auto sheet = BuildFreePageSheet(page, dealer_, o);
    const QString text = PdfText(*sheet, landscape);
    ExpectAll(text, {"Autohaus Sonnental GmbH", page.titel.left(20), "eMail: info@"});
    ExpectNone(text, {"Ausstattung:", "Kraftstoffverbrauch"});
    if (landscape) {
      EXPECT_EQ(sheet->FindElement("Bild"), nullptr);
    }
  }
}

// A rendered page against the checked-in picture: a change of layout shows as a difference,
// font rasterising between machines stays within the tolerance.
TEST_F(SampleSheetTest, RenderedPageMatchesTheReference) {
  ExposeOptions o;
  auto sheet = BuildVehicleSheet(ExposeGroup::kGeb, Vehicle("geb", 1), dealer_, o);
  const QImage page = RenderSheetPage(*sheet, 0, 48).convertToFormat(QImage::Format_Grayscale8);
  const QString reference_file = QStringLiteral(TEST_DATA_DIR "/documents/expose_geb_48dpi.png");
  if (qEnvironmentVariableIsSet("KARVISTA_UPDATE_REFERENCE")) page.save(reference_file);
  const QImage reference = QImage(reference_file).convertToFormat(QImage::Format_Grayscale8);
  ASSERT_EQ(page.size(), reference.size());
  qint64 differing = 0;
  for (int y = 0; y < page.height(); ++y) {
    const uchar* a = page.constScanLine(y);
    const uchar* b = reference.constScanLine(y);
    for (int x = 0; x < page.width(); ++x)
      if (std::abs(int(a[x]) - int(b[x])) > 64) ++differing;
  }
  EXPECT_LT(double(differing) / (page.width() * page.height()), 0.005);
}

}  // namespace
}  // namespace karvista::documents
