// The RTF files LibreOffice Writer made from lo_formats.fodt and lo_table_pictures.fodt
// (tests/fixtures/richtext/README.md says how): the reader must see every format the
// editor's buttons can set, the HTML export must show them, and our writer must keep them.

#include <gtest/gtest.h>

#include <QImage>
#include <QStringList>
#include <functional>
#include <vector>

#include "richtext/html_export.h"
#include "richtext/rtf_reader.h"
#include "richtext/rtf_writer.h"
#include "test_util.h"

namespace karvista::richtext {
namespace {

using testing::Fixture;

const Paragraph& Para(const Document& doc, int block) {
  static const Paragraph kNone;
  if (block >= doc.blocks.size() || !doc.blocks.at(block).paragraph) return kNone;
  return *doc.blocks.at(block).paragraph;
}

// The run of a paragraph with exactly this text, or nullptr.
const richtext::Run* FindRun(const Paragraph& p, const QString& text) {
  for (const richtext::Run& run : p.runs) {
    if (!run.picture && run.text == text) return &run;
  }
  return nullptr;
}

// What every run of the LibreOffice documents has unless it says otherwise.
CharFormat LoText(const std::function<void(CharFormat&)>& change = {}) {
  CharFormat f;
  f.font = QStringLiteral("Liberation Sans");
  f.half_points = 24;
  if (change) change(f);
  return f;
}

struct RunCase {
  int block;
  const char* text;  // UTF-8
  CharFormat format;
};

std::vector<RunCase> FormatCases() {
  const QRgb yellow = qRgb(255, 255, 0);
  return {
      {0, "Normal ", LoText()},
      {0, "fett", LoText([](CharFormat& f) { f.bold = true; })},
      {0, "kursiv", LoText([](CharFormat& f) { f.italic = true; })},
      {0, "unterstrichen", LoText([](CharFormat& f) { f.underline = true; })},
      {0, "durchgestrichen", LoText([](CharFormat& f) { f.strike = true; })},
      {0, "alles",
       LoText([](CharFormat& f) { f.bold = f.italic = f.underline = f.strike = true; })},
      {1, "acht", LoText([](CharFormat& f) { f.half_points = 16; })},
      {1, "neun", LoText([](CharFormat& f) { f.half_points = 18; })},
      {1, "zehn", LoText([](CharFormat& f) { f.half_points = 20; })},
      {1, "elf", LoText([](CharFormat& f) { f.half_points = 22; })},
      {1, " zwölf ", LoText()},
      {1, "vierzehn", LoText([](CharFormat& f) { f.half_points = 28; })},
      {1, "achtzehn", LoText([](CharFormat& f) { f.half_points = 36; })},
      {1, "vierundzwanzig", LoText([](CharFormat& f) { f.half_points = 48; })},
      {1, "sechsunddreißig", LoText([](CharFormat& f) { f.half_points = 72; })},
      {1, "vierzig", LoText([](CharFormat& f) { f.half_points = 80; })},
      {2, "m", LoText()},
      {2, " CO", LoText()},
      {3, "rot", LoText([](CharFormat& f) { f.color = qRgb(0xcc, 0x00, 0x33); })},
      {3, "blau", LoText([](CharFormat& f) { f.color = qRgb(0, 0, 255); })},
      {3, "gelb hinterlegt", LoText([&](CharFormat& f) { f.highlight = yellow; })},
      {3, "grün auf gelb", LoText([&](CharFormat& f) {
         f.bold = true;
         f.color = qRgb(0, 128, 0);
         f.highlight = yellow;
       })},
      {3, "mintgrün hinterlegt", LoText([](CharFormat& f) { f.highlight = qRgb(204, 255, 204); })},
      {3, "1)", LoText([&](CharFormat& f) {
         f.bold = f.italic = true;
         f.half_points = 36;
         f.vertical = VerticalPosition::kSuperscript;
         f.color = qRgb(0, 0, 255);
         f.highlight = yellow;
       })},
      {9, "Äpfel Öl Übel äöü ß 19.900 €", LoText()},
      {10, "Zeile eins\nZeile zwei", LoText()},
      {11, "Preis:\t12.500 €\tinkl. MwSt.", LoText()},
      {12, "Serifenschrift",
       LoText([](CharFormat& f) { f.font = QStringLiteral("Liberation Serif"); })},
  };
}

TEST(LibreOfficeFixtureTest, ReaderSeesEveryCharacterFormat) {
  const Document doc = ReadRichText(Fixture(QStringLiteral("lo_formats.rtf")));
  ASSERT_EQ(doc.blocks.size(), 13);
  EXPECT_EQ(doc.default_font, QStringLiteral("Liberation Sans"));
  for (const RunCase& c : FormatCases()) {
    const QString text = QString::fromUtf8(c.text);
    SCOPED_TRACE(text.toStdString());
    const richtext::Run* run = FindRun(Para(doc, c.block), text);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->format, c.format);
  }
  // The 2 of m² and of CO₂.
  const Paragraph& positions = Para(doc, 2);
  ASSERT_EQ(positions.runs.size(), 4);
  EXPECT_EQ(positions.runs.at(1).format,
            LoText([](CharFormat& f) { f.vertical = VerticalPosition::kSuperscript; }));
  EXPECT_EQ(positions.runs.at(3).format,
            LoText([](CharFormat& f) { f.vertical = VerticalPosition::kSubscript; }));
}

TEST(LibreOfficeFixtureTest, ReaderSeesEveryParagraphFormat) {
  const Document doc = ReadRichText(Fixture(QStringLiteral("lo_formats.rtf")));
  struct Case {
    int block;
    const char* text;
    Alignment alignment;
    int left, right, first;  // twips
  };
  const Case cases[] = {
      {0, "Normal fett kursiv unterstrichen durchgestrichen alles", Alignment::kLeft, 0, 0, 0},
      {4, "zentriert", Alignment::kCenter, 0, 0, 0},
      {5, "rechtsbündig", Alignment::kRight, 0, 0, 0},
      {6, "Blocksatz", Alignment::kJustify, 0, 0, 0},
      {7, "eingerückt", Alignment::kLeft, 720, 360, 360},
      {8, "hängend", Alignment::kLeft, 1440, 0, -720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Paragraph& p = Para(doc, c.block);
    EXPECT_EQ(p.PlainText(), QString::fromUtf8(c.text));
    EXPECT_EQ(p.alignment, c.alignment);
    EXPECT_EQ(p.left_indent, c.left);
    EXPECT_EQ(p.right_indent, c.right);
    EXPECT_EQ(p.first_indent, c.first);
  }
  // LibreOffice's style sheet comes along; its paragraphs use "Normal" (0).
  EXPECT_EQ(Para(doc, 0).style, 0);
  ASSERT_NE(doc.FindStyle(0), nullptr);
  EXPECT_EQ(doc.FindStyle(0)->name, QStringLiteral("Normal"));
}

void ExpectPicture(const richtext::Run& run, Picture::Kind kind, QSize shown, QSize pixels,
                   QRgb colour) {
  ASSERT_TRUE(run.picture);
  EXPECT_EQ(run.picture->kind, kind);
  EXPECT_EQ(QSize(run.picture->width_px, run.picture->height_px), shown);
  const QImage image = QImage::fromData(run.picture->data);
  ASSERT_EQ(image.size(), pixels);
  // JPEG is lossy: near enough.
  const QRgb pixel = image.pixel(1, 1);
  EXPECT_NEAR(qRed(pixel), qRed(colour), 8);
  EXPECT_NEAR(qGreen(pixel), qGreen(colour), 8);
  EXPECT_NEAR(qBlue(pixel), qBlue(colour), 8);
}

TEST(LibreOfficeFixtureTest, ReaderSeesTableAndPictures) {
  const Document doc = ReadRichText(Fixture(QStringLiteral("lo_table_pictures.rtf")));
  ASSERT_EQ(doc.blocks.size(), 4);
  EXPECT_EQ(Para(doc, 0).PlainText(), QStringLiteral("Vor der Tabelle"));

  ASSERT_TRUE(doc.blocks.at(1).table);
  const Table& table = *doc.blocks.at(1).table;
  ASSERT_EQ(table.rows.size(), 2);
  struct CellCase {
    int row, column;
    const char* text;
    Alignment alignment;
    CharFormat format;
  };
  const CellCase cells[] = {
      {0, 0, "Modell", Alignment::kLeft, LoText([](CharFormat& f) { f.bold = true; })},
      {0, 1, "Preis", Alignment::kCenter, LoText([](CharFormat& f) { f.bold = true; })},
      {1, 0, "Kombi Ü", Alignment::kLeft, LoText()},
      {1, 1, "9.900 €", Alignment::kCenter,
       LoText([](CharFormat& f) { f.color = qRgb(0xcc, 0x00, 0x33); })},
  };
  for (const CellCase& c : cells) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(table.rows.at(c.row).cells.size(), 2);
    const TableCell& cell = table.rows.at(c.row).cells.at(c.column);
    EXPECT_EQ(cell.right_edge, (c.column + 1) * 2880);  // two columns of 2 inches
    ASSERT_EQ(cell.paragraphs.size(), 1);
    const Paragraph& p = cell.paragraphs.at(0);
    EXPECT_EQ(p.alignment, c.alignment);
    ASSERT_EQ(p.runs.size(), 1);
    EXPECT_EQ(p.runs.at(0).text, QString::fromUtf8(c.text));
    EXPECT_EQ(p.runs.at(0).format, c.format);
  }

  // Pictures in the line: LibreOffice writes each as \shppict (taken) and again as a
  // metafile in \nonshppict (left out).
  const Paragraph& inline_pictures = Para(doc, 2);
  ASSERT_EQ(inline_pictures.runs.size(), 5);
  EXPECT_EQ(inline_pictures.runs.at(0).text, QStringLiteral("JPEG: "));
  ExpectPicture(inline_pictures.runs.at(1), Picture::Kind::kJpeg, QSize(48, 36), QSize(8, 6),
                qRgb(0x33, 0x66, 0xcc));
  EXPECT_EQ(inline_pictures.runs.at(2).text, QStringLiteral(" PNG: "));
  ExpectPicture(inline_pictures.runs.at(3), Picture::Kind::kPng, QSize(36, 24), QSize(6, 4),
                qRgb(255, 0, 0));
  EXPECT_EQ(inline_pictures.runs.at(4).text, QStringLiteral(" Ende"));
  EXPECT_EQ(inline_pictures.runs.at(1).format, LoText());

  // A picture anchored to the text is a shape; its picture is the pib property.
  const Paragraph& anchored = Para(doc, 3);
  ASSERT_EQ(anchored.runs.size(), 3);
  EXPECT_EQ(anchored.runs.at(0).text, QStringLiteral("Verankert: "));
  ExpectPicture(anchored.runs.at(1), Picture::Kind::kJpeg, QSize(96, 72), QSize(8, 6),
                qRgb(0x33, 0x66, 0xcc));
  EXPECT_EQ(anchored.runs.at(2).text, QStringLiteral("Text daneben"));
}

TEST(LibreOfficeFixtureTest, ShapeResultIsNotASecondPicture) {
  // Word writes a shape's picture again as the shape's result for older readers.
  const QString jpeg = QString::fromLatin1(testing::SmallPicture("JPG", qRgb(0, 0, 255)).toHex());
  const QString rtf =
      QStringLiteral("{\\rtf1 a{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv {\\pict\\jpegblip ") + jpeg +
      QStringLiteral("}}}{\\sp{\\sn fillBlip}{\\sv {\\pict\\jpegblip ") + jpeg +
      QStringLiteral("}}}}{\\shprslt{\\pict\\jpegblip ") + jpeg + QStringLiteral("}}}b\\par}");
  const Document doc = ReadRtf(rtf);
  ASSERT_EQ(doc.blocks.size(), 1);
  const Paragraph& p = Para(doc, 0);
  ASSERT_EQ(p.runs.size(), 3);
  EXPECT_TRUE(p.runs.at(1).picture);
  EXPECT_EQ(p.PlainText(), QStringLiteral("ab"));
  // Scaled beyond any page, a picture is shown at its own size.
  const Document huge = ReadRtf(QStringLiteral("{\\rtf1{\\pict\\jpegblip\\picscalex9999"
                                               "\\picwgoal300000\\pichgoal90 ") +
                                jpeg + QStringLiteral("}}"));
  ASSERT_EQ(Para(huge, 0).runs.size(), 1);
  ASSERT_TRUE(Para(huge, 0).runs.at(0).picture);
  EXPECT_EQ(Para(huge, 0).runs.at(0).picture->width_px, 0);
  // A shape without a picture (a text box, a line) leaves its result to be read.
  const Document plain = ReadRtf(
      QStringLiteral("{\\rtf1 a{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 1}}{\\shptxt Kasten}}"
                     "{\\shprslt c}}b}"));
  EXPECT_EQ(plain.PlainText(), QStringLiteral("acb"));
}

QStringList HtmlLines(const QString& fixture) {
  return DocumentToHtmlFragment(ReadRichText(Fixture(fixture))).split(QStringLiteral("\r\n"));
}

TEST(LibreOfficeFixtureTest, HtmlExportShowsEveryFormat) {
  const QStringList lines = HtmlLines(QStringLiteral("lo_formats.rtf"));
  ASSERT_EQ(lines.size(), 13);
  const char* expected[] = {
      "<font size=\"3\">Normal </font><font size=\"3\"><b>fett</b></font><font size=\"3\"> "
      "</font><font size=\"3\"><i>kursiv</i></font><font size=\"3\"> </font><font "
      "size=\"3\"><u>unterstrichen</u></font><font size=\"3\"> </font><font "
      "size=\"3\"><s>durchgestrichen</s></font><font size=\"3\"> </font><font "
      "size=\"3\"><b><i><u><s>alles</s></u></i></b></font><br />",
      "<font size=\"1\">acht</font><font size=\"3\"> </font><font size=\"1\">neun</font><font "
      "size=\"3\"> </font><font size=\"2\">zehn</font><font size=\"3\"> </font><font "
      "size=\"2\">elf</font><font size=\"3\"> zwölf </font><font size=\"4\">vierzehn</font><font "
      "size=\"3\"> </font><font size=\"5\">achtzehn</font><font size=\"3\"> </font><font "
      "size=\"6\">vierundzwanzig</font><font size=\"3\"> </font><font "
      "size=\"7\">sechsunddreißig</font><font size=\"3\"> </font><font "
      "size=\"7\">vierzig</font><br />",
      "<font size=\"3\">m</font><font size=\"3\"><sup>2</sup></font><font size=\"3\"> "
      "CO</font><font size=\"3\"><sub>2</sub></font><br />",
      "<font size=\"3\"><font color=\"#cc0033\">rot</font></font><font size=\"3\"> </font><font "
      "size=\"3\"><font color=\"#0000ff\">blau</font></font><font size=\"3\"> </font><font "
      "size=\"3\"><span style=\"background-color:#ffff00\">gelb hinterlegt</span></font><font "
      "size=\"3\"> </font><font size=\"3\"><span style=\"background-color:#ffff00\"><b><font "
      "color=\"#008000\">grün auf gelb</font></b></span></font><font size=\"3\"> </font><font "
      "size=\"3\"><span style=\"background-color:#ccffcc\">mintgrün hinterlegt</span></font><font "
      "size=\"3\"> Fußnote</font><font size=\"5\"><span "
      "style=\"background-color:#ffff00\"><b><i><sup><font "
      "color=\"#0000ff\">1)</font></sup></i></b></span></font><br />",
      "<span style=\"display:block;text-align:center;\"><font size=\"3\">zentriert</font></span>",
      "<span style=\"display:block;text-align:right;\"><font size=\"3\">rechtsbündig</font></span>",
      "<span style=\"display:block;text-align:justify;\"><font size=\"3\">Blocksatz</font></span>",
      "<span style=\"display:block;text-align:left;margin-left:48px;margin-right:24px;"
      "text-indent:24px;\"><font size=\"3\">eingerückt</font></span>",
      "<span style=\"display:block;text-align:left;margin-left:96px;text-indent:-48px;\"><font "
      "size=\"3\">hängend</font></span>",
      "<font size=\"3\">Äpfel Öl Übel äöü ß 19.900 €</font><br />",
      "<font size=\"3\">Zeile eins<br />Zeile zwei</font><br />",
      "<font size=\"3\">Preis:&nbsp;&nbsp;&nbsp;&nbsp;12.500 €&nbsp;&nbsp;&nbsp;&nbsp;inkl. "
      "MwSt.</font><br />",
      "<font size=\"3\">Serifenschrift</font><br />",
  };
  for (int i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines.at(i), QString::fromUtf8(expected[i]));
  }
}

TEST(LibreOfficeFixtureTest, HtmlExportShowsTableAndPictures) {
  const QStringList lines = HtmlLines(QStringLiteral("lo_table_pictures.rtf"));
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines.at(1),
            QString::fromUtf8(
                "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr><td "
                "style=\"width:192px\"><font size=\"3\"><b>Modell</b></font></td><td "
                "style=\"width:192px\"><font size=\"3\"><b>Preis</b></font></td></tr><tr><td "
                "style=\"width:192px\"><font size=\"3\">Kombi Ü</font></td><td "
                "style=\"width:192px\"><font size=\"3\"><font color=\"#cc0033\">9.900 "
                "€</font></font></td></tr></table>"));
  const Document doc = ReadRichText(Fixture(QStringLiteral("lo_table_pictures.rtf")));
  const QByteArray jpeg = Para(doc, 2).runs.at(1).picture->data.toBase64();
  const QByteArray png = Para(doc, 2).runs.at(3).picture->data.toBase64();
  EXPECT_EQ(lines.at(2),
            QStringLiteral("<font size=\"3\">JPEG: </font><font size=\"3\"><img "
                           "src=\"data:image/jpeg;base64,%1\" width=\"48\" height=\"36\" alt=\"\" "
                           "/></font><font size=\"3\"> PNG: </font><font size=\"3\"><img "
                           "src=\"data:image/png;base64,%2\" width=\"36\" height=\"24\" alt=\"\" "
                           "/></font><font size=\"3\"> Ende</font><br />")
                .arg(QString::fromLatin1(jpeg), QString::fromLatin1(png)));
  EXPECT_TRUE(lines.at(3).contains(QStringLiteral("width=\"96\" height=\"72\"")));
}

// PNG pictures come back as JPEG of the same size and look; all else stays as it was.
Document WithPngAsJpeg(Document doc, const Document& written) {
  for (int b = 0; b < doc.blocks.size(); ++b) {
    if (!doc.blocks[b].paragraph) continue;
    QList<richtext::Run>& runs = doc.blocks[b].paragraph->runs;
    for (int r = 0; r < runs.size(); ++r) {
      if (!runs[r].picture || runs[r].picture->kind != Picture::Kind::kPng) continue;
      const Picture& jpeg = *written.blocks.at(b).paragraph->runs.at(r).picture;
      EXPECT_EQ(jpeg.kind, Picture::Kind::kJpeg);
      const QImage before = QImage::fromData(runs[r].picture->data);
      const QImage after = QImage::fromData(jpeg.data, "JPG");
      EXPECT_EQ(after.size(), before.size());
      EXPECT_NEAR(qRed(after.pixel(1, 1)), qRed(before.pixel(1, 1)), 8);
      runs[r].picture->kind = Picture::Kind::kJpeg;
      runs[r].picture->data = jpeg.data;
    }
  }
  return doc;
}

TEST(LibreOfficeFixtureTest, WriterKeepsEverything) {
  for (const char* name : {"lo_formats", "lo_table_pictures"}) {
    SCOPED_TRACE(name);
    const Document doc = ReadRtf(Fixture(QString::fromLatin1(name) + QStringLiteral(".rtf")));
    const QString rtf = WriteRtf(doc);
    const Document back = ReadRtf(rtf);
    ASSERT_EQ(back.blocks.size(), doc.blocks.size());
    EXPECT_EQ(back, WithPngAsJpeg(doc, back));
    // karvista_lo_*.rtf is this output as LibreOffice was shown it (check_with_libreoffice.sh):
    // a change of the writer shows here first and calls for running that check again.
    EXPECT_EQ(rtf, Fixture(QStringLiteral("karvista_%1.rtf").arg(QString::fromLatin1(name))));
  }
}

}  // namespace
}  // namespace karvista::richtext
