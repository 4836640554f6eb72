#include "gui/publish/statistics_page.h"

#include <QAuthenticator>
#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonValue>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "base/interaction.h"

namespace karvista::gui {
namespace {

const QString kBodyText =
    QStringLiteral("(function(){return document.body ? document.body.innerText : '';})()");

QString ReplaceBodyScript() {
  const QString text = QString::fromUtf8(
      QJsonDocument::fromVariant(QVariantList{publish::kStatisticsUnavailableText})
          .toJson(QJsonDocument::Compact));
  return QStringLiteral(
             "(function(){var t=%1[0];"
             "if(!document.body){document.documentElement.appendChild("
             "document.createElement('body'));}"
             "document.body.innerText=t;})()")
      .arg(text);
}

}  // namespace

StatisticsWebPage::StatisticsWebPage(QObject* parent) : QWebEnginePage(parent) {
  // A page that failed to load gets the replacement text like any other; Chromium's own
  // error page would show an English text instead.
  settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
  connect(this, &QWebEnginePage::authenticationRequired, this,
          &StatisticsWebPage::OnAuthentication);
  connect(this, &QWebEnginePage::loadStarted, this, [this] { login_tried_ = false; });
  // A refused navigation stops without touching the document shown: only loads that ended
  // in a document, good or failed, are looked at.
  connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus ||
        info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
      CheckDocument();
  });
}

void StatisticsWebPage::SetStart(const publish::StatisticsStart& start) {
  confinement_.emplace(start.address);
  user_ = start.user;
  password_ = start.password;
}

bool StatisticsWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool) {
  const bool allowed = confinement_ && confinement_->Allows(url);
  if (!allowed) Q_EMIT Refused(url);
  return allowed;
}

QWebEnginePage* StatisticsWebPage::createWindow(WebWindowType) {
  Q_EMIT Refused(QUrl());
  return nullptr;
}

void StatisticsWebPage::OnAuthentication(const QUrl& url, QAuthenticator* authenticator) {
  // The login goes only to the statistics, and only once per page: a refused login shows the
  // server's answer, which is then replaced like any other error.
  if (user_.isEmpty() || login_tried_ || !confinement_ || !confinement_->Allows(url)) {
    *authenticator = QAuthenticator();
    return;
  }
  login_tried_ = true;
  authenticator->setUser(user_);
  authenticator->setPassword(password_);
}

void StatisticsWebPage::CheckDocument() {
  runJavaScript(kBodyText, [this](const QVariant& body) {
    const bool replace = !publish::IsStatisticsPage(body.toString());
    if (!replace) {
      Q_EMIT DocumentChecked(false);
      return;
    }
    runJavaScript(ReplaceBodyScript(), [this](const QVariant&) { Q_EMIT DocumentChecked(true); });
  });
}

StatisticsPage::StatisticsPage(base::Interaction& interaction, QWidget* parent)
    : QWidget(parent), interaction_(interaction) {
  setObjectName(QStringLiteral("StatisticsPage"));
  addresses_ = new QComboBox(this);
  addresses_->setObjectName(QStringLiteral("StatistikAdressen"));
  addresses_->setEditable(false);
  addresses_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  addresses_->setMinimumContentsLength(50);
  refresh_button_ = new QPushButton(QStringLiteral("Aktualisieren"), this);
  refresh_button_->setObjectName(QStringLiteral("Aktualisieren"));
  refresh_button_->setToolTip(
      QStringLiteral("Lädt die aktuelle Webseitenstatistik vom Webserver."));
  back_ = new QPushButton(QStringLiteral("Zurück"), this);
  back_->setObjectName(QStringLiteral("Zurueck"));
  back_->setToolTip(QStringLiteral("Geht in der Statistik eine Seite zurück."));
  forward_ = new QPushButton(QStringLiteral("Vor"), this);
  forward_->setObjectName(QStringLiteral("Vor"));
  forward_->setToolTip(QStringLiteral("Geht in der Statistik eine Seite vor."));

  auto* bar = new QHBoxLayout;
  bar->addWidget(addresses_, 1);
  bar->addWidget(refresh_button_);
  bar->addWidget(back_);
  bar->addWidget(forward_);
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(4, 4, 4, 4);
  layout_->addLayout(bar);
  layout_->addStretch(1);

  connect(refresh_button_, &QPushButton::clicked, this, &StatisticsPage::Refresh);
  connect(back_, &QPushButton::clicked, this, [this] {
    if (view_) view_->back();
  });
  connect(forward_, &QPushButton::clicked, this, [this] {
    if (view_) view_->forward();
  });
  connect(addresses_, &QComboBox::activated, this, [this](int index) {
    const QUrl url(addresses_->itemText(index));
    if (url != web_page()->url()) web_page()->setUrl(url);
  });
  back_->setEnabled(false);
  forward_->setEnabled(false);
}

void StatisticsPage::EnsureBrowser() {
  if (view_) return;
  view_ = new QWebEngineView(this);
  page_ = new StatisticsWebPage(view_);
  view_->setPage(page_);
  // No context menu: it would offer to open links elsewhere.
  view_->setContextMenuPolicy(Qt::NoContextMenu);
  delete layout_->takeAt(1);  // the stretch that stood in for the browser
  layout_->addWidget(view_, 1);
  connect(page_, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
    RecordAddress(url);
    UpdateHistoryButtons();
  });
  connect(page_, &QWebEnginePage::loadFinished, this, [this] { UpdateHistoryButtons(); });
  UpdateHistoryButtons();
}

StatisticsWebPage* StatisticsPage::web_page() {
  EnsureBrowser();
  return page_;
}

QWebEngineView* StatisticsPage::view() {
  EnsureBrowser();
  return view_;
}

void StatisticsPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  EnsureBrowser();
}

void StatisticsPage::Refresh() {
  if (refresh_) refresh_();
  // Over a dialled line "Aktualisieren" waits until the line is hung up again.
  if (line_ && line_->IsOpen()) refresh_button_->setEnabled(false);
}

void StatisticsPage::ShowStatistics(const publish::StatisticsStart& start) {
  EnsureBrowser();
  page_->SetStart(start);
  RecordAddress(start.address);
  page_->setUrl(start.address);
}

void StatisticsPage::RecordAddress(const QUrl& url) {
  if (url.isEmpty() || !page_ || !page_->confinement() || !page_->confinement()->Allows(url))
    return;
  const QString shown = publish::ShownStatisticsAddress(url);
  int index = addresses_->findText(shown);
  if (index < 0) {
    addresses_->addItem(shown);
    index = addresses_->count() - 1;
  }
  addresses_->setCurrentIndex(index);
}

void StatisticsPage::UpdateHistoryButtons() {
  if (!page_) return;
  back_->setEnabled(page_->history()->canGoBack());
  forward_->setEnabled(page_->history()->canGoForward());
}

void StatisticsPage::OnTabLeft() {
  if (!line_ || !line_->IsOpen()) return;
  const base::Button answer = interaction_.Ask(
      QStringLiteral("Statistik"),
      QStringLiteral("Soll die Verbindung zum Internet abgebaut werden?"),
      {base::Button::kYes, base::Button::kNo}, base::Icon::kQuestion, base::Button::kYes);
  if (answer != base::Button::kYes) return;
  line_->HangUp();
  refresh_button_->setEnabled(true);
}

}  // namespace karvista::gui
