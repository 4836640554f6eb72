// The road of the "Google-Maps-Assistent": the dealer copies the map's embed code and pastes it
// into the directions text; the page then shows the map.
#include <QClipboard>
#include <QMimeData>

#include "editor/embed_wizard.h"
#include "gui/dealer_fixture.h"
#include "gui/toolkit/db_rich_edit.h"
#include "richtext/html_export.h"

namespace karvista::gui {
namespace {

const QString kMapCode = QStringLiteral(
    "<iframe src=\"https://www.google.com/maps/embed?pb=!1m18!1m12!1m3!1d2428.4!2d13.37!3d52.51"
    "!2m3!1f0!2f0!3f0!3m2!1i1024!2i768!4f13.1!3m3!1m2!1s0x0%3A0x0!2zNTLCsDMw!5e0!3m2!1sde!2sde"
    "!4v1600000000000!5m2!1sde!2sde\" width=\"440\" height=\"440\" style=\"border:0;\" "
    "allowfullscreen=\"\" loading=\"lazy\" referrerpolicy=\"no-referrer-when-downgrade\">"
    "</iframe>");

class MapPasteTest : public DealerTest {
 protected:
  // Pastes the text with Strg+V into the directions text and returns the page's HTML.
  QString PasteAndPublish(const QString& text) {
    auto* editor = On<DBRichEdit>(1, "Text");
    EXPECT_NE(editor, nullptr);
    editor->setFocus();
    QApplication::clipboard()->setText(text);
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    editor->FlushToRecord();
    T("TableAnfahrt").CheckBrowseMode();
    return richtext::RichTextToHtml(Stored("SELECT Text FROM anfahrt LIMIT 1").toString(),
                                    richtext::HtmlVariant::kDesktop);
  }
};

TEST_F(MapPasteTest, ThePastedEmbedCodeOfTheMapServiceBecomesTheMap) {
  Open();
  editor_->ShowPage(1);
  const QString html = PasteAndPublish(kMapCode);
  EXPECT_TRUE(html.contains("<iframe src=\"https://www.google.com/maps/embed?pb=!1m18"))
      << html.toStdString();
  EXPECT_TRUE(html.contains("width=\"440\" height=\"440\"")) << html.toStdString();
  EXPECT_FALSE(html.contains("&lt;iframe")) << html.toStdString();
  EXPECT_FALSE(html.contains("{{")) << html.toStdString();
}

TEST_F(MapPasteTest, OtherCodeIsPastedAsText) {
  Open();
  editor_->ShowPage(1);
  const QString html = PasteAndPublish(
      "<iframe src=\"https://fremd.example/maps/embed?pb=1\" onload=\"alert(1)\"></iframe>");
  EXPECT_TRUE(html.contains("&lt;iframe")) << html.toStdString();
  EXPECT_FALSE(html.contains("<iframe")) << html.toStdString();
}

TEST(MapEmbedMarkerTest, TakesOnlyTheMapServicesIframeAndWritesItAnew) {
  const std::optional<QString> marker = editor::MapEmbedMarker(QStringLiteral("  ") + kMapCode);
  ASSERT_TRUE(marker.has_value());
  EXPECT_TRUE(marker->startsWith("{{Script,<iframe src=\"https://www.google.com/maps/embed?pb="));
  EXPECT_TRUE(marker->endsWith("></iframe>}}"));
  for (const char* other : {
           "<iframe src=\"http://www.google.com/maps/embed?pb=1\"></iframe>",  // not https
           "<iframe src=\"https://www.google.com.evil.example/maps/embed?pb=1\"></iframe>",
           "<iframe src=\"https://www.google.com/maps/embed?pb=1\" onload=\"x()\"></iframe><script>"
           "x()</script>",
           "<iframe src=\"https://www.google.com/maps/embed?pb=}}{{Script,x\"></iframe>",
           "Lindenallee 42, Sonnental",
       })
    EXPECT_FALSE(editor::MapEmbedMarker(QString::fromUtf8(other)).has_value()) << other;
  // Attributes other than address and size are not taken over.
  const auto handler = editor::MapEmbedMarker(QStringLiteral(
      "<iframe src=\"https://www.google.de/maps/embed?pb=1\" onload=\"x()\" width=\"9;x\">"
      "</iframe>"));
  ASSERT_TRUE(handler.has_value());
  EXPECT_FALSE(handler->contains("onload"));
  EXPECT_TRUE(handler->contains("width=\"440\""));
}

}  // namespace
}  // namespace karvista::gui
