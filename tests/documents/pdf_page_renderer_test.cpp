#include "documents/pdf_page_renderer.h"

#include <gtest/gtest.h>

#include <QFile>

#include "support/temp_dir.h"

namespace karvista::documents {
namespace {

QString Fixture(const char* name) {
  return QStringLiteral(TEST_DATA_DIR "/pictures/") + QString::fromLatin1(name);
}

TEST(PdfPageRendererTest, RenderSizeGivesAtLeastWhatTheSlotTakes) {
  const QSizeF a4(595, 842);
  EXPECT_EQ(RenderSize(a4, {800, 0}), QSize(1240, 1755));     // 150 dpi is enough
  EXPECT_EQ(RenderSize(a4, {1920, 200}), QSize(1920, 2718));  // the logo's width
  EXPECT_EQ(RenderSize(QSizeF(842, 100), {0, 200}), QSize(1755, 209));
  const QSize huge = RenderSize(QSizeF(14400, 14400), {});
  EXPECT_LE(double(huge.width()) * huge.height(), 40e6);
}

TEST(PdfPageRendererTest, BitmapNamesFollowThePdfAndPage) {
  EXPECT_EQ(PageBitmapFile("/p/temp/", "/x/Preisliste.pdf", 1), "/p/temp/Preisliste_1.bmp");
  EXPECT_EQ(PageBitmapFile("/p/temp", "/x/a.b.pdf", 12), "/p/temp/a.b_12.bmp");
}

class LadePdfTest : public ::testing::Test {
 protected:
  QString temp() const { return dir_.path() + QStringLiteral("temp/"); }
  karvista::testing::TempDir dir_;
  base::ScriptedInteraction ui_;
};

TEST_F(LadePdfTest, ASinglePageIsRenderedWithoutAsking) {
  int asked = 0;
  const PdfPageResult r = LadePDF(Fixture("Preisliste.pdf"), temp(), ui_,
                                  [&](PdfDocument&) { return ++asked; }, {800, 0});
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(r.page, 1);
  EXPECT_EQ(r.file, temp() + QStringLiteral("Preisliste_1.bmp"));
  const QImage image(r.file);
  EXPECT_EQ(image.size(), QSize(1240, 1755));
  EXPECT_EQ(QColor(image.pixel(620, 877)), QColor(255, 0, 0));
  EXPECT_EQ(QColor(image.pixel(3, 3)), QColor(255, 255, 255));
}

TEST_F(LadePdfTest, ThePickedPageOfFiveIsRendered) {
  int pages = 0;
  const PdfPageResult r = LadePDF(Fixture("five_pages.pdf"), temp(), ui_,
                                  [&](PdfDocument& d) {
                                    pages = d.page_count();
                                    return 3;
                                  },
                                  {800, 0});
  EXPECT_EQ(pages, 5);
  EXPECT_EQ(r.page, 3);
  EXPECT_TRUE(r.file.endsWith(QStringLiteral("/five_pages_3.bmp")));
  EXPECT_EQ(QColor(QImage(r.file).pixel(620, 877)), QColor(0, 0, 255));
}

TEST_F(LadePdfTest, NoPageMeansNoFile) {
  const PdfPageResult r =
      LadePDF(Fixture("five_pages.pdf"), temp(), ui_, [](PdfDocument&) { return 0; }, {});
  EXPECT_EQ(r.page, 0);
  EXPECT_TRUE(r.file.isEmpty());
  EXPECT_TRUE(ui_.shown().isEmpty());
  EXPECT_FALSE(QFile::exists(temp() + QStringLiteral("five_pages_1.bmp")));
}

TEST_F(LadePdfTest, AFileThatIsNoPdfGivesNoPageAndAReason) {
  const PdfPageResult r =
      LadePDF(Fixture("broken.pdf"), temp(), ui_, [](PdfDocument&) { return 1; }, {});
  EXPECT_EQ(r.page, 0);
  ASSERT_EQ(ui_.shown().size(), 1);
  EXPECT_EQ(ui_.shown()[0].caption, "PDF laden");
  const PdfPageResult missing =
      LadePDF(Fixture("nicht-da.pdf"), temp(), ui_, [](PdfDocument&) { return 1; }, {});
  EXPECT_EQ(missing.page, 0);
  EXPECT_TRUE(ui_.shown().back().text.contains("Die Datei wurde nicht gefunden."));
}

TEST_F(LadePdfTest, AWrongPasswordThreeTimesGivesUp) {
  for (int i = 0; i < 3; ++i) ui_.Queue(std::optional<QString>(QStringLiteral("falsch")));
  const PdfPageResult r =
      LadePDF(Fixture("protected.pdf"), temp(), ui_, [](PdfDocument&) { return 1; }, {});
  EXPECT_EQ(r.page, 0);
  EXPECT_FALSE(ui_.answers_left());
  EXPECT_TRUE(ui_.shown().back().text.contains("Das Kennwort ist falsch."));
}

}  // namespace
}  // namespace karvista::documents
