// The live preview beside the schematic page: the real browser engine over a preview run of
// the start page, on Qt's offscreen platform.
#include <unistd.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEngineView>

#include "dealer_fixture.h"
#include "generator/generation_context.h"
#include "gui/editor/layout_page.h"
#include "gui/preview/browser_engine.h"
#include "publish/preview_pages.h"
#include "publish/preview_runner.h"
#include "publish/site_publish_hooks.h"
#include "store/site_catalogue.h"

namespace karvista::gui {
namespace {

// The browser engine reads these when it starts, i.e. with the first view below.
const bool kEngineEnvironment = [] {
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
          "--disable-gpu --disable-quic --no-first-run --disable-background-networking "
          "--disable-component-update --disable-sync");
  PrepareBrowserEngine();  // as the program does
  return true;
}();

class LayoutPreviewTest : public DealerTest {
 protected:
  void SetUp() override {
    DealerTest::SetUp();
    Open();
    layout_ = qobject_cast<LayoutPage*>(editor_->page(store::page::kLayout));
    ASSERT_TRUE(layout_);
    editor_->ShowPage(store::page::kLayout);
    generation_ = std::make_unique<publish::DataModuleGenerationHost>(*dm_);
    host_ = std::make_unique<publish::BranchPreviewHost>(lifecycle_->settings(), *generation_);
    runner_ = std::make_unique<publish::PreviewRunner>(*host_, interaction_);
  }
  void TearDown() override {
    layout_ = nullptr;
    DealerTest::TearDown();
  }
  // The program's wiring: the start page's preview run; counts the runs.
  void SwitchOn() {
    layout_->SetStartPagePreview([this]() -> std::optional<QString> {
      ++runs_;
      const auto target = runner_->Generate(store::page::kHome);
      return target ? std::optional<QString>(target->desktop_path) : std::nullopt;
    });
  }
  void Choose(const QString& kind) {
    QComboBox* list = layout_->kind_list();
    const int i = list->findText(kind);
    ASSERT_GE(i, 0);
    list->setCurrentIndex(i);
    Q_EMIT list->activated(i);
  }
  void PickColour(const char* field, QColor colour) {
    layout_->colour_chooser = [colour](const QColor&, const QString&) {
      return std::optional<QColor>(colour);
    };
    QPushButton* b = layout_->colour_button(QString::fromLatin1(field));
    ASSERT_TRUE(b);
    b->click();
  }
  // Lets the debounce run out and the page load.
  void WaitForPage(const QUrl& url) {
    QWebEngineView* view = layout_->live_preview();
    ASSERT_TRUE(view);
    QTRY_COMPARE_WITH_TIMEOUT(view->url(), url, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!layout_->live_preview_timer()->isActive(), 30000);
  }
  QUrl StartPage() const {
    return QUrl::fromLocalFile(base::SiteDirectory() + QStringLiteral("index") +
                               publish::kPreviewExtension);
  }

  LayoutPage* layout_ = nullptr;
  std::unique_ptr<publish::DataModuleGenerationHost> generation_;
  std::unique_ptr<publish::BranchPreviewHost> host_;
  std::unique_ptr<publish::PreviewRunner> runner_;
  int runs_ = 0;
};

// A kind and two colours in a row make one run after the last change: the view stands on the
// generated start page and the kind's style sheet carries the last colour.
TEST_F(LayoutPreviewTest, AColourChangeRegeneratesTheStartPageOnceAfterAPause) {
  ASSERT_TRUE(BrowserEngineRefusal().isEmpty());
  SwitchOn();
  ASSERT_TRUE(layout_->live_preview());
  EXPECT_FALSE(layout_->live_preview_notice());
  WaitForPage(StartPage());
  EXPECT_EQ(runs_, 1);

  QSignalSpy loaded(layout_->live_preview(), &QWebEngineView::loadFinished);
  const QString kind = QStringLiteral("Modern Normal Links");
  Choose(kind);
  PickColour("FarbeMitteHinter", QColor(0x12, 0x34, 0x56));
  const QColor last(0x65, 0x43, 0x21);
  PickColour("FarbeMitteHinter", last);
  EXPECT_TRUE(layout_->live_preview_timer()->isActive());
  EXPECT_EQ(runs_, 1) << "no run while the dealer is still changing things";
  QTRY_COMPARE_WITH_TIMEOUT(runs_, 2, 30000);
  WaitForPage(StartPage());
  EXPECT_EQ(runs_, 2);
  // The same address again: the view read the new page, it did not keep the old one.
  QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 30000);
  EXPECT_TRUE(loaded.last().at(0).toBool());
  EXPECT_TRUE(interaction_.texts().isEmpty()) << interaction_.texts().join("\n").toStdString();

  const int number = generator::LayoutNumber(kind);
  QFile sheet(base::SiteDirectory() + QStringLiteral("css/var%1.css").arg(number));
  ASSERT_TRUE(sheet.open(QIODevice::ReadOnly)) << sheet.fileName().toStdString();
  const QString css = QString::fromUtf8(sheet.readAll());
  EXPECT_TRUE(css.contains(QStringLiteral("#main-wrapper {background-color:") + last.name()))
      << css.left(400).toStdString();
}

// Without the wiring the tab starts no browser engine at all.
TEST_F(LayoutPreviewTest, WithoutAPreviewRunThereIsNoBrowser) {
  EXPECT_FALSE(layout_->live_preview());
  EXPECT_FALSE(layout_->live_preview_notice());
  PickColour("FarbeMitteHinter", QColor(0x12, 0x34, 0x56));
  EXPECT_FALSE(layout_->live_preview_timer()->isActive());
}

// As root with the sandbox still on, the engine would end the program: the tab says so in
// German instead and starts no engine and no run.
TEST_F(LayoutPreviewTest, AnEngineThatCannotStartLeavesAGermanLine) {
  if (geteuid() != 0) GTEST_SKIP() << "only root makes the engine refuse";
  const QByteArray saved = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
  const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
  SwitchOn();
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", saved);
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
  EXPECT_FALSE(layout_->live_preview());
  ASSERT_TRUE(layout_->live_preview_notice());
  EXPECT_TRUE(layout_->live_preview_notice()->isVisible());
  EXPECT_TRUE(layout_->live_preview_notice()->text().startsWith(
      QStringLiteral("Die Live-Vorschau der Startseite ist nicht verfügbar.")));
  PickColour("FarbeMitteHinter", QColor(0x12, 0x34, 0x56));
  EXPECT_FALSE(layout_->live_preview_timer()->isActive());
  EXPECT_EQ(runs_, 0);
}

}  // namespace
}  // namespace karvista::gui
