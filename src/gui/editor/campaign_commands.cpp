#include "gui/editor/campaign_commands.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTabWidget>

#include "base/error.h"
#include "base/interaction.h"
#include "editor/campaigns.h"
#include "gui/app/main_window.h"
#include "gui/connection/connection_window.h"
#include "gui/editor/campaign_page.h"
#include "gui/editor/page_editor.h"
#include "gui/toolkit/wait_window.h"
#include "store/site_catalogue.h"
#include "store/site_data_module.h"

namespace karvista::gui {

CampaignCommands::CampaignCommands(MainWindow& window, store::SiteDataModule& data,
                                   PageEditor& editor, base::Interaction& interaction)
    : QObject(&window),
      window_(&window),
      data_(data),
      editor_(editor),
      interaction_(interaction),
      own_dial_up_(std::make_unique<connection::NoDialUpService>()),
      dial_up_(own_dial_up_.get()) {}

CampaignCommands::~CampaignCommands() = default;

CampaignCommands* CampaignCommands::Install(MainWindow& window, store::SiteDataModule& data,
                                            PageEditor& editor, base::Interaction& interaction) {
  auto* commands = new CampaignCommands(window, data, editor, interaction);
  if (auto* page = qobject_cast<CampaignPage*>(editor.page(store::page::kActions))) {
    connect(page, &CampaignPage::loadRequested, commands, &CampaignCommands::Load);
    connect(page, &CampaignPage::sendRequested, commands, &CampaignCommands::Send);
  }
  return commands;
}

bool CampaignCommands::Run(connection::TransferMode mode) {
  if (running_ || !window_) return false;
  running_ = true;
  bool done = false;
  try {
    // As "Speichern": the menu editor and every pending edit, the switches included.
    window_->lifecycle().Save();
    editor::PostCampaignEdits(data_);
    ConnectionWindow window(mode, data_.settings(), interaction_, *dial_up_, window_);
    window.SetTransfer([this, mode, &window] {
      return mode == connection::TransferMode::kLoadCampaign
                 ? editor::GetZLAData(data_, interaction_, window)
                 : editor::SendeZLADaten(data_, interaction_, window);
    });
    if (shower_) {
      shower_(window);
    } else {
      window.exec();
    }
    done = window.logic().succeeded();
  } catch (const Error& e) {
    interaction_.ShowError(QStringLiteral("QMX-Web Aktionen"), e.message());
  }
  running_ = false;
  return done;
}

void CampaignCommands::Load() {
  if (Run(connection::TransferMode::kLoadCampaign)) ShowLoaded();
}

void CampaignCommands::Send() { Run(connection::TransferMode::kSendCampaign); }

void CampaignCommands::LoadAtStart() {
  if (running_ || !window_ || !editor::LoadCampaignsAtStart(data_.settings())) return;
  running_ = true;
  auto wait = std::make_unique<WaitWindow>();
  wait->SetCaption(QStringLiteral("QMX-Aktionen holen"));
  wait->show();
  QCoreApplication::processEvents();
  bool loaded = false;
  try {
    window_->lifecycle().Save();
    editor::PostCampaignEdits(data_);
    loaded = editor::GetZLAData(data_, interaction_, *wait);
  } catch (const Error& e) {
    wait.reset();
    interaction_.ShowError(QStringLiteral("QMX-Web Aktionen"), e.message());
  }
  wait.reset();
  running_ = false;
  if (loaded) ShowLoaded();
}

void CampaignCommands::ShowLoaded() {
  // The lists were replaced under the tab's controls.
  editor_.ReloadEditor();
}

}  // namespace karvista::gui
