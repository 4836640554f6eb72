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
  identifier_->setPlaceholderText(QStringLiteral("z. B. 10001SONNENTAL001"));
  // What the identifier is, right under the field: a new dealer has never seen one.
  auto* hint = new QLabel(
      QStringLiteral("Die Kennung steht in Ihren Vertragsunterlagen: Ihre Kundennummer und der "
                     "Name der Filiale, zusammen genau 17 Zeichen. Die ersten fünf Zeichen (die "
                     "Kundennummer) sind Buchstaben oder Ziffern, z. B. „10001SONNENTAL001“."),
      this);
  hint->setObjectName(QStringLiteral("KennungHinweis"));
  hint->setWordWrap(true);
  hint->setEnabled(false);  // the muted colour of a hint
  auto* count = new QLabel(this);
  count->setObjectName(QStringLiteral("KennungZeichen"));
  auto update_count = [count](const QString& text) {
    count->setText(QStringLiteral("%1 von 17 Zeichen").arg(text.size()));
  };
  update_count(QString());
  connect(identifier_, &QLineEdit::textChanged, this, update_count);
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("EditFilialName"));
  create_ = new QPushButton(QStringLiteral("Anlegen"), this);
  create_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("Abbrechen"), this);
  auto* form = new QFormLayout(this);
  form->addRow(intro);
  auto* identifier_row = new QHBoxLayout;
  identifier_row->addWidget(identifier_, 1);
  identifier_row->addWidget(count);
  form->addRow(QStringLiteral("Kennung:"), identifier_row);
  form->addRow(QString(), hint);
  form->addRow(QStringLiteral("Filial-Name:"), name_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(create_);
  buttons->addWidget(cancel_);
  form->addRow(buttons);
  setMinimumWidth(520);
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
