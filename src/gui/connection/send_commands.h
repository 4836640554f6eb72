#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "connection/connection_window_logic.h"
#include "store/site_catalogue.h"

namespace karvista::base {
class Interaction;
}
namespace karvista::generator {
class GenerationHost;
}
namespace karvista::publish {
class BranchPublication;
class PasswordStore;
}  // namespace karvista::publish
namespace karvista::store {
class SiteDataModule;
}

namespace karvista::gui {

class ConnectionWindow;
class MainWindow;
class PageEditor;

// "Senden" and "Datensicherung empfangen": the checks before sending with the switch to the
// tab to mend, the connection window in mode 1 or 2 running the publication or the restore of
// the current branch, and the editor read again afterwards.
class SendCommands : public QObject {
  Q_OBJECT

 public:
  // The tabs the checks before sending switch to.
  static constexpr int kContactPage = store::page::kContact;
  static constexpr int kPrivacyPage = store::page::kPrivacy;

  SendCommands(MainWindow& window, store::SiteDataModule& data, PageEditor& editor,
               base::Interaction& interaction, generator::GenerationHost* generation);
  ~SendCommands() override;

  // Connects "Senden" of the command bar and the "Datei" menu and "Datensicherung
  // empfangen"; the object belongs to the window.
  static SendCommands* Install(MainWindow& window, store::SiteDataModule& data, PageEditor& editor,
                               base::Interaction& interaction,
                               generator::GenerationHost* generation);

  // The commands, also for tests.
  void Send();
  void ReceiveBackup();

  // Shows the connection window; by default modally. Tests answer it instead.
  void SetWindowShower(std::function<void(ConnectionWindow&)> shower) {
    shower_ = std::move(shower);
  }
  // The keyring for an own account's password (default: the desktop's).
  void SetPasswordStore(publish::PasswordStore* passwords) { passwords_ = passwords; }
  void SetDialUpService(connection::DialUpService* dial_up) { dial_up_ = dial_up; }

 private:
  bool Run(connection::TransferMode mode,
           const std::function<bool(publish::BranchPublication&)>& transfer);

  QPointer<MainWindow> window_;
  store::SiteDataModule& data_;
  PageEditor& editor_;
  base::Interaction& interaction_;
  generator::GenerationHost* generation_;
  std::unique_ptr<publish::PasswordStore> keyring_;
  publish::PasswordStore* passwords_ = nullptr;
  std::unique_ptr<connection::DialUpService> own_dial_up_;
  connection::DialUpService* dial_up_ = nullptr;
  std::function<void(ConnectionWindow&)> shower_;
  bool running_ = false;
};

}  // namespace karvista::gui
