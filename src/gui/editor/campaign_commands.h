#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "connection/connection_window_logic.h"

namespace karvista::base {
class Interaction;
}
namespace karvista::store {
class SiteDataModule;
}

namespace karvista::gui {

class CampaignPage;
class ConnectionWindow;
class MainWindow;
class PageEditor;

// "Aktionen laden" and "Aktionen senden" of the tab "QMX-Web Aktionen": each saves as
// "Speichern" does, then runs the campaign transfer through the connection window in its mode
// (4: load, 5: send); and the load at start, when the options ask for it.
class CampaignCommands : public QObject {
  Q_OBJECT

 public:
  CampaignCommands(MainWindow& window, store::SiteDataModule& data, PageEditor& editor,
                   base::Interaction& interaction);
  ~CampaignCommands() override;

  // Connects the tab's buttons; the object belongs to the window.
  static CampaignCommands* Install(MainWindow& window, store::SiteDataModule& data,
                                   PageEditor& editor, base::Interaction& interaction);

  void Load();
  void Send();
  // Without the connection window: started with the program, the dealer did not ask for a
  // transfer, so the campaigns come in behind a wait window.
  void LoadAtStart();

  // Shows the connection window; by default modally. Tests answer it instead.
  void SetWindowShower(std::function<void(ConnectionWindow&)> shower) {
    shower_ = std::move(shower);
  }
  void SetDialUpService(connection::DialUpService* dial_up) { dial_up_ = dial_up; }

 private:
  bool Run(connection::TransferMode mode);
  void ShowLoaded();

  QPointer<MainWindow> window_;
  store::SiteDataModule& data_;
  PageEditor& editor_;
  base::Interaction& interaction_;
  std::unique_ptr<connection::DialUpService> own_dial_up_;
  connection::DialUpService* dial_up_ = nullptr;
  std::function<void(ConnectionWindow&)> shower_;
  bool running_ = false;
};

}  // namespace karvista::gui
