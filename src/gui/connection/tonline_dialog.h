#pragma once

#include <QDialog>
#include <QList>

#include "connection/dial_up_service.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace karvista::base {
class IniFile;
class Interaction;
}  // namespace karvista::base
namespace karvista::publish {
class PasswordStore;
}

namespace karvista::gui {

// "T-Online Einstellungen": creates the dial-up entry "Karvista über T-Online" and keeps its
// fields in section "DFU"; the personal password goes to the keyring.
class TOnlineDialog : public QDialog {
  Q_OBJECT

 public:
  TOnlineDialog(base::IniFile& settings, base::Interaction& interaction,
                connection::DialUpService& dial_up, publish::PasswordStore* passwords,
                QWidget* parent = nullptr);

  QLineEdit* number_edit() const { return number_; }
  QLineEdit* line_edit() const { return line_; }
  QLineEdit* password_edit() const { return password_; }
  QLineEdit* prefix_edit() const { return prefix_; }
  QComboBox* modem_list() const { return modem_; }
  QCheckBox* dsl_box() const { return dsl_; }
  QPushButton* ok_button() const { return ok_; }

  void accept() override;

 private:
  base::IniFile& settings_;
  base::Interaction& interaction_;
  connection::DialUpService& dial_up_;
  publish::PasswordStore* passwords_;
  QList<connection::DialDevice> devices_;
  QLineEdit* number_;
  QLineEdit* line_;
  QLineEdit* password_;
  QLineEdit* prefix_;
  QComboBox* modem_;
  QCheckBox* dsl_;
  QPushButton* ok_;
};

}  // namespace karvista::gui
