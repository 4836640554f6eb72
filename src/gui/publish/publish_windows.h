#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

namespace karvista::base {
class IniFile;
class Interaction;
}  // namespace karvista::base
namespace karvista::connection {
class DialUpService;
}
namespace karvista::store {
class SiteDataModule;
}

class QAction;

namespace karvista::gui {

class ConnectionWindow;
class MainWindow;
class QrCodeWindow;
class StatisticsPage;

// The tab "Statistik" and the window "QR-Code" in the main window: the statistics page in its
// tab, "QR" of the command bar and "&QR-Code erzeugen" of the "Datei" menu. The object belongs
// to the window.
class PublishWindows : public QObject {
  Q_OBJECT

 public:
  // flush_menu_editor writes the menu editor's pending rows first, so that the page choice
  // shows what the grid shows.
  PublishWindows(MainWindow& window, store::SiteDataModule& data, base::IniFile& settings,
                 base::Interaction& interaction, std::function<void()> flush_menu_editor);
  ~PublishWindows() override;

  StatisticsPage* statistics() const;
  QAction* qr_menu_entry() const { return qr_menu_entry_; }

  // "QR" and "&QR-Code erzeugen".
  void ShowQrCode();
  // "Aktualisieren": the upload account, then the statistics start.
  void RefreshStatistics();

  // Shows the connection window of "Aktualisieren"; by default modally. Tests answer it.
  void SetConnectionWindowShower(std::function<void(ConnectionWindow&)> shower) {
    connection_shower_ = std::move(shower);
  }
  // The dial-up entries the connection window offers; none on this platform by default.
  void SetDialUpService(connection::DialUpService* dial_up) { dial_up_ = dial_up; }

  // Shows the QR window; by default modally. Tests look at the window instead.
  void SetQrWindowShower(std::function<void(QrCodeWindow&)> shower) {
    qr_shower_ = std::move(shower);
  }

 private:
  QPointer<MainWindow> window_;
  store::SiteDataModule& data_;
  base::IniFile& settings_;
  base::Interaction& interaction_;
  std::function<void()> flush_menu_editor_;
  std::function<void(QrCodeWindow&)> qr_shower_;
  std::function<void(ConnectionWindow&)> connection_shower_;
  connection::DialUpService* dial_up_ = nullptr;
  QPointer<StatisticsPage> statistics_;
  QPointer<QAction> qr_menu_entry_;
  int statistics_tab_ = -1;
  int current_tab_ = -1;
};

}  // namespace karvista::gui
