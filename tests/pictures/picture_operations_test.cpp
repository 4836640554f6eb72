#include "pictures/picture_operations.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "imaging/qimage_conversion.h"
#include "picture_fixture.h"

namespace karvista::pictures {
namespace {

using base::Button;
using Kind = base::ScriptedInteraction::Kind;
using imaging::Image;
using imaging::ImageFormat;
using testing::Fixture;
using testing::FixtureBytes;

class PictureOperationsTest : public testing::PictureTest {
 protected:
  QString Path(store::RecordSet& s) { return s.AsString(QStringLiteral("Bild-Pfad")); }
  QSize Size(store::RecordSet& s) {
    return {static_cast<int>(s.AsInteger(QStringLiteral("Breite"))),
            static_cast<int>(s.AsInteger(QStringLiteral("Hoehe")))};
  }
  // The message shown last, of the given kind.
  QString Last(Kind kind) {
    for (auto it = ui_.shown().rbegin(); it != ui_.shown().rend(); ++it)
      if (it->kind == kind) return it->text;
    return QString();
  }
};

// The size check: which question, which answer, what is stored.
struct SizeCase {
  const char* file;
  Limits limits;
  Button answer;
  QSize stored;
  const char* question;  // start of the question, empty: none asked
  const char* report;    // the confirmation, empty: none
};

class SizeQuestionTest : public PictureOperationsTest,
                         public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SizeQuestionTest, AsksScalesAndStoresTheSize) {
  const SizeCase& c = GetParam();
  store::RecordSet& car = Car();
  ui_.Queue(Fixture(QString::fromLatin1(c.file)));
  if (*c.question) ui_.Queue(c.answer);
  EXPECT_TRUE(ops_->LadeBild(car, c.limits.width, c.limits.height));
  EXPECT_FALSE(ui_.answers_left());
  EXPECT_EQ(Size(car), c.stored);
  const imaging::PictureInfo info = Stored(car);
  EXPECT_EQ(QSize(info.width, info.height), c.stored);
  if (*c.question) {
    EXPECT_TRUE(Last(Kind::kQuestion).startsWith(QString::fromUtf8(c.question)))
        << Last(Kind::kQuestion).toStdString();
    EXPECT_TRUE(Last(Kind::kQuestion)
                    .endsWith(QStringLiteral(
                        "\r\n\r\n(Klicken Sie \"Nein\" wenn Sie das Bild noch drehen oder "
                        "bearbeiten wollen, klicken Sie \"Ja\" wenn Sie das Bild so verwenden "
                        "wollen wie es ist)")));
    for (const auto& shown : ui_.shown())
      if (shown.kind == Kind::kQuestion) {
        EXPECT_EQ(shown.buttons, (QList<Button>{Button::kYes, Button::kNo, Button::kCancel}));
        EXPECT_EQ(shown.icon, base::Icon::kWarning);
      }
  } else {
    EXPECT_TRUE(Last(Kind::kQuestion).isEmpty());
  }
  EXPECT_EQ(Last(Kind::kInfo), QString::fromUtf8(c.report));
  if (*c.report) {
    EXPECT_EQ(wait_texts_, QStringList{"Verkleinere Bild"});
  }
  EXPECT_EQ(open_waits_, 0);
  if (c.answer == Button::kNo) {
    EXPECT_EQ(car.AsBytes(QStringLiteral("Bild")), FixtureBytes(QString::fromLatin1(c.file)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, SizeQuestionTest,
    ::testing::Values(
        SizeCase{"photo_1600x1200.jpg",
                 kPagePictureLimits,
                 Button::kYes,
                 {800, 600},
                 "Das ausgewählte Bild hat eine Breite von 1600 Pixel. Es wird empfohlen, an "
                 "dieser Stelle nur Bilder mit einer maximalen Breite von 800 Pixeln einzusetzen. "
                 "Soll das Bild automatisch konvertiert werden?",
                 "Das Bild wurde auf die gewünschte Breite angepaßt."},
        SizeCase{"photo_1600x1200.jpg",
                 kPagePictureLimits,
                 Button::kNo,
                 {1600, 1200},
                 "Das ausgewählte Bild hat eine Breite von 1600 Pixel.",
                 ""},
        SizeCase{"exact_800x600.jpg", kPagePictureLimits, Button::kYes, {800, 600}, "", ""},
        SizeCase{"wide_3000x400.png",
                 kLogoLoadLimits,
                 Button::kYes,
                 {1500, 200},
                 "Das ausgewählte Bild hat eine Breite von 3000 Pixel und eine Hoehe von 400 "
                 "Pixel. Es wird empfohlen, an dieser Stelle nur Bilder mit einer maximalen "
                 "Breite von 1920 Pixeln und einer maximalen Hoehe von 200 Pixeln einzusetzen.",
                 "Das Bild wurde auf die gewünschte Breite und Höhe angepaßt."},
        SizeCase{"wide_4000x300.png",
                 kLogoLoadLimits,
                 Button::kYes,
                 {1920, 144},
                 "Das ausgewählte Bild hat eine Breite von 4000 Pixel und eine Hoehe von 300",
                 "Das Bild wurde auf die gewünschte Breite und Höhe angepaßt."},
        SizeCase{"wide_3000x400.png",
                 kLogoEditLimits,
                 Button::kYes,
                 {1500, 200},
                 "Das ausgewählte Bild hat eine Hoehe von 400 Pixel. Es wird empfohlen, an dieser "
                 "Stelle nur Bilder mit einer maximalen Hoehe von 200 Pixeln einzusetzen.",
                 "Das Bild wurde auf die gewünschte Höhe angepaßt."}));

TEST_F(PictureOperationsTest, CancelInTheSizeQuestionKeepsTheFormerPicture) {
  const QByteArray former = FixtureBytes(QStringLiteral("exact_800x600.jpg"));
  store::RecordSet& car = Car(former, QStringLiteral("/alt/bild.jpg"));
  ui_.Queue(Fixture(QStringLiteral("photo_1600x1200.jpg")));
  ui_.Queue(Button::kCancel);
  EXPECT_FALSE(ops_->LadeBild(car, 800, 0));
  EXPECT_EQ(car.state(), store::RecordSet::State::kBrowse);
  EXPECT_EQ(car.AsBytes(QStringLiteral("Bild")), former);
  EXPECT_EQ(Path(car), "/alt/bild.jpg");
  EXPECT_EQ(Size(car), QSize(800, 600));
}

TEST_F(PictureOperationsTest, AWebPictureIsCopiedUnchangedUnderItsLowerCasePath) {
  store::RecordSet& car = Car();
  const QString file = Fixture(QStringLiteral("Bild.JPG"));
  ui_.Queue(file);
  ASSERT_TRUE(ops_->LadeBild(car, 800, 0));
  EXPECT_EQ(car.AsBytes(QStringLiteral("Bild")), FixtureBytes(QStringLiteral("Bild.JPG")));
  EXPECT_EQ(Path(car), LowerCaseAsciiLetters(file));
  EXPECT_TRUE(Path(car).endsWith(QStringLiteral("/bild.jpg")));
  EXPECT_TRUE(car.AsBoolean(QStringLiteral("dirty")));
  EXPECT_EQ(settings_->ReadString("Allgemein", "Bild-Dir", {}), Fixture(QString()).chopped(1));
}

TEST_F(PictureOperationsTest, LowerCasingTouchesOnlyTheLettersAToZ) {
  EXPECT_EQ(LowerCaseAsciiLetters(QStringLiteral("C:\\Bilder\\ÄRGER Ölwechsel.JPG")),
            QStringLiteral("c:\\bilder\\Ärger Ölwechsel.jpg"));
}

// Files in other formats: the format question, and what each answer stores.
struct FormatCase {
  const char* file;
  int choice;  // -1: "Abbrechen"
  const char* loader;
  const char* extension;
};

class FormatChoiceTest : public PictureOperationsTest,
                         public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatChoiceTest, ConvertsIntoTheChosenFormat) {
  const FormatCase& c = GetParam();
  store::RecordSet& car = Car();
  ui_.Queue(Fixture(QString::fromLatin1(c.file)));
  ui_.Queue(c.choice);
  EXPECT_EQ(ops_->LadeBild(car, 800, 0), c.choice >= 0);
  EXPECT_FALSE(ui_.answers_left());
  const auto& shown = ui_.shown().back();
  EXPECT_EQ(shown.caption, "Bildverarbeitung");
  EXPECT_TRUE(shown.text.startsWith(
      "Das gewählte Bild ist weder im JPG noch im GIF oder PNG-Format.\r\nFür Webgrafiken sind "
      "jedoch nur Bilder im JPG, GIF oder PNG-Format möglich. \r\nBitte wählen Sie ein Format, in "
      "das das Bild konvertiert werden soll."));
  EXPECT_TRUE(
      shown.text.endsWith("Für Fotos empfehlen wir JPG, für Zeichnungen, Diagramme, etc. GIF"));
  EXPECT_EQ(car.state(), store::RecordSet::State::kBrowse);
  if (c.choice < 0) {
    EXPECT_TRUE(car.IsNull(QStringLiteral("Bild")));
    return;
  }
  EXPECT_EQ(Stored(car).format, QString::fromLatin1(c.loader));
  const QString base = QString::fromLatin1(c.file).section('.', 0, 0);
  EXPECT_TRUE(Path(car).endsWith(base + QString::fromLatin1(c.extension)))
      << Path(car).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatChoiceTest,
                         ::testing::Values(FormatCase{"drawing.bmp", 1, "gif", ".gif"},
                                           FormatCase{"drawing.bmp", 2, "png", ".png"},
                                           FormatCase{"scan.tif", 0, "jpeg", ".jpg"},
                                           FormatCase{"scan.tif", -1, "", ""}));

// Files that must not reach the site: refused with the reason, the slot keeps its picture.
struct RefusedCase {
  const char* file;
  const char* message;
};

class RefusedFileTest : public PictureOperationsTest,
                        public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFileTest, KeepsTheFormerPicture) {
  const QByteArray former = FixtureBytes(QStringLiteral("exact_800x600.jpg"));
  store::RecordSet& car = Car(former, QStringLiteral("alt.jpg"));
  QString file = Fixture(QString::fromLatin1(GetParam().file));
  if (file.endsWith(QStringLiteral("huge.jpg"))) {
    // A file beyond any web picture, made sparse so the test writes nothing.
    file = dir_.File(QStringLiteral("huge.jpg"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(101ll * 1024 * 1024));
  }
  ui_.Queue(file);
  EXPECT_FALSE(ops_->LadeBild(car, 800, 0));
  EXPECT_TRUE(Last(Kind::kError).contains(QString::fromUtf8(GetParam().message)))
      << Last(Kind::kError).toStdString();
  EXPECT_TRUE(Last(Kind::kQuestion).isEmpty());
  EXPECT_EQ(car.state(), store::RecordSet::State::kBrowse);
  EXPECT_EQ(car.AsBytes(QStringLiteral("Bild")), former);
  EXPECT_EQ(Path(car), "alt.jpg");
}

INSTANTIATE_TEST_SUITE_P(Mends, RefusedFileTest,
                         ::testing::Values(RefusedCase{"mislabelled.jpg",
                                                       "trägt die Endung „.jpg“, enthält aber ein "
                                                       "PNG-Bild"},
                                           RefusedCase{"truncated.jpg",
                                                       "beschädigt, unvollständig"},
                                           RefusedCase{"huge.jpg", "ist mit 101 MB zu groß"},
                                           RefusedCase{"missing.png", "gibt es nicht mehr"}));

TEST_F(PictureOperationsTest, AnAnimationKeepsItsFramesUnlessTheUserAgreesToLoseThem) {
  store::RecordSet& car = Car();
  ui_.Queue(Fixture(QStringLiteral("anim_900x60.gif")));
  ui_.Queue(Button::kNo);  // keep 900 wide
  ASSERT_TRUE(ops_->LadeBild(car, 800, 0));
  EXPECT_EQ(car.AsBytes(QStringLiteral("Bild")), FixtureBytes(QStringLiteral("anim_900x60.gif")));
  EXPECT_EQ(Stored(car).frames, 3);

  // Scaling it asks first; "Nein" there keeps the animation as it is.
  ui_.Queue(Fixture(QStringLiteral("anim_900x60.gif")));
  ui_.Queue(Button::kYes);
  ui_.Queue(Button::kNo);
  ASSERT_TRUE(ops_->LadeBild(car, 800, 0));
  EXPECT_EQ(Last(Kind::kQuestion),
            "Das Bild ist eine Animation aus 3 Einzelbildern. Beim Verkleinern bleibt nur das "
            "erste Einzelbild erhalten, die Animation geht verloren.\r\nSoll das Bild trotzdem "
            "verkleinert werden?");
  EXPECT_EQ(Stored(car).frames, 3);

  // Rotating asks as well; "Nein" changes nothing, "Ja" keeps the first frame, turned.
  ui_.Clear();
  ui_.Queue(Button::kNo);
  EXPECT_FALSE(ops_->DreheBild(car, 800, 90, 0));
  EXPECT_TRUE(Last(Kind::kQuestion).contains("Beim Drehen bleibt nur das erste Einzelbild"));
  EXPECT_EQ(Stored(car).frames, 3);
  ui_.Queue(Button::kYes);
  ASSERT_TRUE(ops_->DreheBild(car, 800, 90, 0));
  EXPECT_EQ(Stored(car).frames, 1);
  EXPECT_EQ(Stored(car).format, "gif");
  EXPECT_EQ(Size(car), QSize(60, 900));
  EXPECT_FALSE(ui_.answers_left());
}

TEST_F(PictureOperationsTest, RotatingTurnsThePictureAndChecksItsNewSize) {
  // Left half red, right half blue, 900 x 600: turned left, red is at the bottom.
  QByteArray pixels(900 * 600 * 3, 0);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 900; ++x) pixels[(y * 900 + x) * 3 + (x < 450 ? 0 : 2)] = char(255);
  const QByteArray png = Image::FromPixels(pixels, 900, 600, 3).Encode(ImageFormat::kPng);
  store::RecordSet& car = Car(png, QStringLiteral("bunt.png"));
  ASSERT_TRUE(ops_->DreheBild(car, 800, +90, 0));
  EXPECT_TRUE(ui_.shown().isEmpty());  // 600 wide now: within the limit
  Image turned = Image::Decode(car.AsBytes(QStringLiteral("Bild")));
  EXPECT_EQ(turned.size(), QSize(600, 900));
  EXPECT_EQ(turned.PixelAt(300, 800), QColor(255, 0, 0));
  EXPECT_EQ(turned.PixelAt(300, 100), QColor(0, 0, 255));
  EXPECT_EQ(Size(car), QSize(600, 900));

  // Back to the right: 900 wide again, beyond 800, so the width question comes.
  ui_.Queue(Button::kYes);
  ASSERT_TRUE(ops_->DreheBild(car, 800, -90, 0));
  EXPECT_EQ(Size(car), QSize(800, 533));
  EXPECT_EQ(Stored(car).format, "png");
}

TEST_F(PictureOperationsTest, AnEmptySlotCannotBeRotated) {
  store::RecordSet& car = Car();
  EXPECT_FALSE(ops_->DreheBild(car, 800, -90, 0));
  ASSERT_EQ(ui_.shown().size(), 1);
  EXPECT_EQ(ui_.shown()[0].caption, "Bild links drehen");
  EXPECT_EQ(ui_.shown()[0].text, "Für diese Funktion muß ein Bild gewählt sein");
  EXPECT_EQ(car.state(), store::RecordSet::State::kBrowse);
}

TEST_F(PictureOperationsTest, ClearingEmptiesAllFourFieldsAndMarksTheRecord) {
  store::RecordSet& car = Car(FixtureBytes(QStringLiteral("Bild.JPG")), QStringLiteral("a.jpg"));
  dm_->connection().Execute(QStringLiteral("UPDATE geb SET dirty = 0"));
  car.Refresh();
  ASSERT_TRUE(ops_->LoescheBild(car));
  for (const char* f : {"Bild", "Bild-Pfad", "Breite", "Hoehe"})
    EXPECT_TRUE(car.IsNull(QString::fromLatin1(f))) << f;
  EXPECT_TRUE(car.AsBoolean(QStringLiteral("dirty")));
}

TEST_F(PictureOperationsTest, APastedPictureIsRecordedWithTheExtensionOfItsFormat) {
  store::RecordSet& car = Car();
  EXPECT_FALSE(ops_->FuegeBildEin(car, 800, 0));
  EXPECT_EQ(Last(Kind::kInfo),
            "Die Zwischenablage enthält kein Bild. Bitte kopieren Sie zuerst ein Bild in die "
            "Zwischenablage.");
  clipboard = Image::Blank(1000, 500, Qt::green);
  ui_.Queue(Button::kYes);
  ASSERT_TRUE(ops_->FuegeBildEin(car, 800, 0));
  EXPECT_EQ(Path(car), "import.jpg");
  EXPECT_EQ(Stored(car).format, "jpeg");
  EXPECT_EQ(Size(car), QSize(800, 400));
}

TEST_F(PictureOperationsTest, ATeaserBecomesAJpegOnWhite) {
  store::RecordSet& teaser = T("tl");
  ui_.Queue(Fixture(QStringLiteral("transparent.gif")));
  ASSERT_TRUE(ops_->LadeTeaserBild(teaser, 300));
  EXPECT_TRUE(Path(teaser).endsWith(QStringLiteral("/transparent.jpg")));
  const Image stored = Image::Decode(teaser.AsBytes(QStringLiteral("Bild")));
  EXPECT_EQ(Stored(teaser).format, "jpeg");
  const QColor left = stored.PixelAt(5, 15), right = stored.PixelAt(35, 15);
  EXPECT_GT(left.red(), 200);
  EXPECT_LT(left.green(), 60);
  EXPECT_GT(right.red(), 240);
  EXPECT_GT(right.green(), 240);
  EXPECT_GT(right.blue(), 240);

  // A JPEG is taken as it is.
  ui_.Queue(Fixture(QStringLiteral("exact_800x600.jpg")));
  ui_.Queue(Button::kNo);
  ASSERT_TRUE(ops_->LadeTeaserBild(teaser, 300));
  EXPECT_EQ(teaser.AsBytes(QStringLiteral("Bild")),
            FixtureBytes(QStringLiteral("exact_800x600.jpg")));
  EXPECT_TRUE(Last(Kind::kQuestion).contains("maximalen Breite von 300 Pixeln"));
}

TEST_F(PictureOperationsTest, BackgroundsKeepJpegAndGifAndConvertTheRestWithoutSizeCheck) {
  store::RecordSet& lay = T("TableLay");
  if (lay.IsEmpty()) {
    lay.Append();
    ASSERT_TRUE(lay.Post());
  }
  ui_.Queue(Fixture(QStringLiteral("wide_4000x300.png")));
  ui_.Queue(0);  // JPG
  ASSERT_TRUE(
      ops_->LadeHintergrundBild(lay, QStringLiteral("BildBGA"), QStringLiteral("Bild-PfadBGA")));
  EXPECT_EQ(Stored(lay, "BildBGA").format, "jpeg");
  EXPECT_EQ(Stored(lay, "BildBGA").width, 4000);
  EXPECT_TRUE(lay.AsString(QStringLiteral("Bild-PfadBGA")).endsWith("/wide_4000x300.jpg"));
  EXPECT_TRUE(Last(Kind::kQuestion).isEmpty());

  ui_.Queue(Fixture(QStringLiteral("anim_900x60.gif")));
  ASSERT_TRUE(
      ops_->LadeHintergrundBild(lay, QStringLiteral("BildBGK"), QStringLiteral("Bild-PfadBGK")));
  EXPECT_EQ(lay.AsBytes(QStringLiteral("BildBGK")),
            FixtureBytes(QStringLiteral("anim_900x60.gif")));

  ASSERT_TRUE(
      ops_->LoescheHintergrundBild(lay, QStringLiteral("BildBGA"), QStringLiteral("Bild-PfadBGA")));
  EXPECT_TRUE(lay.IsNull(QStringLiteral("BildBGA")));
  EXPECT_TRUE(lay.IsNull(QStringLiteral("Bild-PfadBGA")));
  EXPECT_FALSE(lay.IsNull(QStringLiteral("BildBGK")));
}

// ---- PDF pages ----

TEST_F(PictureOperationsTest, ASinglePagePdfIsRenderedWithoutSelectorAndItsBitmapRemoved) {
  store::RecordSet& car = Car();
  ui_.Queue(Fixture(QStringLiteral("Preisliste.pdf")));
  ui_.Queue(0);             // JPG
  ui_.Queue(Button::kYes);  // 1240 wide at 150 dpi: scaled to 800
  ASSERT_TRUE(ops_->LadePDFBild(car, 800, 0));
  EXPECT_EQ(picker_calls_, 0);
  EXPECT_FALSE(QFile::exists(temp() + QStringLiteral("Preisliste_1.bmp")));
  EXPECT_TRUE(Path(car).endsWith(QStringLiteral("/preisliste.jpg")));
  EXPECT_EQ(Size(car), QSize(800, 1132));
  const Image page = Image::Decode(car.AsBytes(QStringLiteral("Bild")));
  EXPECT_GT(page.PixelAt(400, 566).red(), 200);
  EXPECT_LT(page.PixelAt(400, 566).green(), 60);
  EXPECT_GT(page.PixelAt(5, 5).green(), 240);  // the white margin
  EXPECT_EQ(wait_texts_, (QStringList{"Rendere PDF", "Verkleinere Bild"}));
  EXPECT_EQ(open_waits_, 0);
  EXPECT_EQ(settings_->ReadString("Allgemein", "PDF-Dir", {}), Fixture(QString()).chopped(1));
}

TEST_F(PictureOperationsTest, TheChosenPageOfSeveralIsStored) {
  store::RecordSet& car = Car();
  pick_page = [](documents::PdfDocument& d) { return d.page_count() == 5 ? 3 : 0; };
  ui_.Queue(Fixture(QStringLiteral("five_pages.pdf")));
  ui_.Queue(2);  // PNG
  ui_.Queue(Button::kNo);
  ASSERT_TRUE(ops_->LadePDFBild(car, 800, 0));
  EXPECT_TRUE(Path(car).endsWith(QStringLiteral("/five_pages.png")));
  const Image page = Image::Decode(car.AsBytes(QStringLiteral("Bild")));
  EXPECT_EQ(page.PixelAt(620, 877), QColor(0, 0, 255));
  EXPECT_FALSE(QFile::exists(temp() + QStringLiteral("five_pages_3.bmp")));
}

TEST_F(PictureOperationsTest, CancellingTheFormatOfAPdfPageCleansUpEverything) {
  const QByteArray former = FixtureBytes(QStringLiteral("Bild.JPG"));
  store::RecordSet& car = Car(former, QStringLiteral("alt.jpg"));
  ui_.Queue(Fixture(QStringLiteral("Preisliste.pdf")));
  ui_.Queue(-1);
  EXPECT_FALSE(ops_->LadePDFBild(car, 800, 0));
  EXPECT_FALSE(QFile::exists(temp() + QStringLiteral("Preisliste_1.bmp")));
  EXPECT_EQ(open_waits_, 0);
  EXPECT_EQ(car.state(), store::RecordSet::State::kBrowse);
  EXPECT_EQ(car.AsBytes(QStringLiteral("Bild")), former);
}

TEST_F(PictureOperationsTest, NoChosenPageStoresNothingAndAsksNothingMore) {
  store::RecordSet& car = Car();
  ui_.Queue(Fixture(QStringLiteral("five_pages.pdf")));
  EXPECT_FALSE(ops_->LadePDFBild(car, 800, 0));
  EXPECT_EQ(picker_calls_, 1);
  EXPECT_FALSE(ui_.answers_left());
  EXPECT_EQ(ui_.shown().size(), 1);  // the file dialog only
  EXPECT_TRUE(car.IsNull(QStringLiteral("Bild")));
}

TEST_F(PictureOperationsTest, APdfThatCannotBeOpenedSaysWhyAndLooksForNoPage) {
  store::RecordSet& car = Car();
  ui_.Queue(Fixture(QStringLiteral("broken.pdf")));
  EXPECT_FALSE(ops_->LadePDFBild(car, 800, 0));
  EXPECT_EQ(Last(Kind::kError),
            "Die PDF-Datei „broken.pdf“ kann nicht geöffnet werden. Die Datei ist keine gültige "
            "PDF-Datei oder sie ist beschädigt. Es wurde keine Seite geladen.");
  EXPECT_TRUE(Last(Kind::kChoose).isEmpty());
  EXPECT_TRUE(car.IsNull(QStringLiteral("Bild")));
}

TEST_F(PictureOperationsTest, AProtectedPdfAsksForItsPassword) {
  store::RecordSet& car = Car();
  pick_page = [](documents::PdfDocument&) { return 2; };
  ui_.Queue(Fixture(QStringLiteral("protected.pdf")));
  ui_.Queue(std::optional<QString>(QStringLiteral("falsch")));
  ui_.Queue(std::optional<QString>(QStringLiteral("geheim")));
  ui_.Queue(0);
  ui_.Queue(Button::kYes);
  ASSERT_TRUE(ops_->LadePDFBild(car, 800, 0));
  QStringList prompts;
  for (const auto& s : ui_.shown())
    if (s.kind == Kind::kInput) prompts << s.text;
  EXPECT_EQ(prompts, (QStringList{"Die PDF-Datei „protected.pdf“ ist durch ein Kennwort "
                                  "geschützt. Bitte geben Sie das Kennwort ein:",
                                  "Das Kennwort ist falsch. Bitte geben Sie das Kennwort der "
                                  "PDF-Datei „protected.pdf“ ein:"}));
  const Image page = Image::Decode(car.AsBytes(QStringLiteral("Bild")));
  const QColor mid = page.PixelAt(400, 566);
  EXPECT_GT(mid.red(), 200);  // page 2 is magenta
  EXPECT_GT(mid.blue(), 200);

  // Cancelling the password question ends quietly.
  ui_.Clear();
  ui_.Queue(Fixture(QStringLiteral("protected.pdf")));
  ui_.Queue(std::optional<QString>());
  EXPECT_FALSE(ops_->LadePDFBild(car, 800, 0));
  EXPECT_TRUE(Last(Kind::kError).isEmpty());
}

TEST_F(PictureOperationsTest, APdfChosenAsPictureGoesThePdfWay) {
  store::RecordSet& car = Car();
  ui_.Queue(Fixture(QStringLiteral("Preisliste.pdf")));
  ui_.Queue(1);  // GIF
  ui_.Queue(Button::kNo);
  ASSERT_TRUE(ops_->LadeBild(car, 800, 0));
  EXPECT_TRUE(Path(car).endsWith(QStringLiteral("/preisliste.gif")));
  EXPECT_EQ(Stored(car).format, "gif");
}

TEST_F(PictureOperationsTest, CancellingTheFileDialogChangesNothing) {
  store::RecordSet& car = Car();
  ui_.Queue(QString());
  EXPECT_FALSE(ops_->LadeBild(car, 800, 0));
  EXPECT_EQ(settings_->ReadString("Allgemein", "Bild-Dir", {}), QString());
  EXPECT_EQ(car.state(), store::RecordSet::State::kBrowse);
}

}  // namespace
}  // namespace karvista::pictures
