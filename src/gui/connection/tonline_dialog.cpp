#include "gui/connection/tonline_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/error.h"
#include "base/interaction.h"
#include "connection/internet_settings.h"

namespace karvista::gui {

TOnlineDialog::TOnlineDialog(base::IniFile& settings, base::Interaction& interaction,
                             connection::DialUpService& dial_up, publish::PasswordStore* passwords,
                             QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      interaction_(interaction),
      dial_up_(dial_up),
      passwords_(passwords) {
  setObjectName(QStringLiteral("TOnlineDialog"));
  setWindowTitle(QStringLiteral("T-Online Einstellungen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 12);
  auto* text = new QLabel(
      QStringLiteral("Mit diesen Angaben richtet Karvista die Wählverbindung \"Karvista über "
                     "T-Online\" ein. Die Zugangsdaten finden Sie in den Unterlagen, die Sie "
                     "von T-Online erhalten haben."),
      this);
  text->setWordWrap(true);
  layout->addWidget(text);
  auto* form = new QFormLayout;
  number_ = new QLineEdit(this);
  number_->setObjectName(QStringLiteral("NumberEdit"));
  line_ = new QLineEdit(this);
  line_->setObjectName(QStringLiteral("LineEdit"));
  password_ = new QLineEdit(this);
  password_->setObjectName(QStringLiteral("PasswordEdit"));
  password_->setEchoMode(QLineEdit::Password);
  form->addRow(QStringLiteral("T-Online-Nr.:"), number_);
  form->addRow(QStringLiteral("Anschlusskennung:"), line_);
  form->addRow(QStringLiteral("persönliches Kennwort:"), password_);
  modem_ = new QComboBox(this);
  modem_->setObjectName(QStringLiteral("ModemList"));
  form->addRow(QStringLiteral("Modem:"), modem_);
  layout->addLayout(form);
  auto* exchange = new QGroupBox(QStringLiteral("Für Nebenstellenanlagen"), this);
  auto* exchange_form = new QFormLayout(exchange);
  prefix_ = new QLineEdit(exchange);
  prefix_->setObjectName(QStringLiteral("PrefixEdit"));
  exchange_form->addRow(QStringLiteral("Amtskennzahl:"), prefix_);
  layout->addWidget(exchange);
  dsl_ = new QCheckBox(QStringLiteral("DSL-Anschluß"), this);
  dsl_->setObjectName(QStringLiteral("DslBox"));
  layout->addWidget(dsl_);
  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  const int error = dial_up_.EnumDevices(&devices_);
  if (error != 0) {
    interaction_.ShowError(
        windowTitle(),
        QStringLiteral("Modems laden fehlgeschlagen. Fehlercode %1").arg(error == 12 ? 12 : 11));
    devices_.clear();
  }
  for (const connection::DialDevice& d : devices_) modem_->addItem(d.name);
  const connection::TOnlineSettings t = connection::TOnlineSettings::Load(settings_, passwords_);
  number_->setText(t.number);
  line_->setText(t.line_id);
  password_->setText(t.password);
  prefix_->setText(t.prefix);
  dsl_->setChecked(t.dsl);
  const int modem = modem_->findText(t.modem);
  if (modem >= 0) modem_->setCurrentIndex(modem);
  setMinimumWidth(420);
}

void TOnlineDialog::accept() {
  connection::TOnlineSettings t;
  t.number = number_->text().trimmed();
  t.line_id = line_->text().trimmed();
  t.password = password_->text();
  t.prefix = prefix_->text().trimmed();
  t.dsl = dsl_->isChecked();
  const int index = modem_->currentIndex();
  const connection::DialDevice device =
      index >= 0 && index < devices_.size() ? devices_[index] : connection::DialDevice{};
  t.modem = device.name;
  // Without dial-up networking the entry cannot be made; the data are kept all the same, so
  // nothing typed is lost.
  connection::CreateTOnlineEntry(dial_up_, interaction_, t, device);
  number_->setText(t.number);
  try {
    if (!t.Save(settings_, passwords_)) {
      interaction_.Warning(windowTitle(),
                           QStringLiteral("Das Kennwort konnte nicht im Schlüsselbund des "
                                          "Desktops gespeichert werden. Bitte geben Sie es beim "
                                          "nächsten Mal erneut ein."));
    }
  } catch (const Error& error) {
    interaction_.ShowError(windowTitle(), error.message());
    return;
  }
  QDialog::accept();
}

}  // namespace karvista::gui
