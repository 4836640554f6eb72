#include "richtext/rtf_reader.h"

#include <gtest/gtest.h>

#include <QImage>

#include "test_util.h"

namespace karvista::richtext {
namespace {

using testing::Fixture;

const Paragraph& Para(const Document& doc, int block) { return *doc.blocks.at(block).paragraph; }

TEST(RtfReaderTest, ReadsHandMadeLibreOfficeStyleDocument) {
  const QString rtf = Fixture(QStringLiteral("handmade_lo_style.rtf"));
  ASSERT_FALSE(rtf.isEmpty());
  const Document doc = ReadRichText(rtf);
  ASSERT_EQ(doc.blocks.size(), 8);
  EXPECT_EQ(doc.default_font, QStringLiteral("Liberation Serif"));

  // \u220 with its one-byte fallback reads as one character.
  EXPECT_EQ(Para(doc, 0).PlainText(), QStringLiteral("Gebrauchtwagen im Überblick"));
  EXPECT_EQ(Para(doc, 0).style, 16);
  EXPECT_EQ(Para(doc, 0).runs.at(0).format.half_points, 28);

  const Paragraph& styles = Para(doc, 1);
  EXPECT_EQ(styles.PlainText(), QStringLiteral("Fett und kursiv, unterstrichen, durchgestrichen."));
  EXPECT_TRUE(styles.runs.at(0).format.bold);
  EXPECT_EQ(styles.runs.at(0).format.font, QStringLiteral("MS Sans Serif"));
  EXPECT_TRUE(styles.runs.at(2).format.italic);
  EXPECT_TRUE(styles.runs.at(4).format.underline);
  EXPECT_TRUE(styles.runs.at(6).format.strike);

  const Paragraph& colours = Para(doc, 2);
  EXPECT_EQ(colours.alignment, Alignment::kCenter);
  EXPECT_EQ(colours.runs.at(0).format.color, qRgb(255, 0, 0));
  EXPECT_EQ(colours.runs.at(0).format.half_points, 16);
  EXPECT_EQ(colours.runs.at(2).text, QStringLiteral("groß gelb"));
  EXPECT_EQ(colours.runs.at(2).format.highlight, qRgb(255, 255, 0));
  EXPECT_EQ(colours.runs.at(4).format.vertical, VerticalPosition::kSuperscript);
  EXPECT_EQ(colours.runs.at(6).format.vertical, VerticalPosition::kSubscript);

  const Paragraph& special = Para(doc, 3);
  EXPECT_EQ(special.left_indent, 567);
  EXPECT_EQ(special.PlainText(),
            QStringLiteral("Preis:\t12.500 €\nZeile zwei {mit Klammern} und \\ Backslash"));

  // \fcharset204 decodes \'hh as windows-1251.
  EXPECT_EQ(Para(doc, 4).PlainText(), QStringLiteral("Привет"));

  const richtext::Run& marker = Para(doc, 5).runs.at(0);
  EXPECT_EQ(marker.text, QStringLiteral("{{Mail,info@autohaus.de,Schreiben Sie uns}}"));
  EXPECT_TRUE(marker.format.protect);
  EXPECT_EQ(marker.format.color, qRgb(128, 128, 128));

  ASSERT_TRUE(doc.blocks.at(6).table);
  const Table& table = *doc.blocks.at(6).table;
  ASSERT_EQ(table.rows.size(), 2);
  ASSERT_EQ(table.rows.at(1).cells.size(), 2);
  EXPECT_EQ(table.rows.at(0).cells.at(0).right_edge, 4819);
  EXPECT_EQ(table.rows.at(0).cells.at(1).paragraphs.at(0).PlainText(), QStringLiteral("Preis"));
  EXPECT_EQ(table.rows.at(1).cells.at(1).paragraphs.at(0).PlainText(), QStringLiteral("9.900 €"));

  const Paragraph& picture = Para(doc, 7);
  ASSERT_EQ(picture.runs.size(), 3);
  ASSERT_TRUE(picture.runs.at(1).picture);
  EXPECT_EQ(picture.runs.at(1).picture->kind, Picture::Kind::kPng);
  EXPECT_EQ(picture.runs.at(1).picture->width_px, 60);
  EXPECT_EQ(QImage::fromData(picture.runs.at(1).picture->data).size(), QSize(4, 3));

  ASSERT_EQ(doc.styles.size(), 5);
  EXPECT_EQ(doc.styles.at(4).name, QStringLiteral("Titel"));
  EXPECT_TRUE(doc.styles.at(4).format.bold);
  EXPECT_EQ(doc.styles.at(4).alignment, Alignment::kCenter);
  EXPECT_TRUE(doc.styles.at(1).character);
}

TEST(RtfReaderTest, ReadsHandMadeWordStyleDocument) {
  const Document doc = ReadRichText(Fixture(QStringLiteral("handmade_word_style.rtf")));
  ASSERT_EQ(doc.blocks.size(), 3);
  // The field result is the text; the field instruction, the list table, the theme and
  // the data store stay out.
  EXPECT_EQ(Para(doc, 0).PlainText(), QStringLiteral("Schöne Grüße von Autohaus"));
  EXPECT_TRUE(Para(doc, 0).runs.at(1).format.italic);
  EXPECT_EQ(Para(doc, 0).runs.last().format.color, qRgb(5, 99, 193));
  EXPECT_TRUE(Para(doc, 0).runs.last().format.underline);
  // The list text stands for the bullet.
  EXPECT_EQ(Para(doc, 1).PlainText(), QStringLiteral("·\tKlimaanlage"));
  EXPECT_EQ(Para(doc, 1).runs.last().format.highlight, qRgb(255, 255, 0));
  // Central European and Greek fonts; hidden text is skipped; the JPEG of \shppict is
  // taken and the metafile of \nonshppict is not.
  const Paragraph& last = Para(doc, 2);
  EXPECT_EQ(last.PlainText(), QStringLiteral("Šč αGroß"));
  int pictures = 0;
  for (const richtext::Run& run : last.runs) {
    if (run.picture) {
      ++pictures;
      EXPECT_EQ(run.picture->kind, Picture::Kind::kJpeg);
      EXPECT_EQ(QImage::fromData(run.picture->data).size(), QSize(4, 3));
    }
  }
  EXPECT_EQ(pictures, 1);
  EXPECT_EQ(last.runs.last().format.half_points, 36);
}

TEST(RtfReaderTest, PlainTextReadsAsOneParagraphPerLine) {
  const Document doc = ReadRichText(QStringLiteral("ABS, ESP\r\nKlima\n\rLetzte\r\n"));
  ASSERT_EQ(doc.blocks.size(), 4);
  EXPECT_EQ(Para(doc, 0).PlainText(), QStringLiteral("ABS, ESP"));
  EXPECT_EQ(Para(doc, 1).PlainText(), QStringLiteral("Klima"));
  EXPECT_TRUE(Para(doc, 2).runs.isEmpty());
  EXPECT_EQ(Para(doc, 3).PlainText(), QStringLiteral("Letzte"));
  EXPECT_TRUE(ReadRichText(QString()).blocks.isEmpty());
  // Braces and backslashes of a plain text are text.
  EXPECT_EQ(Para(ReadRichText(QStringLiteral("a {b} \\par c")), 0).PlainText(),
            QStringLiteral("a {b} \\par c"));
}

struct CodePageCase {
  const char* rtf;
  const char* expected;  // UTF-8
};

class CodePageTest : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(CodePageTest, Decodes) {
  const Document doc = ReadRtf(QString::fromLatin1(GetParam().rtf));
  ASSERT_FALSE(doc.blocks.isEmpty());
  EXPECT_EQ(Para(doc, 0).PlainText(), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CodePageTest,
    ::testing::Values(
        CodePageCase{"{\\rtf1\\ansi Gr\\'fc\\'dfe \\'80}", "Grüße €"},  // default 1252
        CodePageCase{"{\\rtf1\\ansi\\ansicpg1250 \\'8a\\'e8}", "Šč"},
        CodePageCase{"{\\rtf1\\ansi\\ansicpg1251 \\'c0}", "А"},
        CodePageCase{"{\\rtf1\\ansi\\ansicpg99999 \\'e4}", "ä"},  // unknown: 1252
        CodePageCase{"{\\rtf1\\ansi\\ansicpg932 \\'e4}", "ä"},    // multi-byte: 1252
        CodePageCase{"{\\rtf1\\uc2 \\u8364xx!}", "€!"},
        CodePageCase{"{\\rtf1\\uc0 \\u8364 x}", "€x"},
        CodePageCase{"{\\rtf1 \\u-10179?\\u-8704?}", "\xF0\x9F\x98\x80"},  // surrogate pair
        CodePageCase{"{\\rtf1 \\u66\\'41C}", "BC"},  // \'hh is the skipped fallback
        CodePageCase{"{\\rtf1 a\\~b\\emdash c\\ldblquote d\\rdblquote}",
                     "a\xC2\xA0"
                     "b\xE2\x80\x94"
                     "c\xE2\x80\x9C"
                     "d\xE2\x80\x9D"}));

struct BadInput {
  const char* name;
  QString rtf;
};

QString Repeat(const char* part, int count) { return QString::fromLatin1(part).repeated(count); }

// Faults the reader once had or that hostile fields could carry: each must give a
// document without crashing or hanging. Inputs the fuzzer found are kept here.
TEST(RtfReaderTest, SurvivesBadInput) {
  const QList<BadInput> cases = {
      {"truncated", QStringLiteral("{\\rtf1\\ansi {\\b fett")},
      {"truncated control", QStringLiteral("{\\rtf1 a\\")},
      {"truncated hex", QStringLiteral("{\\rtf1 a\\'4")},
      {"unbalanced close", QStringLiteral("}}}{\\rtf1 a}}}}")},
      {"deep nesting", QStringLiteral("{\\rtf1 ") + Repeat("{", 100000) + QStringLiteral("x")},
      {"deep nesting closed", QStringLiteral("{\\rtf1 ") + Repeat("{\\b ", 5000) +
                                  QStringLiteral("x") + Repeat("}", 5000) + QStringLiteral("y}")},
      {"huge numbers", QStringLiteral("{\\rtf1\\fs99999999999999999999 \\cf-99999999999 "
                                      "\\li2147483648 \\u99999999999 a\\cellx-5\\row}")},
      {"huge bin", QStringLiteral("{\\rtf1{\\pict\\pngblip\\bin99999999999 ab}}")},
      {"negative bin", QStringLiteral("{\\rtf1{\\pict\\bin-5 ab}c}")},
      {"pict garbage", QStringLiteral("{\\rtf1{\\pict\\jpegblip zz9g}}")},
      {"uc huge", QStringLiteral("{\\rtf1\\uc99999999 \\u65 abc}")},
      {"long word", QStringLiteral("{\\rtf1\\") + Repeat("a", 100000) + QStringLiteral(" x}")},
      {"many cells", QStringLiteral("{\\rtf1 ") + Repeat("\\cellx1", 1000) +
                         Repeat("a\\cell", 1000) + QStringLiteral("\\row}")},
      {"cell without table", QStringLiteral("{\\rtf1 a\\cell b\\row c\\cell}")},
      {"colour index", QStringLiteral("{\\rtf1{\\colortbl;}\\cf5 \\highlight-1 a}")},
      {"font table unclosed", QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial")},
      {"stylesheet garbage", QStringLiteral("{\\rtf1{\\stylesheet{\\s-1 ;}{;}}\\s-1 a}")},
      {"nul bytes", QStringLiteral("{\\rtf1 a") + QChar(0) + QStringLiteral("b}")},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    const Document doc = ReadRichText(c.rtf);
    (void)doc.PlainText();
  }
  EXPECT_EQ(ReadRtf(QStringLiteral("{\\rtf1\\ansi {\\b fett")).PlainText(), QStringLiteral("fett"));
  // Leading white space and text behind the document's closing brace are not text.
  EXPECT_EQ(ReadRichText(QStringLiteral("\r\n {\\rtf1 a}b")).PlainText(), QStringLiteral("a"));
  // Content nested too deep is dropped, what follows it is kept.
  EXPECT_TRUE(ReadRtf(cases.at(5).rtf).PlainText().endsWith(QLatin1Char('y')));
}

}  // namespace
}  // namespace karvista::richtext
