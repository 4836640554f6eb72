#pragma once

#include <QDialog>

#include "base/ini_file.h"
#include "base/interaction.h"

class QCheckBox;
class QPushButton;

namespace karvista::gui {

// "Optionen": whether campaign data are loaded at start (`AutoCheckAtStart` of section
// `Verbindung`, default ticked). "OK" writes the box, "Abbrechen" writes nothing. When the
// settings file cannot be written the message is shown and the dialog stays open.
class OptionsDialog : public QDialog {
  Q_OBJECT

 public:
  OptionsDialog(base::IniFile& settings, base::Interaction& interaction, QWidget* parent = nullptr);

  QCheckBox* auto_check_box() const { return auto_check_; }
  QPushButton* ok_button() const { return ok_; }
  QPushButton* cancel_button() const { return cancel_; }

  void accept() override;

 private:
  base::IniFile& settings_;
  base::Interaction& interaction_;
  QCheckBox* auto_check_;
  QCheckBox* system_font_;  // kept for the settings' sake, never shown
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace karvista::gui
