#include "gui/app/options_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/error.h"

namespace karvista::gui {
namespace {

const QString kSection = QStringLiteral("Verbindung");
const QString kKey = QStringLiteral("AutoCheckAtStart");

}  // namespace

OptionsDialog::OptionsDialog(base::IniFile& settings, base::Interaction& interaction,
                             QWidget* parent)
    : QDialog(parent), settings_(settings), interaction_(interaction) {
  setWindowTitle(QStringLiteral("Optionen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  layout->setSpacing(12);

  auto* group = new QGroupBox(QStringLiteral("Programmstart"), this);
  auto* group_layout = new QVBoxLayout(group);
  auto_check_ = new QCheckBox(
      QStringLiteral("Beim Start automatisch Aktionen laden (erfordert Internetverbindung)"),
      group);
  auto_check_->setChecked(settings_.ReadBool(kSection, kKey, true));
  group_layout->addWidget(auto_check_);
  system_font_ = new QCheckBox(QStringLiteral("Systemschrift"), group);
  system_font_->setVisible(false);
  group_layout->addWidget(system_font_);
  layout->addWidget(group);
  layout->addStretch(1);

  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  cancel_ = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  ok_->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  setMinimumWidth(460);
}

void OptionsDialog::accept() {
  try {
    settings_.WriteBool(kSection, kKey, auto_check_->isChecked());
  } catch (const Error& error) {
    interaction_.ShowError(windowTitle(), error.message());
    return;
  }
  QDialog::accept();
}

}  // namespace karvista::gui
