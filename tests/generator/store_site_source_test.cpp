#include "generator/store_site_source.h"

#include <gtest/gtest.h>

#include "base/progress.h"
#include "generator/site_builders.h"
#include "generator/site_generator.h"
#include "store/connection.h"
#include "store/template_set.h"
#include "support/temp_dir.h"

namespace karvista::generator {
namespace {

// A branch directory made from the program's template set plus one home entry with a
// picture and two further pictures, written through the engine as the editor would.
class StoreSiteSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    branch_ = dir_.path() + QStringLiteral("12345/");
    store::CreateTemplateTableSet(branch_);
    store::Connection c(branch_);
    c.Connect();
    c.Execute(
        QStringLiteral("INSERT INTO home (\"Titel2\", \"Text\", \"Bild\", \"Bild-Pfad\", "
                       "\"Breite\", \"Hoehe\") VALUES ('Angebot', 'Text', :b, 'a.png', 400, 300)"),
        {{"b", picture_}});
    home_id_ = c.Query(QStringLiteral("SELECT \"ID\" FROM home")).front().Int("ID");
    for (int i = 0; i < 2; ++i)
      c.Execute(QStringLiteral("INSERT INTO whome (\"MID\", \"Bild\", \"Bild-Pfad\", \"Breite\", "
                               "\"Hoehe\") VALUES (:m, :b, 'w.png', 400, 300)"),
                {{"m", home_id_}, {"b", picture_}});
    c.Execute(QStringLiteral(
                  "INSERT INTO whome (\"MID\", \"Bild\", \"Bild-Pfad\") VALUES (999, :b, 'x.png')"),
              {{"b", picture_}});
  }

  karvista::testing::TempDir dir_;
  QString branch_;
  QByteArray picture_ = testing::TestPicture(400, 300);
  qint64 home_id_ = 0;
};

TEST_F(StoreSiteSourceTest, ReadsRowsWithoutTheirBlobsAndBlobsWhenAsked) {
  const StoreSiteSource source(branch_);
  const SiteRows home = source.Rows(QStringLiteral("home"));
  ASSERT_EQ(home.size(), 1u);
  EXPECT_EQ(home[0].String(QStringLiteral("titel2")), QStringLiteral("Angebot"));
  EXPECT_EQ(home[0].BlobSize(QStringLiteral("Bild")), picture_.size());
  EXPECT_EQ(home[0].Value(QStringLiteral("Bild")).typeId() == QMetaType::QByteArray, false);
  EXPECT_EQ(source.Blob(QStringLiteral("home"), home[0].key(), QStringLiteral("Bild")), picture_);
  EXPECT_EQ(source.Details(QStringLiteral("whome"), home_id_).size(), 2u);
  EXPECT_TRUE(source.Single(QStringLiteral("allgemein")).IsValid());
  EXPECT_FALSE(source.Rows(QStringLiteral("menu")).empty());
  EXPECT_FALSE(source.HasTable(QStringLiteral("gibtesnicht")));
  EXPECT_TRUE(source.Rows(QStringLiteral("gibtesnicht")).empty());
}

TEST_F(StoreSiteSourceTest, ARunOverTheStoreWritesTheSite) {
  const StoreSiteSource source(branch_);
  SiteRunSettings settings;
  settings.site_directory = dir_.path() + QStringLiteral("site/");
  settings.preview_mode = false;
  GenerationHost host;
  base::NullProgress progress;
  const GenerationResult result = GenerateSite(source, host, progress, nullptr, settings, "start");
  EXPECT_TRUE(result.written_files.contains(QStringLiteral("index.php")));
  EXPECT_EQ(dir_.Read(QStringLiteral("site/images/home-1.png")), picture_);
  EXPECT_EQ(dir_.Read(QStringLiteral("site/images/home-1-2.png")), picture_);
  EXPECT_TRUE(
      dir_.Read(QStringLiteral("site/index.php")).contains("<h2 class=\"u2\">Angebot</h2>"));
}

}  // namespace
}  // namespace karvista::generator
