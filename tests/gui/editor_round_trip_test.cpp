// What a dealer types into the editor reaches the site: every text field of a few tabs is
// typed through the real widgets, the site is generated from the branch's table files, and
// each value is looked for on the page that shows it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "app/shell_lifecycle.h"
#include "app/startup.h"
#include "base/interaction.h"
#include "base/paths.h"
#include "base/progress.h"
#include "generator/site_generator.h"
#include "generator/store_site_source.h"
#include "gui/app/composition_root.h"
#include "gui/app/main_window.h"
#include "gui/editor/page_editor.h"
#include "gui/editor/page_widgets.h"
#include "sample/demo_site.h"
#include "store/site_catalogue.h"
#include "support/temp_dir.h"

namespace karvista::gui {
namespace {

struct RoundTripTab {
  int page;
  const char* site_file;  // the page that shows the tab's fields (preview form)
  // Fields of the tab that no page shows as typed: numbers the pages format, values that
  // are settings of the run rather than texts.
  std::vector<const char*> not_shown;
};

class EditorRoundTripTest : public ::testing::TestWithParam<RoundTripTab> {
 protected:
  void SetUp() override {
    base::SetProgramDirectory(dir_.File(QStringLiteral("data/")));
    base::SetSiteDirectory(dir_.File(QStringLiteral("site/")));
    {
      base::ScriptedInteraction quiet;
      sample::CreateDemoDealership(base::ProgramDirectory(), quiet);
    }
    lifecycle_ =
        std::make_unique<app::ShellLifecycle>(app::ParseStartupArguments({}), interaction_);
    window_ = std::make_unique<MainWindow>(*lifecycle_);
    adapter_ =
        std::make_unique<SiteDataModuleAdapter>(*window_, lifecycle_->settings(), interaction_);
    window_->SetDataModule(adapter_.get());
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
  void TearDown() override {
    adapter_.reset();
    window_.reset();
    lifecycle_.reset();
    base::SetSiteDirectory(QString());
  }

  karvista::testing::TempDir dir_;
  base::ScriptedInteraction interaction_;
  std::unique_ptr<app::ShellLifecycle> lifecycle_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<SiteDataModuleAdapter> adapter_;
};

TEST_P(EditorRoundTripTest, EveryTypedTextReachesItsPage) {
  const RoundTripTab& tab = GetParam();
  PageEditor& editor = adapter_->editor();
  editor.ShowPage(tab.page);
  EditorPageWidget* page = editor.page(tab.page);
  ASSERT_NE(page, nullptr);
  QMap<QString, QString> typed;  // field -> value
  int n = 0;
  for (QLineEdit* line : page->findChildren<QLineEdit*>()) {
    const QString field = line->objectName();
    if (field.isEmpty() || !line->isEnabled() || line->isReadOnly()) continue;
    bool skip = false;
    for (const char* s : tab.not_shown)
      skip |= field.compare(QLatin1String(s), Qt::CaseInsensitive) == 0;
    if (skip) continue;
    // Short and distinct, within every field's length; no character a page would escape.
    const QString value = QStringLiteral("Rt%1q").arg(++n, 2, 10, QLatin1Char('0'));
    line->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    QTest::keyClicks(line, value);
    typed.insert(field, value);
  }
  ASSERT_GT(typed.size(), 2);
  editor.FlushAll();
  adapter_->data().PostPendingEdits();

  generator::SiteRunSettings settings;
  settings.preview_mode = true;
  settings.site_directory = dir_.File(QStringLiteral("site/"));
  settings.current_site_url = QStringLiteral("www.autohaus-sonnental.example");
  settings.customer_number = QStringLiteral("10001");
  const generator::StoreSiteSource source(adapter_->data().BranchDirectory());
  generator::GenerationHost host;
  base::NullProgress progress;
  generator::GenerateSite(source, host, progress, nullptr, settings, QStringLiteral("start"));
  QFile f(settings.site_directory + QLatin1String(tab.site_file));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << tab.site_file;
  const QString html = QString::fromUtf8(f.readAll());
  for (auto it = typed.begin(); it != typed.end(); ++it)
    EXPECT_TRUE(html.contains(it.value()))
        << it.key().toStdString() << " (" << it.value().toStdString() << ") not on "
        << tab.site_file;
}

INSTANTIATE_TEST_SUITE_P(
    Tabs, EditorRoundTripTest,
    ::testing::Values(
        // "Grundeinstellungen": the head, the address box and the opening hours of every page.
        // Opening times of rows without a day are not shown.
        RoundTripTab{store::page::kSettings,
                     "index.htm",
                     {"VZ3", "BZ3", "VZ4", "BZ4", "VZ5", "BZ5", "VZ6", "BZ6"}},
        RoundTripTab{store::page::kHome, "index.htm", {}},
        // The sample's legal form (a GmbH) names no fifth and sixth register line.
        RoundTripTab{store::page::kImprint, "impressum.htm", {"Z5", "Z6"}},
        // The vehicle's numbers are formatted on the page ("12.500,- Euro", "75 (102)").
        RoundTripTab{store::page::kUsedCars,
                     "geb.htm",
                     {"Preis", "Preis2", "Preis3", "KW", "KM", "ccm",
                      // A remark stands beside its price; the sample has no third price.
                      "Preis3Bez"}}),
    [](const ::testing::TestParamInfo<RoundTripTab>& info) {
      return std::string("page") + std::to_string(info.param.page + 10);
    });

}  // namespace
}  // namespace karvista::gui
