#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "base/error.h"
#include "base/progress.h"
#include "generator/content_pages.h"
#include "generator/golden.h"
#include "generator/link_templates.h"
#include "generator/menu_lookup.h"
#include "generator/mobile_content_pages.h"
#include "generator/page_file.h"
#include "generator/page_frame.h"
#include "generator/picture_scaler.h"
#include "generator/site_builders.h"
#include "generator/site_generator.h"
#include "generator/writer_run.h"
#include "imaging/picture_info.h"
#include "support/temp_dir.h"

namespace karvista::generator {
namespace {

using testing::SmallBranch;
using testing::TestPicture;

// One generation run into a fresh folder, with the fixed clock and branch values of the
// golden sites.
struct Run {
  karvista::testing::TempDir dir;
  base::RecordingProgress progress;
  GenerationResult result;

  QString site() const { return dir.path() + QStringLiteral("site/"); }
  QByteArray Bytes(const QString& rel) const { return dir.Read(QStringLiteral("site/") + rel); }
  QString Text(const QString& rel) const { return QString::fromUtf8(Bytes(rel)); }
  QStringList Lines(const QString& rel) const { return Text(rel).split(QStringLiteral("\r\n")); }
  bool Exists(const QString& rel) const { return QFileInfo::exists(site() + rel); }
};

std::unique_ptr<Run> Generate(const SiteSource& source, bool preview,
                              const std::function<void(SiteRunSettings&)>& tweak = {}) {
  auto run = std::make_unique<Run>();
  run->dir.Write(
      QStringLiteral("ablink.dat"),
      "[Link]\r\n21=[url]\r\n20=http://rechner.example/af.php?b=[benzinpreis]&g=[gaspreis]"
      "&v=[verbrauch]&f=[fahrleistung]&s=[system]\r\n[Breite]\r\n20=720\r\n[Hoehe]\r\n"
      "20=560\r\n");
  SiteRunSettings settings;
  settings.preview_mode = preview;
  settings.site_directory = run->site();
  settings.current_site_url = QStringLiteral("www.sonnenberg.example");
  settings.customer_number = QStringLiteral("12345");
  settings.link_templates_path = run->dir.File(QStringLiteral("ablink.dat"));
  settings.now = QDateTime(QDate(2026, 5, 1), QTime(10, 0));
  if (tweak) tweak(settings);
  GenerationHost host;
  auto scaler = MakeImagingScaler(QString(), 0);
  run->result = GenerateSite(source, host, run->progress, scaler.get(), settings, "start");
  return run;
}

// --- golden sites -----------------------------------------------------------------------

struct GoldenCase {
  const char* name;
  const char* layout;
  bool preview;
};

// Shown by gtest in place of the case's bytes.
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << "golden site " << c.name; }

class GoldenSiteTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenSiteTest, WritesTheExpectedFiles) {
  const GoldenCase& c = GetParam();
  testing::TimeZoneScope zone("Europe/Berlin");  // the XML sitemap writes local times
  MemorySiteSource source = SmallBranch(QString::fromUtf8(c.layout));
  auto run = Generate(source, c.preview,
                      [](SiteRunSettings& s) { s.map_location = QStringLiteral("4711"); });
  EXPECT_TRUE(testing::MatchesGoldenSite(run->site(), QString::fromUtf8(c.name)));
}

INSTANTIATE_TEST_SUITE_P(GoldenSites, GoldenSiteTest,
                         ::testing::Values(GoldenCase{"normal_preview", "Modern Normal", true},
                                           GoldenCase{"normal_publish", "Modern Normal", false},
                                           GoldenCase{"untermenu_preview", "Modern Untermenu",
                                                      true},
                                           GoldenCase{"quer_publish", "Modern Quer", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the line writer ---------------------------------------------------------------------

TEST(PageFileTest, WritesUtf8WithCrLfAndWithoutByteOrderMark) {
  karvista::testing::TempDir dir;
  PageFile file(dir.File("a/b.htm"));
  file.WriteLine(QStringLiteral("ä"));
  file.WriteText(QStringLiteral("x"));
  file.WriteMemoLines(QStringLiteral("1\r\n2"));
  file.Close();
  EXPECT_EQ(dir.Read("a/b.htm"), QByteArray("\xC3\xA4\r\nx1\r\n2\r\n"));
}

TEST(PageFileTest, ClassicPagesStayInTheCodePageAndLoseNothing) {
  karvista::testing::TempDir dir;
  PageFile file(dir.File("c.htm"), PageEncoding::kWindows1252);
  file.WriteLine(QStringLiteral("ä€") + QChar(0x0141));
  file.Close();
  EXPECT_EQ(dir.Read("c.htm"), QByteArray("\xE4\x80&#321;\r\n"));
}

TEST(PageFileTest, AFileThatCannotBeWrittenEndsWithAGermanMessage) {
  karvista::testing::TempDir dir;
  dir.Write("blocked", "a file where a folder should be");
  PageFile file(dir.File("blocked/index.htm"));
  file.WriteLine(QStringLiteral("x"));
  try {
    file.Close();
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("konnte nicht geschrieben werden")))
        << e.message().toStdString();
  }
}

// --- the run -----------------------------------------------------------------------------

QStringList Pages(const QStringList& files) {
  QStringList pages;
  for (const QString& f : files)
    if (f.endsWith(QLatin1String(".htm")) || f.endsWith(QLatin1String(".php"))) pages << f;
  pages.sort();
  return pages;
}

TEST(GenerateSiteTest, InactivePagesAreNotWritten) {
  MemorySiteSource only_fixed;
  testing::AddDealerRecords(only_fixed, QStringLiteral("Modern Normal"));
  testing::AddStandardMenu(only_fixed, {}, false);
  auto run = Generate(only_fixed, true);
  QStringList written = run->result.written_files;
  written.sort();
  // The always-written pages, the logo, the layout style sheet and the mobile site; nomail.htm
  // stands in for the mail script in preview.
  EXPECT_EQ(written.join(QLatin1Char(' ')).toStdString(),
            "404.htm css/var2.css datenschutz.htm images/logo.png impressum.htm index.htm mail.htm "
            "meinung.htm mobil/datenschutz.htm mobil/impressum.htm mobil/index.htm "
            "mobil/meinung.htm mobil/noextern.htm mobil/nomail.htm nomail.htm sitemap.htm");
  EXPECT_EQ(run->result.open_file, run->site() + "start.htm");
}

TEST(GenerateSiteTest, ProgressCountsTheActivePagesAndEveryPageHead) {
  MemorySiteSource source = SmallBranch();
  auto run = Generate(source, true);
  // Active among the counted numbers: 1 2 3 4 5 6 17 21 22 34 = 10; the bar runs to 10 + 6.
  EXPECT_EQ(run->progress.calls().mid(0, 3),
            (QStringList{"caption Webseiten werden erzeugt", "max 16", "pos 0"}));
  // One step per desktop page head: index, the 10 active pages, meinung, mail, nomail,
  // impressum, datenschutz, 404 and sitemap. Mobile pages have a head of their own.
  EXPECT_EQ(run->progress.calls().count("step 1"), 18);
}

TEST(GenerateSiteTest, PreviewPagesHaveNoPhpAndPublishedPagesHaveTheirPrologue) {
  MemorySiteSource source = SmallBranch();
  auto preview = Generate(source, true);
  for (const QString& page : Pages(preview->result.written_files)) {
    EXPECT_FALSE(preview->Text(page).contains(QStringLiteral("<?php"))) << page.toStdString();
    EXPECT_TRUE(preview->Text(page).contains(QStringLiteral("file:///"))) << page.toStdString();
  }
  auto publish = Generate(source, false);
  for (const QString& page : Pages(publish->result.written_files)) {
    // The mobile preview's stand-in for outside links is a plain page in both modes.
    if (page == QLatin1String("mobil/noextern.htm")) {
      EXPECT_FALSE(publish->Text(page).contains(QStringLiteral("<?php")));
      continue;
    }
    EXPECT_TRUE(page.endsWith(".php")) << page.toStdString();
    EXPECT_TRUE(publish->Lines(page).first() == QStringLiteral("<?php")) << page.toStdString();
    EXPECT_FALSE(publish->Text(page).contains(QStringLiteral("file:///"))) << page.toStdString();
  }
}

// The page reaches the open site through the parent folder; its own pictures lie in its
// folder, behind its password.
TEST(GenerateSiteTest, TheProtectedPageReachesTheSiteThroughTheParentFolder) {
  MemorySiteSource source = SmallBranch();
  auto run = Generate(source, false);
  const QString page = run->Text("gesichert/index.php");
  EXPECT_TRUE(page.contains("include '../detectmobilebrowser.php';"));
  EXPECT_TRUE(page.contains("<link href=\"../css/layout2.css\" rel=\"stylesheet\""));
  EXPECT_TRUE(page.contains("<script src=\"../js/jquery-1.10.2.min.js\""));
  EXPECT_TRUE(page.contains("src=\"images/topsec1-1.png\""));
  EXPECT_TRUE(run->Exists("gesichert/images/topsec1-1.png"));
  EXPECT_FALSE(run->Exists("images/topsec1-1.png"));
  // The server thumbnail script serves only the open images/: the browser scales.
  EXPECT_TRUE(
      page.contains("<a href=\"images/topsec1-1-1.png\" rel=\"QV2box[topsec1-1]\"><img "
                    "class=\"border pic\" src=\"images/topsec1-1-1.png\" width=\"120\" "
                    "height=\"80\" alt=\"Händlerpreise\" /></a>"));
  EXPECT_FALSE(page.contains("p=topsec1"));
  EXPECT_TRUE(run->Exists("gesichert/images/topsec1-1-1.png"));
  EXPECT_TRUE(page.contains("href=\"data/haendler.pdf\""));
  EXPECT_TRUE(run->Exists("gesichert/data/haendler.pdf"));
  EXPECT_FALSE(run->Exists("data/haendler.pdf"));
  EXPECT_TRUE(page.contains("<img id=\"logo\" src=\"../images/logo.png\""));
  EXPECT_TRUE(page.contains("<a href=\"../impressum.php\">Impressum</a>"));
  EXPECT_TRUE(page.contains("/mobil/gesichert/index.php"));
}

TEST(GenerateSiteTest, UmlautsReachThePageAsUtf8) {
  MemorySiteSource source = SmallBranch();
  auto run = Generate(source, true);
  EXPECT_TRUE(run->Bytes("top1.htm")
                  .contains("Komplettr\xC3\xA4"
                            "der"));
  EXPECT_FALSE(run->Bytes("top1.htm").startsWith("\xEF\xBB\xBF"));
}

TEST(GenerateSiteTest, FieldTextsInAttributesAreEscaped) {
  MemorySiteSource source = SmallBranch();
  auto run = Generate(source, true);
  const QString index = run->Text("index.htm");
  EXPECT_TRUE(
      index.contains("content=\"18&quot; Alufelgen im Angebot,Öffnungszeiten über "
                     "Weihnachten,Autohaus Sonnenberg,"));
  EXPECT_TRUE(index.contains("<h2 class=\"u2\">18&quot; Alufelgen im Angebot</h2>"));
  EXPECT_TRUE(
      index.contains("<li><a href=\"http://www.hersteller.example/?a=1&amp;b=2\" target=\"_blank\" "
                     "title=\"Hersteller\">Hersteller</a></li>"));
}

TEST(GenerateSiteTest, KeywordsComeFromKeyAndFurtherKeywordsWithoutDoubles) {
  MemorySiteSource source = SmallBranch();
  auto run = Generate(source, true);
  EXPECT_TRUE(run->Lines("datenschutz.htm")
                  .contains("<meta name=\"keywords\" lang=\"de\" content=\"Autohaus Sonnenberg,"
                            "Gebrauchtwagen,Musterstadt\" />"));
  EXPECT_TRUE(run->Lines("datenschutz.htm")
                  .contains("<meta name=\"robots\" content=\"noindex, nofollow\" />"));
  EXPECT_TRUE(run->Lines("impressum.htm")
                  .contains("<meta name=\"robots\" content=\"noindex, nofollow\" />"));
}

TEST(GenerateSiteTest, OpeningHours) {
  MemorySiteSource source = SmallBranch();
  auto run = Generate(source, true);
  const QStringList lines = run->Lines("index.htm");
  const int start = lines.indexOf("<p>Unsere Öffnungszeiten:<br />");
  ASSERT_GE(start, 0);
  EXPECT_EQ(lines.mid(start, 20), (QStringList{"<p>Unsere Öffnungszeiten:<br />",
                                               "<span class=\"tage\">Mo",
                                               "-Fr",
                                               "</span>",
                                               "<span class=\"von\">von</span>",
                                               "<span class=\"zeit\">08</span>",
                                               "<span class=\"strich\">-</span>",
                                               "<span class=\"zeit\">18:00</span>",
                                               "<br />",
                                               "<span class=\"tage\">Sa",
                                               "</span>",
                                               "<span class=\"von\">von</span>",
                                               "<span class=\"zeit\">9:30</span>",
                                               "<span class=\"strich\">-</span>",
                                               "<span class=\"zeit\">13</span>",
                                               "<br />",
                                               "und nach Vereinbarung<br />",
                                               "</p>",
                                               "</div>",
                                               "<div class=\"infoboxrechts\">"}));
}

TEST(GenerateSiteTest, TeamBoxesAlternateFromTheSecondMember) {
  MemorySiteSource source = SmallBranch();
  auto run = Generate(source, true);
  QStringList boxes;
  for (const QString& line : run->Lines("team.htm"))
    if (line.startsWith("<div class=\"teamtext")) boxes << line;
  EXPECT_EQ(boxes, (QStringList{"<div class=\"teamtext\">", "<div class=\"teamtext second\">",
                                "<div class=\"teamtext\">"}));
}

struct MapCase {
  const char* location;
  int centre_width;
  int lightbox_links;
  bool embedded;
};

class MapLinkTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(MapLinkTest, FollowTheLocationAndTheCentreWidth) {
  const MapCase& c = GetParam();
  MemorySiteSource source = SmallBranch();
  source.SetSingle("lay", {{"BreiteMitteInnen", c.centre_width}});
  auto run = Generate(source, true, [&](SiteRunSettings& s) { s.map_location = c.location; });
  const QString page = run->Text("anfahrt.htm");
  EXPECT_EQ(page.count("rel=\"QV2boxMap[af1]\""), c.lightbox_links);
  EXPECT_EQ(page.contains("<iframe src=\""), c.embedded);
  EXPECT_EQ(page.contains("VOLLINFOID=4711"), c.lightbox_links > 0 || c.embedded);
}

INSTANTIATE_TEST_SUITE_P(Widths, MapLinkTest,
                         ::testing::Values(MapCase{"", 560, 0, false},
                                           MapCase{"4711", 599, 2, false},
                                           MapCase{"4711", 600, 0, true}));

struct LogoCase {
  const char* name;
  int height;
  const char* path;
  const char* element;  // expected line, "" = none
  int file_width;
  int file_height;
};

class LogoTest : public ::testing::TestWithParam<LogoCase> {};

TEST_P(LogoTest, ScalesOnlyALogoHigherThanTheLimit) {
  const LogoCase& c = GetParam();
  MemorySiteSource source = SmallBranch();
  const QByteArray logo = TestPicture(c.height * 2, c.height);
  source.SetSingle("lay", {{"Bild", logo},
                           {"Bild-Pfad", c.path},
                           {"Breite", c.height * 2},
                           {"Hoehe", c.height},
                           {"LogoHoehe", 80}});
  auto run = Generate(source, false);
  const QStringList lines = run->Lines("index.php");
  if (QByteArray(c.element).isEmpty()) {
    EXPECT_FALSE(run->Text("index.php").contains("<img id=\"logo\""));
    EXPECT_FALSE(run->Text("index.php").contains("rel=\"icon\""));
    return;
  }
  EXPECT_TRUE(lines.contains(QString::fromUtf8(c.element))) << run->Text("index.php").toStdString();
  const QByteArray written = run->Bytes("images/logo.png");
  const imaging::PictureInfo info = imaging::ReadPictureInfo(written);
  EXPECT_EQ(info.width, c.file_width);
  EXPECT_EQ(info.height, c.file_height);
  if (c.height <= 80) {
    EXPECT_EQ(written, logo);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Heights, LogoTest,
    ::testing::Values(
        LogoCase{"fits", 80, "logo.png",
                 "<img id=\"logo\" src=\"images/logo.png\" WIDTH=\"160\" HEIGHT=\"80\" "
                 "alt=\"Autohaus Sonnenberg\" title=\"Autohaus Sonnenberg\" >",
                 160, 80},
        LogoCase{"higher", 160, "logo.png",
                 "<img id=\"logo\" src=\"images/logo.png\" WIDTH=\"160\" HEIGHT=\"80\" "
                 "alt=\"Autohaus Sonnenberg\" title=\"Autohaus Sonnenberg\" />",
                 160, 80},
        LogoCase{"no_path", 60, "", "", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GenerateSiteTest, PicturesAreSavedUnchangedAndPreviewThumbnailsScaled) {
  MemorySiteSource source = SmallBranch();
  auto run = Generate(source, true);
  // The first home entry stands on the right: half the centre width (280) is its room.
  EXPECT_EQ(run->Bytes("images/home-1.png"), TestPicture(400, 300));
  const imaging::PictureInfo thumb = imaging::ReadPictureInfo(run->Bytes("images/home-1t.png"));
  EXPECT_EQ(thumb.width, 280);
  EXPECT_EQ(thumb.height, 210);
  EXPECT_EQ(run->Bytes("images/home-1-2.png"), TestPicture(640, 480));
  EXPECT_EQ(imaging::ReadPictureInfo(run->Bytes("images/home-1-2t.png")).width, 120);
  EXPECT_EQ(run->Bytes("data/preisliste.pdf"), QByteArray("%PDF-1.4 Preisliste"));
}

TEST(GenerateSiteTest, WalkingTheTablesReadsNoPicture) {
  MemorySiteSource source = SmallBranch();
  for (const char* table : {"home", "whome", "uh", "team", "tl", "tr", "lay", "top1"})
    source.Rows(QString::fromUtf8(table));
  EXPECT_EQ(source.blob_reads(), 0);
}

TEST(GenerateSiteTest, AFolderThatCannotBeWrittenStopsTheRun) {
  MemorySiteSource source = SmallBranch();
  karvista::testing::TempDir dir;
  dir.Write("site", "not a folder");
  SiteRunSettings settings;
  settings.site_directory = dir.File("site");
  GenerationHost host;
  base::NullProgress progress;
  EXPECT_THROW(GenerateSite(source, host, progress, nullptr, settings, "start"), Error);
}

TEST(ClearSiteDirectoryTest, RemovesOnlyGeneratedFilesInsideTheFolder) {
  MemorySiteSource source = SmallBranch();
  auto run = Generate(source, true);
  run->dir.Write("site/eigene.txt", "mine");
  run->dir.Write("site/images/fremd.png", "mine");
  run->dir.Write("outside.txt", "keep");
  QFile record(run->site() + kGeneratedFilesRecord);
  ASSERT_TRUE(record.open(QIODevice::Append));
  record.write("../outside.txt\n");
  record.close();
  ClearSiteDirectory(run->site());
  QStringList left;
  QDirIterator it(run->site(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) left << QDir(run->site()).relativeFilePath(it.next());
  left.sort();
  EXPECT_EQ(left, (QStringList{"eigene.txt", "images/fremd.png"}));
  EXPECT_EQ(run->dir.Read("outside.txt"), QByteArray("keep"));
  EXPECT_FALSE(QDir(run->site() + "gesichert").exists());
}

// --- link entries, teaser targets, legal forms -------------------------------------------

struct LinkCase {
  int ltyp;
  const char* lurl;
  const char* lkdnr;
  const char* line;
};

class LinkEntryTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkEntryTest, BuildsTheEntryFromItsTemplate) {
  const LinkCase& c = GetParam();
  LinkTemplates t;
  t.Set("Link", "21", "[url]");
  t.Set("Link", "19", "[url]#w=[Breite]&h=[Hoehe]");
  t.Set("Link", "20",
        "http://r.example/?p=[benzinpreis]/[gaspreis]/[verbrauch]/[fahrleistung]/[system]");
  t.Set("Link", "7", "http://boerse.example/haendler/[kdnr]");
  t.Set("Breite", "7", "900");
  EXPECT_EQ(BuildLinkEntry(t, c.ltyp, c.lurl, c.lkdnr, "Börse").line, QString::fromUtf8(c.line));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LinkEntryTest,
    ::testing::Values(
        LinkCase{0, "www.a.example", "",
                 "<li><a href=\"http://www.a.example\" target=\"_blank\" "
                 "title=\"Börse\">Börse</a></li>"},
        LinkCase{21, "https://b.example/\"x\"", "",
                 "<li><a href=\"https://b.example/&quot;x&quot;\" target=\"_blank\" "
                 "title=\"Börse\">Börse</a></li>"},
        LinkCase{21, "javascript:alert(1)", "",
                 "<li><a href=\"javascript:alert(1)\"  title=\"Börse\">Börse</a></li>"},
        LinkCase{19, "c.example", "x;300;200",
                 "<li><a href=\"http://c.example#w=300&h=200\" title=\"Börse\">Börse</a></li>"},
        LinkCase{19, "c.example", "x",
                 "<li><a href=\"http://c.example#w=800&h=600\" title=\"Börse\">Börse</a></li>"},
        LinkCase{20, "", "",
                 "<li><a href=\"Javascript:Fenster('http://r.example/?p=1.709/0.779/10/12000/af',"
                 "'800','600','yes')\" title=\"Autogasrechner\">Börse</a></li>"},
        LinkCase{20, "", "1.5;0.7;8;20000",
                 "<li><a href=\"Javascript:Fenster('http://r.example/?p=1.5/0.7/8/20000/af',"
                 "'800','600','yes')\" title=\"Autogasrechner\">Börse</a></li>"},
        LinkCase{
            7, "", "K123",
            "<li><a href=\"Javascript:Fenster('http://boerse.example/haendler/K123','900','600',"
            "'yes')\" title=\"Börse\">Börse</a></li>"}));

TEST(TeaserTargetTest, FollowsTheZielRules) {
  MemorySiteSource source = SmallBranch();
  SiteRunSettings settings;
  base::NullProgress progress;
  GenerationContext ctx(source, settings, progress, nullptr);
  ctx.LoadSiteRecords();
  ctx.page_extension = ".php";
  EXPECT_EQ(TargetOfPageNumber(ctx, -1, "").href, "");
  EXPECT_EQ(TargetOfPageNumber(ctx, 48, "").href, "");
  EXPECT_EQ(TargetOfPageNumber(ctx, 42, "").href, "");
  EXPECT_EQ(TargetOfPageNumber(ctx, 43, "").href, "");
  EXPECT_EQ(TargetOfPageNumber(ctx, 16, "").href, "");  // new cars are not active
  EXPECT_EQ(TargetOfPageNumber(ctx, 6, "").href, "top1.php");
  EXPECT_EQ(TargetOfPageNumber(ctx, 6, "").window, "_self");
  EXPECT_EQ(TargetOfPageNumber(ctx, 22, "../").href, "../gesichert/index.php");
  EXPECT_EQ(TargetOfPageNumber(ctx, 25, "").href, "http://www.hersteller.example/?a=1&amp;b=2");
  EXPECT_EQ(TargetOfPageNumber(ctx, 25, "").window, "_blank");
  EXPECT_TRUE(TargetOfPageNumber(ctx, 24, "").href.startsWith("Javascript:Fenster("));
  EXPECT_EQ(TargetOfPageNumber(ctx, 24, "").window, "_self");
}

// The editor around a run: every call in order, and a post that may refuse.
class RecordingHost : public GenerationHost {
 public:
  void FlushMenuEditor() override { calls << "FlushMenuEditor"; }
  int PostPendingEdits() override {
    calls << "PostPendingEdits";
    return answer;
  }
  void SweepEmptyRecords() override { calls << "SweepEmptyRecords"; }
  void SuspendDisplay() override { calls << "SuspendDisplay"; }
  void ResumeDisplay() override { calls << "ResumeDisplay"; }
  void BeginRun() override { calls << "BeginRun"; }
  void EndRun() override { calls << "EndRun"; }
  void EnablePublishing() override { calls << "EnablePublishing"; }
  QStringList calls;
  int answer = 6;
};

TEST(GenerateSiteTest, DrivesTheEditorAroundTheRun) {
  MemorySiteSource source = SmallBranch();
  karvista::testing::TempDir dir;
  SiteRunSettings settings;
  settings.site_directory = dir.path();
  base::NullProgress progress;
  RecordingHost host;
  const GenerationResult result = GenerateSite(source, host, progress, nullptr, settings, "neu");
  EXPECT_EQ(host.calls,
            (QStringList{"FlushMenuEditor", "PostPendingEdits", "BeginRun", "SuspendDisplay",
                         "SweepEmptyRecords", "EnablePublishing", "ResumeDisplay", "EndRun"}));
  // The whole site is written, whatever page the caller shows afterwards.
  EXPECT_EQ(result.open_file, dir.path() + "neu.htm");
  EXPECT_TRUE(result.written_files.contains("haus.htm"));

  RecordingHost refusing;
  refusing.answer = 7;
  karvista::testing::TempDir other;
  settings.site_directory = other.path();
  EXPECT_TRUE(
      GenerateSite(source, refusing, progress, nullptr, settings, "index").written_files.isEmpty());

  // A run that fails hands the editor back as well.
  RecordingHost failing;
  other.Write("blocked", "x");
  settings.site_directory = other.File("blocked");
  EXPECT_THROW(GenerateSite(source, failing, progress, nullptr, settings, "index"), Error);
  EXPECT_EQ(failing.calls.mid(failing.calls.size() - 2), (QStringList{"ResumeDisplay", "EndRun"}));
}

TEST(MenuLookupTest, IsPageActiveAndLabels) {
  MemorySiteSource source = SmallBranch();
  MenuLinkInfo info;
  EXPECT_TRUE(IsPageActive(source, 25, &info));
  EXPECT_EQ(info.ltyp, 21);
  EXPECT_EQ(info.lurl, "www.hersteller.example/?a=1&b=2");
  EXPECT_FALSE(IsPageActive(source, 16));
  EXPECT_FALSE(IsPageActive(source, 99));  // no row: inactive
  EXPECT_EQ(MenuLabel(source, 22), "Händlerbereich");
  EXPECT_EQ(MenuLabel(source, 99), "");
  EXPECT_EQ(MenuLabelByOrg(source, "Anfahrtsskizze"), "Anfahrt");
}

TEST(ImprintTest, LegalFormSuffixes) {
  const std::pair<const char*, const char*> cases[] = {
      {"Einzelunternehmer", " (Einzelunternehmer)"},
      {"Einzelkaufmann (eingetragen im Register)", " (Eingetragener Kaufmann)"},
      {"GbR im Handelsregister", " (Gesellschaft bürgerlichen Rechts)"},
      {"GmbH & Co. KG", " (GmbH & Co. KG)"},
      {"UG (haftungsbeschränkt) (ohne reglementierte Berufe)",
       " (Unternehmergesellschaft (haftungsbeschränkt))"},
      {"Handwerker mit Meisterbrief als Einzelperson",
       " Einzelgewerbetreibender (Handwerker mit Meisterbrief als Einzelperson)"},
      {"Handwerker mit Meisterbrief in Ltd.", " (Limited)"},
      {"Handwerker mit Meisterbrief in OHG", " (Offene Handelsgesellschaft)"},
      {"freie Berufe", ""},
      {"sonstige Rechtsform", ""}};
  for (const auto& [form, suffix] : cases)
    EXPECT_EQ(LegalFormSuffix(QString::fromUtf8(form)), QString::fromUtf8(suffix)) << form;
}

TEST(ImprintTest, DesktopAndMobilePagesShowTheLinesOfTheLegalForm) {
  MemorySiteSource source = SmallBranch();
  source.SetSingle("allgemein", {{"Typ", "Handwerker mit Meisterbrief in GmbH"},
                                 {"Z2", "Erika Sonnenberg"},
                                 {"Z3", "Amtsgericht Musterstadt"},
                                 {"Z4", "HRB 4711"},
                                 {"Z5", "Handwerkskammer Musterstadt"},
                                 {"Z6", "Kfz-Techniker-Meister"}});
  testing::WriterRun run(source, true);
  const QStringList lines = ImprintLines(*run.ctx, QStringLiteral("<br />"));
  const int first =
      lines.indexOf("Vertretungsberechtigter Geschäftsführer: Erika Sonnenberg<br />");
  ASSERT_GT(first, 0);
  EXPECT_EQ(lines[first - 1], "<br />");
  EXPECT_EQ(lines.mid(first + 1, 4),
            (QStringList{"Registergericht: Amtsgericht Musterstadt<br />",
                         "Registernummer: HRB 4711<br />",
                         "Zuständige Kammer: Handwerkskammer Musterstadt<br />",
                         "Berufsbezeichnung: Kfz-Techniker-Meister (verliehen in der "
                         "Bundesrepublik Deutschland)<br />"}));
  EXPECT_TRUE(
      lines.join("").contains("Berufsrechtliche Regelungen: Gesetz zur Ordnung des "
                              "Handwerks"));
  WriteImprintPage(*run.ctx);
  WriteMobileImprintPage(*run.ctx);
  EXPECT_TRUE(run.Text("impressum.htm").contains(lines.join("\r\n") + "\r\n</p>"));
  EXPECT_TRUE(
      run.Text("mobil/impressum.htm")
          .contains(ImprintLines(*run.ctx, QStringLiteral("<br>")).join("\r\n") + "\r\n</p>"));
}

}  // namespace
}  // namespace karvista::generator
