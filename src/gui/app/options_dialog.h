#pragma once

#include <QDialog>

#include "base/ini_file.h"
#include "base/interaction.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace karvista::publish {
class PasswordStore;
}

namespace karvista::gui {

// "Optionen": whether campaign data are loaded at start (`AutoCheckAtStart` of section
// `Verbindung`, default ticked), the encryption of the FTP transfer (`FTPS` of `Optionen`) and
// the dealer's own FTP account (section `Konto`; its password goes to the keyring, never into
// the settings file). "OK" writes, "Abbrechen" writes nothing. When the settings file cannot
// be written the message is shown and the dialog stays open.
class OptionsDialog : public QDialog {
  Q_OBJECT

 public:
  // passwords: the keyring for the own account's password; nullptr: the field is hidden.
  OptionsDialog(base::IniFile& settings, base::Interaction& interaction, QWidget* parent = nullptr,
                publish::PasswordStore* passwords = nullptr);

  QCheckBox* auto_check_box() const { return auto_check_; }
  QComboBox* ftps_choice() const { return ftps_; }
  QLineEdit* server_edit() const { return server_; }
  QLineEdit* folder_edit() const { return folder_; }
  QLineEdit* user_edit() const { return user_; }
  QLineEdit* password_edit() const { return password_; }
  QPushButton* ok_button() const { return ok_; }
  QPushButton* cancel_button() const { return cancel_; }

  void accept() override;

 private:
  base::IniFile& settings_;
  base::Interaction& interaction_;
  publish::PasswordStore* passwords_;
  QCheckBox* auto_check_;
  QCheckBox* system_font_;  // kept for the settings' sake, never shown
  QComboBox* ftps_;
  QLineEdit* server_;
  QLineEdit* folder_;
  QLineEdit* user_;
  QLineEdit* password_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace karvista::gui
