#include "gui/preview/mobile_preview_window.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include "base/error.h"
#include "base/ini_file.h"
#include "base/interaction.h"

namespace karvista::gui {
namespace {

// jQuery Mobile loads a link's page by script and changes the address with
// history.replaceState; over file:// the browser refuses that and the link stays without
// effect. In the preview every link loads its page as a whole document instead, so that each
// one passes the window's navigation rules. jQuery's trigger("mobileinit") also calls a
// document's "onmobileinit" property, the one hook that exists before the library reads its
// settings.
QWebEngineScript WholePageLinksScript() {
  QWebEngineScript script;
  script.setName(QStringLiteral("karvista-whole-page-links"));
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(true);
  script.setSourceCode(
      QStringLiteral("document.onmobileinit = function () {"
                     "  var m = window.jQuery && window.jQuery.mobile;"
                     "  if (!m) return;"
                     "  m.ajaxEnabled = false;"
                     "  m.pushStateEnabled = false;"
                     "};"));
  return script;
}

}  // namespace

// The page of the preview: asks the window about every navigation and opens no windows.
class MobilePreviewPage : public QWebEnginePage {
 public:
  MobilePreviewPage(QWebEngineProfile* profile, MobilePreviewWindow* window)
      : QWebEnginePage(profile, window), window_(window) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool is_main_frame) override {
    return window_ ? window_->OnNavigationRequest(url, is_main_frame) : false;
  }
  // Links with target="_blank" and window.open() stay without effect.
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

 private:
  QPointer<MobilePreviewWindow> window_;
};

MobilePreviewWindow::MobilePreviewWindow(base::IniFile& settings, base::Interaction& interaction,
                                         const QString& site_directory, const QString& mobile_file,
                                         std::optional<QRect> screen_area, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      interaction_(interaction),
      site_directory_(site_directory),
      screen_area_(screen_area) {
  setObjectName(QStringLiteral("MobilVorschau"));
  setWindowTitle(QStringLiteral("Mobil-Vorschau"));
  setModal(true);

  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("PreviewToolBar"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  done_ = bar->addAction(QStringLiteral("Fertig"));
  done_->setObjectName(QStringLiteral("actionFertig"));
  bar->addSeparator();
  auto* orientations = new QActionGroup(this);
  portrait_ = bar->addAction(QStringLiteral("Hochformat"));
  portrait_->setObjectName(QStringLiteral("actionHochformat"));
  landscape_ = bar->addAction(QStringLiteral("Querformat"));
  landscape_->setObjectName(QStringLiteral("actionQuerformat"));
  for (QAction* a : {portrait_, landscape_}) {
    a->setCheckable(true);
    orientations->addAction(a);
  }
  // The device list has a row of its own: a narrow phone leaves no room beside the buttons.
  devices_ = new QComboBox(this);
  devices_->setObjectName(QStringLiteral("DeviceList"));
  devices_->setToolTip(QStringLiteral("Auswahl des zu simulierenden Gerätes"));
  // Narrow phones make a narrow window: the list must not hold it open.
  devices_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  devices_->setMinimumContentsLength(8);

  addresses_ = new QComboBox(this);
  addresses_->setObjectName(QStringLiteral("AddressList"));
  addresses_->setEditable(true);
  addresses_->setInsertPolicy(QComboBox::NoInsert);
  addresses_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  addresses_->setMinimumContentsLength(8);

  // An own profile that keeps nothing: every preview shows the files as they are now.
  auto* profile = new QWebEngineProfile(this);
  profile->scripts()->insert(WholePageLinksScript());
  view_ = new QWebEngineView(this);
  view_->setObjectName(QStringLiteral("PreviewBrowser"));
  view_->setContextMenuPolicy(Qt::NoContextMenu);
  page_ = new MobilePreviewPage(profile, this);
  view_->setPage(page_);

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetNoConstraint);
  layout->setContentsMargins(8, 4, 8, 8);
  layout->setSpacing(4);
  layout->addWidget(bar);
  layout->addWidget(devices_);
  layout->addWidget(addresses_);
  layout->addWidget(view_, 1);

  // 1. The device list with the stored device and orientation.
  filling_ = true;
  for (const publish::PreviewDevice& device : publish::PreviewDevices())
    devices_->addItem(device.entry);
  choice_ = publish::ReadPreviewChoice(settings_);
  devices_->setCurrentIndex(choice_.device);
  (choice_.orientation == publish::PreviewOrientation::kLandscape ? landscape_ : portrait_)
      ->setChecked(true);
  filling_ = false;

  connect(done_, &QAction::triggered, this, &QDialog::accept);
  connect(portrait_, &QAction::triggered, this,
          [this] { SetOrientation(publish::PreviewOrientation::kPortrait); });
  connect(landscape_, &QAction::triggered, this,
          [this] { SetOrientation(publish::PreviewOrientation::kLandscape); });
  connect(devices_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!filling_) SetDevice(index);
  });
  connect(addresses_->lineEdit(), &QLineEdit::returnPressed, this,
          &MobilePreviewWindow::OnAddressEntered);
  connect(addresses_, &QComboBox::activated, this, [this](int index) {
    const QUrl url(addresses_->itemText(index));
    if (url != view_->url()) Navigate(url);
  });
  connect(view_, &QWebEngineView::loadStarted, this, [this] { loaded_ = false; });
  // The page's engine process ended (it could not start, or it crashed): the window says so
  // and the program goes on.
  connect(page_, &QWebEnginePage::renderProcessTerminated, this,
          [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
            if (status == QWebEnginePage::NormalTerminationStatus) return;
            interaction_.ShowError(
                publish::kPreviewWarningCaption,
                QStringLiteral("Die Vorschau kann die Seite nicht anzeigen, weil der Browser "
                               "der Vorschau beendet wurde. Bitte schließen Sie die Vorschau mit "
                               "„Fertig“ und öffnen Sie sie noch einmal."));
          });
  connect(view_, &QWebEngineView::loadFinished, this, &MobilePreviewWindow::OnLoadFinished);
  connect(page_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
    if (replace_retries_ == 0 || info.url() != publish::NoExternUrl(site_directory_)) return;
    if (info.status() != QWebEngineLoadingInfo::LoadStoppedStatus) {
      if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus) replace_retries_ = 0;
      return;
    }
    // The engine winds up the refused navigation after the replacement has started
    // and may stop that one with it: start it again.
    --replace_retries_;
    QTimer::singleShot(50, this, [this] { Navigate(publish::NoExternUrl(site_directory_)); });
  });

  // 2. The size of the device; 3. its start page.
  ApplySizing();
  Navigate(publish::SiteFileUrl(site_directory_, mobile_file));
}

MobilePreviewWindow::~MobilePreviewWindow() {
  // The page goes before its profile.
  view_->setPage(nullptr);
  delete page_;
  page_ = nullptr;
}

void MobilePreviewWindow::SetOrientation(publish::PreviewOrientation orientation) {
  choice_.orientation = orientation;
  (orientation == publish::PreviewOrientation::kLandscape ? landscape_ : portrait_)
      ->setChecked(true);
  ApplySizing();
}

void MobilePreviewWindow::SetDevice(int index) {
  if (index < 0 || index >= publish::PreviewDevices().size()) return;
  choice_.device = index;
  if (devices_->currentIndex() != index) {
    filling_ = true;
    devices_->setCurrentIndex(index);
    filling_ = false;
  }
  ApplySizing();
}

void MobilePreviewWindow::ApplySizing() {
  QRect area = screen_area_.value_or(QRect());
  if (!screen_area_) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) area = screen->geometry();
  }
  const publish::PreviewDevice& device = publish::PreviewDevices().at(choice_.device);
  sizing_ = publish::SizePreview(publish::DeviceSize(device, choice_.orientation), area);
  if (!sizing_.warning.isEmpty())
    interaction_.Warning(publish::kPreviewWarningCaption, sizing_.warning);
  resize(sizing_.window);
  move(sizing_.geometry.topLeft());
  if (loaded_) view_->setZoomFactor(sizing_.zoom / 100.0);
}

void MobilePreviewWindow::Navigate(const QUrl& url) {
  if (history_.Record(url.toString())) addresses_->addItem(url.toString());
  addresses_->setEditText(url.toString());
  view_->setUrl(url);
}

bool MobilePreviewWindow::OnNavigationRequest(const QUrl& url, bool main_frame) {
  if (main_frame) addresses_->setEditText(url.toString());
  switch (publish::DecideNavigation(url.toString(), main_frame)) {
    case publish::NavigationVerdict::kAllow:
      return true;
    case publish::NavigationVerdict::kReplace:
      // Not from inside the request: the page is still deciding about this one.
      replace_retries_ = 3;
      QTimer::singleShot(0, this, [this] { Navigate(publish::NoExternUrl(site_directory_)); });
      return false;
    case publish::NavigationVerdict::kRefuse:
      return false;
  }
  return false;
}

void MobilePreviewWindow::OnLoadFinished(bool ok) {
  loaded_ = true;
  view_->setZoomFactor(sizing_.zoom / 100.0);
  // A page that could not be loaded keeps the browser's own message.
  if (!ok) return;
  const QUrl url = view_->url();
  QPointer<MobilePreviewWindow> self(this);
  page_->runJavaScript(QStringLiteral("document.body ? document.body.textContent : ''"),
                       [self, url](const QVariant& text) {
                         if (!self) return;
                         const bool replace = publish::ShouldReplaceLoadedPage(
                             url, text.toString(), self->site_directory_);
                         if (replace) self->Navigate(publish::NoExternUrl(self->site_directory_));
                         Q_EMIT self->PageChecked(url, replace);
                       });
}

void MobilePreviewWindow::OnAddressEntered() {
  const QString text = addresses_->currentText().trimmed();
  if (text.isEmpty()) return;
  Navigate(QUrl::fromUserInput(text, site_directory_));
}

void MobilePreviewWindow::done(int result) {
  try {
    publish::StorePreviewChoice(settings_, choice_);
  } catch (const Error& error) {
    interaction_.ShowError(publish::kPreviewWarningCaption, error.message());
  }
  QDialog::done(result);
}

}  // namespace karvista::gui
