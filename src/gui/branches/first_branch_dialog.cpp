#include "gui/branches/first_branch_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/error.h"
#include "store/branch_registry.h"

namespace karvista::gui {

FirstBranchDialog::FirstBranchDialog(base::IniFile& settings, QString program_directory,
                                     base::Interaction& interaction, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      program_directory_(std::move(program_directory)),
      interaction_(interaction) {
  setWindowTitle(QStringLiteral("Erste Filiale anlegen"));
  auto* intro = new QLabel(
      QStringLiteral("Bitte geben Sie die Kennung (17 Zeichen) und den Namen Ihrer ersten Filiale "
                     "ein. Ohne Filiale kann Karvista nicht arbeiten."),
      this);
  intro->setWordWrap(true);
  identifier_ = new QLineEdit(this);
  identifier_->setObjectName(QStringLiteral("EditKennung"));
  identifier_->setMaxLength(store::kIdentifierLength);
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("EditFilialName"));
  create_ = new QPushButton(QStringLiteral("Anlegen"), this);
  create_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("Abbrechen"), this);
  auto* form = new QFormLayout(this);
  form->addRow(intro);
  form->addRow(QStringLiteral("Kennung:"), identifier_);
  form->addRow(QStringLiteral("Filial-Name:"), name_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(create_);
  buttons->addWidget(cancel_);
  form->addRow(buttons);
  connect(create_, &QPushButton::clicked, this, &FirstBranchDialog::CreateClicked);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void FirstBranchDialog::CreateClicked() {
  try {
    store::CreateFirstBranch(settings_, program_directory_, identifier_->text(), name_->text(),
                             interaction_);
  } catch (const store::BranchRefusal& refusal) {
    interaction_.Warning(windowTitle(), refusal.message());
    (refusal.field() == store::BranchRefusal::Field::kName ? name_ : identifier_)->setFocus();
    return;
  } catch (const Error& error) {
    interaction_.ShowError(windowTitle(), error.message());
    return;
  }
  accept();
}

}  // namespace karvista::gui
