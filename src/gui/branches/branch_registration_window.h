#pragma once

#include <QDialog>

#include "base/interaction.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace karvista::store {
class SiteDataModule;
}

namespace karvista::gui {

// "Filialen registrieren": creates branches and renames them. The window only wires its
// controls to the data module, which does the work and shows the messages.
class BranchRegistrationWindow : public QDialog {
  Q_OBJECT

 public:
  BranchRegistrationWindow(store::SiteDataModule& data, base::Interaction& interaction,
                           QWidget* parent = nullptr);

  QLineEdit* identifier_edit() const { return identifier_; }
  QLineEdit* new_name_edit() const { return new_name_; }
  QRadioButton* empty_data_choice() const { return empty_data_; }
  QRadioButton* copy_data_choice() const { return copy_data_; }
  QPushButton* create_button() const { return create_; }
  QListWidget* branch_list() const { return list_; }
  QLineEdit* rename_edit() const { return rename_; }
  QPushButton* rename_button() const { return rename_button_; }
  QCheckBox* https_check() const { return https_; }
  QPushButton* done_button() const { return done_; }

  // "Anlegen" and "Ändern".
  void BitBtnAnlegenClick();
  void BitBtnAendernClick();
  // "Webseite über HTTPS" of the selected branch, written when the box is clicked.
  void HttpsToggled(bool on);

 private:
  void RefreshList(const QString& select_identifier = QString());
  void ListSelectionChanged();

  store::SiteDataModule& data_;
  base::Interaction& interaction_;
  QLineEdit* identifier_;
  QLineEdit* new_name_;
  QRadioButton* empty_data_;
  QRadioButton* copy_data_;
  QPushButton* create_;
  QListWidget* list_;
  QLineEdit* rename_;
  QPushButton* rename_button_;
  QCheckBox* https_;
  QPushButton* done_;
};

}  // namespace karvista::gui
