#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace karvista::base {
class IniFile;
class Interaction;
}  // namespace karvista::base
namespace karvista::connection {
class DialUpService;
}
namespace karvista::publish {
class PasswordStore;
}

namespace karvista::gui {

// "Proxyeinstellungen" of the "Extras" menu: FTP proxy, its address and port, passive mode,
// and the T-Online dialog. "OK" stores the four keys and leaves the others of the section.
class ProxySettingsDialog : public QDialog {
  Q_OBJECT

 public:
  ProxySettingsDialog(base::IniFile& settings, base::Interaction& interaction,
                      connection::DialUpService& dial_up, publish::PasswordStore* passwords,
                      QWidget* parent = nullptr);

  QCheckBox* proxy_box() const { return proxy_; }
  QLineEdit* host_edit() const { return host_; }
  QLineEdit* port_edit() const { return port_; }
  QCheckBox* passive_box() const { return passive_; }
  QPushButton* ok_button() const { return ok_; }
  QPushButton* tonline_button() const { return tonline_; }

  void accept() override;
  void ShowTOnline();

 private:
  base::IniFile& settings_;
  base::Interaction& interaction_;
  connection::DialUpService& dial_up_;
  publish::PasswordStore* passwords_;
  QCheckBox* proxy_;
  QLineEdit* host_;
  QLineEdit* port_;
  QCheckBox* passive_;
  QPushButton* ok_;
  QPushButton* tonline_;
};

}  // namespace karvista::gui
