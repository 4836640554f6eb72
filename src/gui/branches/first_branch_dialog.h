#pragma once

#include <QDialog>

#include "base/ini_file.h"
#include "base/interaction.h"

class QLineEdit;
class QPushButton;

namespace karvista::gui {

// The first start: without a first branch the program cannot work, so this dialog asks for
// its identifier and name and creates it from the template table set. "Abbrechen" ends the
// program (the caller sees a rejected dialog).
class FirstBranchDialog : public QDialog {
  Q_OBJECT

 public:
  FirstBranchDialog(base::IniFile& settings, QString program_directory,
                    base::Interaction& interaction, QWidget* parent = nullptr);

  QLineEdit* identifier_edit() const { return identifier_; }
  QLineEdit* name_edit() const { return name_; }
  QPushButton* create_button() const { return create_; }
  QPushButton* cancel_button() const { return cancel_; }

  // "Anlegen": creates the branch and closes the dialog, or says why not and stays open.
  void CreateClicked();

 private:
  base::IniFile& settings_;
  QString program_directory_;
  base::Interaction& interaction_;
  QLineEdit* identifier_;
  QLineEdit* name_;
  QPushButton* create_;
  QPushButton* cancel_;
};

}  // namespace karvista::gui
