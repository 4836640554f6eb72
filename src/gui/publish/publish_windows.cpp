#include "gui/publish/publish_windows.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/error.h"
#include "base/ini_file.h"
#include "base/interaction.h"
#include "connection/dial_up_service.h"
#include "gui/app/main_window.h"
#include "gui/connection/connection_window.h"
#include "gui/publish/qr_code_window.h"
#include "gui/publish/statistics_page.h"
#include "publish/account.h"
#include "publish/qr_pages.h"
#include "publish/site_publish_hooks.h"
#include "publish/statistics_address.h"
#include "store/branch_registry.h"
#include "store/site_data_module.h"

namespace karvista::gui {
namespace {

const QString kQrCaption = QStringLiteral("QR-Code");
constexpr int kStatisticsTabPage = -1;

}  // namespace

PublishWindows::PublishWindows(MainWindow& window, store::SiteDataModule& data,
                               base::IniFile& settings, base::Interaction& interaction,
                               std::function<void()> flush_menu_editor)
    : QObject(&window),
      window_(&window),
      data_(data),
      settings_(settings),
      interaction_(interaction),
      flush_menu_editor_(std::move(flush_menu_editor)) {
  if (QWidget* frame = window.EditorPage(kStatisticsTabPage)) {
    statistics_ = new StatisticsPage(interaction, frame);
    auto* layout = frame->layout() ? frame->layout() : new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(statistics_);
    statistics_->SetRefreshHandler([this] { RefreshStatistics(); });
    QTabWidget* tabs = window.editor_tabs();
    statistics_tab_ = tabs->indexOf(frame);
    current_tab_ = tabs->currentIndex();
    connect(tabs, &QTabWidget::currentChanged, this, [this](int index) {
      if (current_tab_ == statistics_tab_ && index != statistics_tab_ && statistics_)
        statistics_->OnTabLeft();
      current_tab_ = index;
    });
  }
  if (QAction* qr = window.command(Command::kQr)) {
    connect(qr, &QAction::triggered, this, &PublishWindows::ShowQrCode);
    qr->setEnabled(true);
  }
  if (QMenu* file = window.file_menu()) {
    qr_menu_entry_ = new QAction(QStringLiteral("&QR-Code erzeugen"), this);
    qr_menu_entry_->setObjectName(QStringLiteral("MenuQRCode"));
    qr_menu_entry_->setStatusTip(
        QStringLiteral("Erzeugt einen QR-Code zum Scannen für Mobilgeräte"));
    if (QAction* qr = window.command(Command::kQr)) qr_menu_entry_->setIcon(qr->icon());
    connect(qr_menu_entry_, &QAction::triggered, this, &PublishWindows::ShowQrCode);
    // Beside "Senden", the other command that works on the published site.
    QAction* send = window.command(Command::kSend);
    const QList<QAction*> actions = file->actions();
    const qsizetype at = send ? actions.indexOf(send) : -1;
    if (at >= 0 && at + 1 < actions.size())
      file->insertAction(actions.at(at + 1), qr_menu_entry_);
    else
      file->addAction(qr_menu_entry_);
  }
}

PublishWindows::~PublishWindows() {
  if (qr_menu_entry_ && window_ && window_->file_menu())
    window_->file_menu()->removeAction(qr_menu_entry_);
  if (statistics_) delete statistics_.data();
}

StatisticsPage* PublishWindows::statistics() const { return statistics_.data(); }

void PublishWindows::ShowQrCode() {
  QList<publish::QrPageChoice> pages;
  try {
    if (flush_menu_editor_) flush_menu_editor_();
    pages = publish::QrPageChoices(publish::ReadMenuRows(data_));
  } catch (const Error& error) {
    interaction_.ShowError(kQrCaption, error.message());
    return;
  }
  // Without an address of the site every code would lead nowhere: say so, make none.
  // "Webseite über HTTPS" of the branch as stored now: the codes lead to "https://" then.
  const QString site_url = publish::QrSiteUrl(
      data_.CurrentSiteUrl(), store::BranchHttps(data_.settings(), data_.current_branch().number));
  if (!publish::QrPageAddress(site_url, 0)) {
    interaction_.Warning(kQrCaption, publish::NoSiteAddressMessage());
    return;
  }
  QrCodeWindow window(pages, site_url, settings_, interaction_, window_);
  if (qr_shower_)
    qr_shower_(window);
  else
    window.exec();
}

void PublishWindows::RefreshStatistics() {
  if (!statistics_) return;
  // The connection window in its statistics mode makes the connection and fetches the upload
  // account, which names the statistics and their login.
  connection::NoDialUpService no_dial_up;
  ConnectionWindow line(connection::TransferMode::kStatistics, settings_, interaction_,
                        dial_up_ ? *dial_up_ : no_dial_up, window_);
  std::optional<publish::UploadAccount> account;
  line.SetTransfer([&] {
    publish::AccountRequest request{settings_,
                                    interaction_,
                                    line,
                                    nullptr,
                                    publish::BranchIdentityOf(data_),
                                    publish::ReportEnvironment::OfThisMachine()};
    publish::UploadAccount fetched;
    if (!publish::FetchAccountData(request, QString(), &fetched)) return false;
    account = fetched;
    return true;
  });
  if (connection_shower_) {
    connection_shower_(line);
  } else {
    line.exec();
  }
  if (!account) return;
  QString error;
  const std::optional<publish::StatisticsStart> start =
      publish::StatisticsStartOf(*account, &error);
  if (!start) {
    interaction_.Warning(QStringLiteral("Statistik"), error);
    return;
  }
  statistics_->ShowStatistics(*start);
}

}  // namespace karvista::gui
