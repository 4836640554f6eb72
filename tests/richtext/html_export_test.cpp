#include "richtext/html_export.h"

#include <gtest/gtest.h>

#include "richtext/rtf_reader.h"
#include "richtext/rtf_writer.h"
#include "test_util.h"

namespace karvista::richtext {
namespace {

using testing::TextRun;

QString Rtf(const char* body) {
  return QStringLiteral(
             "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}"
             "{\\colortbl;\\red128\\green128\\blue128;\\red255\\green0\\blue0;}") +
         QString::fromLatin1(body) + QLatin1Char('}');
}

TEST(HtmlExportTest, MapsPointSizesToClassicSizes) {
  struct Case {
    int points;
    int size;
  };
  const Case cases[] = {{1, 1},  {8, 1},  {9, 1},  {10, 2}, {11, 2}, {12, 3}, {13, 3}, {14, 4},
                        {17, 4}, {18, 5}, {23, 5}, {24, 6}, {35, 6}, {36, 7}, {72, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    EXPECT_EQ(HtmlFontSize(c.points * 2), c.size);
  }
  EXPECT_EQ(HtmlFontSize(19), 1);  // 9.5 pt
}

TEST(HtmlExportTest, RewritesEverySizeByTheTable) {
  const char* em[] = {"0.8", "1.0", "1.2", "1.4", "1.6", "1.8", "2.0"};
  for (int size = 1; size <= 7; ++size) {
    const QString found = QStringLiteral("<font size=\"%1\">x</font>").arg(size);
    EXPECT_EQ(RewriteLegacyFontSizes(found),
              QStringLiteral("<font style=\"font-size:%1em\" \">x</font>").arg(em[size - 1]));
  }
  EXPECT_EQ(RewriteLegacyFontSizes(QStringLiteral("<font size=\"9\">")),
            QStringLiteral("<font size=\"9\">"));
  // End to end: 9 pt, 12 pt and 36 pt.
  EXPECT_EQ(RichTextToHtml(Rtf("\\fs18 a\\fs24 b\\fs72 c"), HtmlVariant::kDesktop),
            QStringLiteral("<font style=\"font-size:0.8em\" \">a</font>"
                           "<font style=\"font-size:1.2em\" \">b</font>"
                           "<font style=\"font-size:2.0em\" \">c</font><br />"));
}

TEST(HtmlExportTest, WritesOneLinePerParagraph) {
  EXPECT_EQ(RichTextToHtml(Rtf("Eins\\par\\par Zwei\\line Drei\\par"), HtmlVariant::kDesktop),
            QStringLiteral("Eins<br />\r\n<br />\r\nZwei<br />Drei<br />"));
  // Plain text from the stock import: one paragraph per line.
  EXPECT_EQ(RichTextToHtml(QStringLiteral("ABS\r\nESP"), HtmlVariant::kDesktop),
            QStringLiteral("ABS<br />\r\nESP<br />"));
  EXPECT_EQ(RichTextToHtml(QString(), HtmlVariant::kDesktop), QString());
}

TEST(HtmlExportTest, EscapesTheDealersText) {
  EXPECT_EQ(RichTextToHtml(QStringLiteral("<b>Preis</b> & Co > alles"), HtmlVariant::kDesktop),
            QStringLiteral("&lt;b&gt;Preis&lt;/b&gt; &amp; Co &gt; alles<br />"));
  EXPECT_EQ(RichTextToHtml(Rtf("a  b\\tab c\\~d \"q\" \\'e4"), HtmlVariant::kDesktop),
            QStringLiteral("a &nbsp;b&nbsp;&nbsp;&nbsp;&nbsp;c&nbsp;d \"q\" ä<br />"));
}

TEST(HtmlExportTest, WritesFormatsAsElements) {
  EXPECT_EQ(RichTextToHtml(Rtf("{\\b b}{\\i i}{\\ul u}{\\strike s}{\\super 2}{\\sub 3}"
                               "{\\cf2 rot}{\\highlight2 mark}"),
                           HtmlVariant::kDesktop),
            QStringLiteral("<b>b</b><i>i</i><u>u</u><s>s</s><sup>2</sup><sub>3</sub>"
                           "<font color=\"#ff0000\">rot</font>"
                           "<span style=\"background-color:#ff0000\">mark</span><br />"));
  EXPECT_EQ(DocumentToHtmlFragment(ReadRtf(Rtf("\\qc Mitte\\par\\pard\\qr\\li300 Rechts\\par"))),
            QStringLiteral("<span style=\"display:block;text-align:center;\">Mitte</span>\r\n"
                           "<span style=\"display:block;text-align:right;margin-left:20px;\">"
                           "Rechts</span>"));
}

TEST(HtmlExportTest, WritesTablesAndPicturesOnOneLine) {
  const QString html = DocumentToHtmlFragment(testing::SampleDocument());
  const QStringList lines = html.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 7);
  EXPECT_EQ(lines.at(4),
            QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>"
                           "<td style=\"width:192px\"><font size=\"2\">Zelle 0.0</font></td>"
                           "<td style=\"width:192px\"><font size=\"2\">Zelle 0.1</font></td>"
                           "</tr><tr>"
                           "<td style=\"width:192px\"><font size=\"2\">Zelle 1.0</font></td>"
                           "<td style=\"width:192px\"><font size=\"2\">Zelle 1.1</font></td>"
                           "</tr></table>"));
  EXPECT_TRUE(lines.at(5).startsWith(QStringLiteral(
      "<font size=\"2\">Bild: </font><font size=\"2\"><img src=\"data:image/jpeg;base64,/9j/")));
  EXPECT_TRUE(lines.at(5).endsWith(
      QStringLiteral("\" width=\"40\" height=\"30\" alt=\"\" /></font><br />")));
  EXPECT_EQ(lines.at(6), QStringLiteral("<br />"));
}

TEST(HtmlExportTest, MacrosPassThroughTheExportUnchanged) {
  // Not escaped, whole even when the user's formatting changes inside the braces, and a
  // grey marker alone in its font element.
  Document doc;
  Paragraph& p = doc.AddParagraph();
  CharFormat grey;
  grey.color = qRgb(128, 128, 128);
  CharFormat bold;
  bold.bold = true;
  p.runs << TextRun(QStringLiteral("a<b {{Script,<i>x</i>"))
         << TextRun(QStringLiteral(" & y}} "), bold)
         << TextRun(QStringLiteral("vor {{Mail,a@b.de}} nach"), grey);
  EXPECT_EQ(DocumentToHtmlFragment(doc),
            QStringLiteral("a&lt;b {{Script,<i>x</i> & y}}<b> </b>"
                           "<font color=\"#808080\">vor </font>"
                           "<font color=\"#808080\">{{Mail,a@b.de}}</font>"
                           "<font color=\"#808080\"> nach</font><br />"));
  EXPECT_EQ(RichTextToHtml(WriteRtf(doc), HtmlVariant::kDesktop),
            QStringLiteral("a&lt;b <i>x</i> & y<b> </b>"
                           "<font color=\"#808080\">vor </font>"
                           "<a href=\"mailto:a@b.de\">a@b.de</a>"
                           "<font color=\"#808080\"> nach</font><br />"));
}

TEST(HtmlExportTest, ExpandsGreyMarkersOfTheEditorWithTheirSize) {
  const QString html = RichTextToHtml(
      Rtf("{\\fs20\\cf1\\protect \\{\\{YouTube,https://www.youtube.com/embed/abc,560,315\\}\\}}"),
      HtmlVariant::kMobile);
  EXPECT_EQ(html,
            QStringLiteral("<font style=\"font-size:1.0em\" \">\t<div class=\"responsive-video\">"
                           "<iframe width=\"560\" height=\"315\" "
                           "src=\"https://www.youtube.com/embed/abc?rel=0&autoplay=1\" "
                           "frameborder=\"0\" allowfullscreen></iframe></div></font><br />"));
}

}  // namespace
}  // namespace karvista::richtext
