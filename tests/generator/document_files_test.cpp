#include "generator/document_files.h"

#include <gtest/gtest.h>

#include <QFile>

#include "base/progress.h"
#include "generator/picture_scaler.h"
#include "generator/site_builders.h"
#include "generator/site_generator.h"
#include "support/temp_dir.h"

// Documents are published under their stored file name in data/. Two documents of the same
// name (picked from different folders, or on different offers) used to overwrite each other
// there, and every link led to the last one written.
namespace karvista::generator {
namespace {

TEST(DocumentFilesTest, NumberedNamesKeepTheExtension) {
  EXPECT_EQ(NumberedFileName(QStringLiteral("preise.pdf"), 2), QStringLiteral("preise-2.pdf"));
  EXPECT_EQ(NumberedFileName(QStringLiteral("a.b.xls"), 3), QStringLiteral("a.b-3.xls"));
  EXPECT_EQ(NumberedFileName(QStringLiteral("liesmich"), 2), QStringLiteral("liesmich-2"));
}

struct LayoutCase {
  const char* layout;
  const char* page;         // the free page of the desktop run
  const char* mobile_page;  // empty: the run writes none
  const char* link;         // how the desktop page links a document, %1 the file
};

class DocumentSiteNamesTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DocumentSiteNamesTest, EachDocumentGetsItsOwnFileAndLink) {
  const LayoutCase& c = GetParam();
  MemorySiteSource s = testing::SmallBranch(QString::fromUtf8(c.layout));
  // The branch has preisliste.pdf on the first offer of Top1 already.
  const SiteRows offers = s.Rows(QStringLiteral("top1"));
  ASSERT_GE(offers.size(), 2u);
  s.Add(QStringLiteral("dtop1"), {{"MID", offers[0].key()},
                                  {"Datei", QByteArray("%PDF-1.4 Lager")},
                                  {"Datei-Pfad", "d:\\lager\\preisliste.pdf"},
                                  {"Text", "Preisliste Lager"}});
  s.Add(QStringLiteral("dtop1"), {{"MID", offers[1].key()},
                                  {"Datei", QByteArray("%PDF-1.4 Klima")},
                                  {"Datei-Pfad", "preisliste.pdf"},
                                  {"Text", "Preisliste Klima"}});
  // The protected page has a folder of its own: the same name there clashes with nothing.
  s.Add(QStringLiteral("dtops1"), {{"MID", s.Rows(QStringLiteral("tops1")).front().key()},
                                   {"Datei", QByteArray("%PDF-1.4 Partner")},
                                   {"Datei-Pfad", "preisliste.pdf"},
                                   {"Text", "Preisliste Partner"}});

  karvista::testing::TempDir dir;
  const QString site = dir.path() + QStringLiteral("site/");
  SiteRunSettings settings;
  settings.preview_mode = false;
  settings.site_directory = site;
  settings.current_site_url = QStringLiteral("www.sonnenberg.example");
  settings.customer_number = QStringLiteral("12345");
  settings.now = QDateTime(QDate(2026, 5, 1), QTime(10, 0));
  GenerationHost host;
  base::NullProgress progress;
  auto scaler = MakeImagingScaler(QString(), 0);
  const GenerationResult result =
      GenerateSite(s, host, progress, scaler.get(), settings, QStringLiteral("start"));
  ASSERT_TRUE(result.written_files.contains(QString::fromUtf8(c.page)))
      << result.written_files.join(QLatin1Char(' ')).toStdString();

  const struct {
    const char* file;
    const char* bytes;
    const char* caption;
  } expected[] = {{"data/preisliste.pdf", "%PDF-1.4 Preisliste", "Preisliste"},
                  {"data/preisliste-2.pdf", "%PDF-1.4 Lager", "Preisliste Lager"},
                  {"data/preisliste-3.pdf", "%PDF-1.4 Klima", "Preisliste Klima"}};
  const QString page = QString::fromUtf8(dir.Read(QStringLiteral("site/") + c.page));
  const QString mobile = *c.mobile_page
                             ? QString::fromUtf8(dir.Read(QStringLiteral("site/") + c.mobile_page))
                             : QString();
  for (const auto& e : expected) {
    SCOPED_TRACE(e.file);
    EXPECT_EQ(dir.Read(QStringLiteral("site/") + e.file), QByteArray(e.bytes));
    const QString link = QString::fromUtf8(c.link).arg(QLatin1String(e.file)) +
                         QString::fromUtf8(e.caption) + QStringLiteral("</a>");
    EXPECT_TRUE(page.contains(link)) << link.toStdString() << "\n" << page.toStdString();
    if (!mobile.isEmpty()) {
      EXPECT_TRUE(mobile.contains(QStringLiteral("<li><a href=\"../%1\" target=\"_blank\" "
                                                 "rel=\"external\">%2</a>")
                                      .arg(QLatin1String(e.file), QString::fromUtf8(e.caption))))
          << mobile.toStdString();
    }
  }
  EXPECT_FALSE(QFile::exists(site + QStringLiteral("data/preisliste-4.pdf")));
  EXPECT_EQ(dir.Read(QStringLiteral("site/gesichert/data/preisliste.pdf")),
            QByteArray("%PDF-1.4 Partner"));
  EXPECT_EQ(dir.Read(QStringLiteral("site/gesichert/data/haendler.pdf")),
            QByteArray("%PDF-1.4 Haendlerpreise"));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, DocumentSiteNamesTest,
    ::testing::Values(
        LayoutCase{"Modern Normal", "top1.php", "mobil/top1.php",
                   "<p class=\"wbilder\"><a target=\"_blank\" href=\"%1\">"},
        LayoutCase{"Classic", "top1.htm", "mobil/top1.htm",
                   "<p align=\"center\"><font face=\"Arial\" size=\"2\"><a target=\"_blank\" "
                   "href=\"%1\">"}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) {
      return info.index == 0 ? std::string("modern") : std::string("classic");
    });

}  // namespace
}  // namespace karvista::generator
