#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>

#include "base/progress.h"
#include "generator/picture_scaler.h"
#include "generator/site_builders.h"
#include "generator/site_generator.h"
#include "support/temp_dir.h"

// Texts of the tables are outside input (the stock import writes vehicles, a dealer pastes
// names from elsewhere): whatever markup they hold, every writer puts them on the page as
// text, and nothing from the tables opens PHP code on the web server.
namespace karvista::generator {
namespace {

using karvista::testing::TempDir;

// A plain-text field and the generated files that show it.
struct HostileField {
  const char* table;
  const char* field;
  // Files (relative to the site folder, without extension) of the desktop, mobile and
  // classic runs in which the field's text must stand, escaped.
  std::vector<const char*> modern_files;
  std::vector<const char*> classic_files;
};

const std::vector<HostileField>& Fields() {
  static const std::vector<HostileField> fields = {
      // The window title: <title>, application-name and the frameset's title.
      {"allgemein", "Fenster", {"index", "mobil/index"}, {"index", "start"}},
      {"allgemein", "HeaderN1L", {"index", "mobil/index"}, {}},
      {"allgemein", "N1L", {"index", "impressum", "mobil/index"}, {"header"}},
      {"allgemein", "HeaderSlogan", {"index"}, {}},
      // The home page's heading is also its meta description.
      {"allgemein", "Titel1", {"index", "mobil/index"}, {"start"}},
      {"allgemein", "fusszeile", {"index", "mobil/index"}, {"start"}},
      {"allgemein", "N2", {"index", "impressum", "mobil/index", "mobil/impressum"}, {"header"}},
      {"allgemein", "VTag1", {"index", "mobil/index"}, {}},
      {"allgemein", "Ftext", {"index", "mobil/index"}, {}},
      {"allgemein", "TopGHeader", {"geb", "mobil/geb"}, {"geb"}},
      {"allgemein", "Firma", {"impressum", "mobil/impressum"}, {"impressum"}},
      {"allgemein", "ds", {"datenschutz", "mobil/datenschutz"}, {"datenschutz"}},
      {"geb", "Hersteller", {"geb", "mobil/geb", "mobil/geb1"}, {"geb"}},
      {"geb", "Bezeichnung", {"geb", "mobil/geb", "mobil/geb1"}, {"geb"}},
      {"geb", "Farbe", {"geb", "mobil/geb1"}, {"geb"}},
      {"geb", "Preis1Bez", {"geb", "mobil/geb1"}, {"geb"}},
      {"geb", "preiszusatz", {"geb", "mobil/geb1"}, {"geb"}},
      // A menu label: the menus, the sitemap page and the frame navigation.
      {"menu", "Neu", {"index", "sitemap", "mobil/index"}, {"navframe"}},
      {"team", "Name", {"team", "mobil/team"}, {"team"}},
      {"betreff", "Text", {"meinung", "mobil/meinung"}, {"meinung"}},
      {"link", "Titel", {"links", "mobil/links"}, {"links"}},
      {"tl", "Header1", {"index"}, {}},
  };
  return fields;
}

// The hostile text of a field; its marker names the field, so each check finds its own.
QString HostileValue(const HostileField& f) {
  const QString marker = QStringLiteral("%1.%2").arg(f.table, f.field);
  return QStringLiteral(
             "<script>alert(\"%1\")</script><?php echo 6*7; ?>\"><img src=x "
             "onerror=alert(1)>")
      .arg(marker);
}

QString EscapedMarker(const HostileField& f) {
  return QStringLiteral("&lt;script&gt;alert(&quot;%1.%2&quot;)&lt;/script&gt;&lt;?php")
      .arg(f.table, f.field);
}

MemorySiteSource HostileBranch(const QString& layout) {
  MemorySiteSource s = testing::SmallBranch(layout);
  s.Add(QStringLiteral("betreff"), {{"Text", "Probefahrt"}});
  for (const HostileField& f : Fields()) {
    const QString table = QLatin1String(f.table);
    const QString value = HostileValue(f);
    if (table == QLatin1String("allgemein")) {
      s.SetSingle(table, {{QLatin1String(f.field), value}});
      continue;
    }
    for (const SiteRow& row : s.Rows(table)) {
      // The menu: the used-car page's entry, which every layout shows.
      if (table == QLatin1String("menu") && row.Int(QStringLiteral("nr")) != 17) continue;
      s.Update(table, row.key(), {{QLatin1String(f.field), value}});
      break;
    }
  }
  // A rich text keeps its HTML and the Script macro its raw text, but not a PHP opening.
  const qint64 home = s.Rows(QStringLiteral("home")).front().key();
  s.Update(QStringLiteral("home"), home,
           {{"Text", "Vorher {{Script,<b id=\"roh\">roh</b><?php echo 6*7; ?>}} nachher"}});
  return s;
}

struct HostileRun {
  TempDir dir;
  QString site() const { return dir.path() + QStringLiteral("site/"); }
  QString Text(const QString& rel) const {
    return QString::fromUtf8(dir.Read(QStringLiteral("site/") + rel));
  }
  // Every page, style sheet and server file, relative path -> text.
  QMap<QString, QString> TextFiles() const {
    QMap<QString, QString> files;
    QDirIterator it(site(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      const QString rel = QDir(site()).relativeFilePath(path);
      if (rel.endsWith(QLatin1String(".htm")) || rel.endsWith(QLatin1String(".php")) ||
          rel.endsWith(QLatin1String(".xml")) || rel.endsWith(QLatin1String(".css")))
        files.insert(rel, Text(rel));
    }
    return files;
  }
};

void Generate(const SiteSource& source, const QString& site, bool preview) {
  SiteRunSettings settings;
  settings.preview_mode = preview;
  settings.site_directory = site;
  settings.current_site_url = QStringLiteral("www.sonnenberg.example");
  settings.customer_number = QStringLiteral("12345");
  settings.now = QDateTime(QDate(2026, 5, 1), QTime(10, 0));
  GenerationHost host;
  base::NullProgress progress;
  auto scaler = MakeImagingScaler(QString(), 0);
  GenerateSite(source, host, progress, scaler.get(), settings, QStringLiteral("start"));
}

void ExpectNothingRuns(const HostileRun& run) {
  const QMap<QString, QString> files = run.TextFiles();
  ASSERT_FALSE(files.isEmpty());
  for (auto it = files.begin(); it != files.end(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    EXPECT_FALSE(it.value().contains(QLatin1String("<script>alert(")));
    EXPECT_FALSE(it.value().contains(QLatin1String("<img src=x")));
    EXPECT_FALSE(it.value().contains(QLatin1String("<?php echo 6*7")));
  }
}

void ExpectShownAsText(const HostileRun& run, const char* file, const HostileField& f,
                       const QString& ext) {
  SCOPED_TRACE(QStringLiteral("%1.%2 in %3").arg(f.table, f.field, file).toStdString());
  QString rel = QLatin1String(file) + ext;
  // The classic frames keep their fixed names.
  for (const char* frame : {"start", "header", "navframe"})
    if (QLatin1String(file) == QLatin1String(frame)) rel = QLatin1String(frame) + ".htm";
  const QString text = run.Text(rel);
  ASSERT_FALSE(text.isEmpty());
  EXPECT_TRUE(text.contains(EscapedMarker(f)));
}

class HostileInputTest : public ::testing::TestWithParam<bool> {};

TEST_P(HostileInputTest, ModernAndMobilePagesShowTextsAsText) {
  const bool preview = GetParam();
  HostileRun run;
  Generate(HostileBranch(QStringLiteral("Modern Normal")), run.site(), preview);
  ExpectNothingRuns(run);
  const QString ext = preview ? QStringLiteral(".htm") : QStringLiteral(".php");
  for (const HostileField& f : Fields())
    for (const char* file : f.modern_files) ExpectShownAsText(run, file, f, ext);
  const QString index = run.Text(QStringLiteral("index") + ext);
  EXPECT_TRUE(index.contains(QLatin1String("<b id=\"roh\">roh</b>&lt;?php echo 6*7; ?>")));
  EXPECT_TRUE(run.Text(QStringLiteral("mobil/index") + ext)
                  .contains(QLatin1String("<b id=\"roh\">roh</b>&lt;?php echo 6*7; ?>")));
  // The window title in the head's own elements.
  EXPECT_TRUE(index.contains(QLatin1String("<title>&lt;script&gt;alert(&quot;allgemein.Fenster")));
  EXPECT_TRUE(index.contains(
      QLatin1String("<meta name=\"description\" content=\"&lt;script&gt;alert(&quot;allgemein."
                    "Titel1")));
}

TEST_P(HostileInputTest, ClassicPagesShowTextsAsText) {
  const bool preview = GetParam();
  // The classic pages take the extension of the last modern run.
  {
    HostileRun modern;
    Generate(HostileBranch(QStringLiteral("Modern Normal")), modern.site(), preview);
  }
  HostileRun run;
  Generate(HostileBranch(QStringLiteral("Classic")), run.site(), preview);
  // The classic pages are written in windows-1252; the markers are ASCII.
  ExpectNothingRuns(run);
  const QString ext = preview ? QStringLiteral(".htm") : QStringLiteral(".php");
  for (const HostileField& f : Fields())
    for (const char* file : f.classic_files) ExpectShownAsText(run, file, f, ext);
  EXPECT_TRUE(run.Text(QStringLiteral("start.htm"))
                  .contains(QLatin1String("<b id=\"roh\">roh</b>&lt;?php echo 6*7; ?>")));
}

INSTANTIATE_TEST_SUITE_P(Runs, HostileInputTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "preview" : "publish");
                         });

}  // namespace
}  // namespace karvista::generator
