#include "gui/branches/branch_registration_window.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/error.h"
#include "store/branch_registry.h"
#include "store/site_data_module.h"

namespace karvista::gui {

BranchRegistrationWindow::BranchRegistrationWindow(store::SiteDataModule& data,
                                                   base::Interaction& interaction, QWidget* parent)
    : QDialog(parent), data_(data), interaction_(interaction) {
  setWindowTitle(QStringLiteral("Filialen registrieren"));
  setObjectName(QStringLiteral("FormFilialen"));

  auto* create_group = new QGroupBox(QStringLiteral("Neue Filialen"), this);
  identifier_ = new QLineEdit(create_group);
  identifier_->setObjectName(QStringLiteral("EditKennung"));
  identifier_->setMaxLength(store::kIdentifierLength);
  new_name_ = new QLineEdit(create_group);
  new_name_->setObjectName(QStringLiteral("EditFilialName"));
  empty_data_ = new QRadioButton(QStringLiteral("Filiale mit leeren Daten starten"), create_group);
  copy_data_ =
      new QRadioButton(QStringLiteral("Daten von aktueller Filiale übernehmen"), create_group);
  copy_data_->setChecked(true);
  create_ = new QPushButton(QStringLiteral("Anlegen"), create_group);
  auto* create_form = new QFormLayout(create_group);
  create_form->addRow(QStringLiteral("Kennung:"), identifier_);
  create_form->addRow(QStringLiteral("Filial-Name:"), new_name_);
  create_form->addRow(empty_data_);
  create_form->addRow(copy_data_);
  create_form->addRow(create_);

  auto* names_group = new QGroupBox(QStringLiteral("Namen für Filialen verwalten"), this);
  list_ = new QListWidget(names_group);
  list_->setObjectName(QStringLiteral("ListBoxFilialen"));
  list_->setSortingEnabled(true);
  // Identifier and name of a branch stand in one line: room for both.
  list_->setMinimumSize(list_->fontMetrics().horizontalAdvance(QStringLiteral("X")) * 52, 120);
  rename_ = new QLineEdit(names_group);
  rename_->setObjectName(QStringLiteral("EditName"));
  rename_button_ = new QPushButton(QStringLiteral("Ändern"), names_group);
  auto* names_layout = new QVBoxLayout(names_group);
  names_layout->addWidget(list_);
  auto* rename_row = new QHBoxLayout;
  rename_row->addWidget(rename_);
  rename_row->addWidget(rename_button_);
  names_layout->addLayout(rename_row);
  https_ = new QCheckBox(store::kBranchHttpsLabel, names_group);
  https_->setObjectName(QStringLiteral("CheckHTTPS"));
  https_->setToolTip(
      QStringLiteral("Die Adressen der Webseite (Links für Suchmaschinen, Sitemap, "
                     "Weiterleitungen, QR-Codes) beginnen mit https://. Nur einschalten, wenn "
                     "der Webspace ein Zertifikat hat."));
  https_->setEnabled(false);
  names_layout->addWidget(https_);

  done_ = new QPushButton(QStringLiteral("Fertig"), this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(create_group);
  layout->addWidget(names_group);
  layout->addWidget(done_, 0, Qt::AlignRight);

  connect(create_, &QPushButton::clicked, this, &BranchRegistrationWindow::BitBtnAnlegenClick);
  connect(rename_button_, &QPushButton::clicked, this,
          &BranchRegistrationWindow::BitBtnAendernClick);
  connect(done_, &QPushButton::clicked, this, &QDialog::accept);
  connect(https_, &QCheckBox::clicked, this, &BranchRegistrationWindow::HttpsToggled);
  connect(list_, &QListWidget::currentRowChanged, this,
          &BranchRegistrationWindow::ListSelectionChanged);
  RefreshList();
}

void BranchRegistrationWindow::RefreshList(const QString& select_identifier) {
  QSignalBlocker block(list_);
  list_->clear();
  list_->addItems(data_.BranchListEntries());
  for (int i = 0; i < list_->count(); ++i)
    if (!select_identifier.isEmpty() &&
        list_->item(i)->text().left(store::kIdentifierLength) == select_identifier)
      list_->setCurrentRow(i);
  // The check box follows the selection, which the blocked list did not announce.
  https_->setEnabled(list_->currentItem() != nullptr);
  if (!list_->currentItem()) https_->setChecked(false);
}

void BranchRegistrationWindow::ListSelectionChanged() {
  QListWidgetItem* item = list_->currentItem();
  https_->setEnabled(item != nullptr);
  if (!item) return;
  rename_->setText(item->text().mid(store::kIdentifierLength + 1));
  const int number =
      store::FindBranchByIdentifier(data_.settings(), item->text().left(store::kIdentifierLength));
  https_->setChecked(number > 0 && store::BranchHttps(data_.settings(), number));
}

void BranchRegistrationWindow::HttpsToggled(bool on) {
  QListWidgetItem* item = list_->currentItem();
  if (!item) return;
  try {
    store::SetBranchHttps(data_.settings(), item->text().left(store::kIdentifierLength), on);
  } catch (const Error& error) {
    interaction_.ShowError(windowTitle(), error.message());
    QSignalBlocker block(https_);
    https_->setChecked(!on);
  }
}

void BranchRegistrationWindow::BitBtnAnlegenClick() {
  try {
    data_.CreateBranch(identifier_->text(), new_name_->text(), empty_data_->isChecked());
  } catch (const store::BranchRefusal& refusal) {
    interaction_.Warning(windowTitle(), refusal.message());
    (refusal.field() == store::BranchRefusal::Field::kName ? new_name_ : identifier_)->setFocus();
    return;
  } catch (const Error& error) {
    interaction_.ShowError(windowTitle(), error.message());
    RefreshList();
    return;
  }
  RefreshList();
  identifier_->clear();
  new_name_->clear();
}

void BranchRegistrationWindow::BitBtnAendernClick() {
  QListWidgetItem* item = list_->currentItem();
  if (!item) return;
  const QString identifier = item->text().left(store::kIdentifierLength);
  try {
    data_.RenameBranch(identifier, rename_->text());
  } catch (const Error& error) {
    interaction_.Warning(windowTitle(), error.message());
    rename_->setFocus();
    return;
  }
  RefreshList(identifier);
}

}  // namespace karvista::gui
