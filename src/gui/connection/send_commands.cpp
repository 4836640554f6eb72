#include "gui/connection/send_commands.h"

#include <QAction>
#include <QTabWidget>

#include "base/error.h"
#include "base/interaction.h"
#include "gui/app/main_window.h"
#include "gui/connection/connection_window.h"
#include "gui/editor/page_editor.h"
#include "gui/editor/page_widgets.h"
#include "gui/toolkit/data_source.h"
#include "gui/toolkit/db_rich_edit.h"
#include "publish/branch_publication.h"
#include "publish/password_store.h"
#include "publish/site_publish_hooks.h"
#include "store/site_data_module.h"

namespace karvista::gui {

SendCommands::SendCommands(MainWindow& window, store::SiteDataModule& data, PageEditor& editor,
                           base::Interaction& interaction, generator::GenerationHost* generation)
    : QObject(&window),
      window_(&window),
      data_(data),
      editor_(editor),
      interaction_(interaction),
      generation_(generation),
      keyring_(std::make_unique<publish::KeyringPasswordStore>()),
      passwords_(keyring_.get()),
      own_dial_up_(std::make_unique<connection::NoDialUpService>()),
      dial_up_(own_dial_up_.get()) {}

SendCommands::~SendCommands() = default;

SendCommands* SendCommands::Install(MainWindow& window, store::SiteDataModule& data,
                                    PageEditor& editor, base::Interaction& interaction,
                                    generator::GenerationHost* generation) {
  auto* commands = new SendCommands(window, data, editor, interaction, generation);
  if (QAction* send = window.command(Command::kSend)) {
    connect(send, &QAction::triggered, commands, &SendCommands::Send);
    send->setEnabled(true);
  }
  if (QAction* receive = window.receive_backup_action()) {
    connect(receive, &QAction::triggered, commands, &SendCommands::ReceiveBackup);
    receive->setEnabled(true);
  }
  return commands;
}

bool SendCommands::Run(connection::TransferMode mode,
                       const std::function<bool(publish::BranchPublication&)>& transfer) {
  ConnectionWindow window(mode, data_.settings(), interaction_, *dial_up_, window_);
  publish::BranchPublication publication(
      data_, {interaction_, window, passwords_, &window.logic(), generation_});
  window.SetTransfer([&] { return transfer(publication); });
  window.SetFreezer([this](bool frozen) {
    if (window_ && window_->editor_tabs()) window_->editor_tabs()->setEnabled(!frozen);
  });
  if (shower_) {
    shower_(window);
  } else {
    window.exec();
  }
  return window.logic().succeeded();
}

void SendCommands::Send() {
  if (running_) return;
  running_ = true;
  try {
    // A text still held back by its editor is part of what is checked and sent.
    editor_.FlushAll();
    const publish::PublishCheckResult check = publish::CheckBeforePublishing(data_);
    if (check.check != publish::PublishCheck::kOk) {
      interaction_.Warning(QStringLiteral("Karvista"), check.message);
      editor_.ShowPage(check.check == publish::PublishCheck::kSampleContactAddress ? kContactPage
                                                                                   : kPrivacyPage);
      running_ = false;
      return;
    }
    Run(connection::TransferMode::kPublish,
        [](publish::BranchPublication& p) { return p.Publish(); });
  } catch (const Error& e) {
    interaction_.ShowError(QStringLiteral("Karvista"), e.message());
  }
  // The dirty flags changed under the editor's controls.
  editor_.ReloadEditor();
  running_ = false;
}

void SendCommands::ReceiveBackup() {
  if (running_) return;
  if (!publish::SitePublisher::ConfirmRestore(interaction_)) return;
  running_ = true;
  try {
    // Nothing typed may be written over the restored records afterwards: it goes into the
    // tables now, and the restore replaces them.
    editor_.FlushAll();
    data_.PostPendingEdits();
    Run(connection::TransferMode::kRestore,
        [](publish::BranchPublication& p) { return p.Restore(); });
  } catch (const Error& e) {
    interaction_.ShowError(QStringLiteral("Karvista"), e.message());
  }
  // Every control reads the restored tables.
  editor_.ReloadEditor();
  running_ = false;
}

}  // namespace karvista::gui
