#include "gui/connection/proxy_settings_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/error.h"
#include "base/interaction.h"
#include "connection/internet_settings.h"
#include "gui/connection/tonline_dialog.h"

namespace karvista::gui {

ProxySettingsDialog::ProxySettingsDialog(base::IniFile& settings, base::Interaction& interaction,
                                         connection::DialUpService& dial_up,
                                         publish::PasswordStore* passwords, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      interaction_(interaction),
      dial_up_(dial_up),
      passwords_(passwords) {
  setObjectName(QStringLiteral("ProxySettingsDialog"));
  setWindowTitle(QStringLiteral("Proxyeinstellungen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 12);
  proxy_ = new QCheckBox(QStringLiteral("FTP-Proxy"), this);
  proxy_->setObjectName(QStringLiteral("ProxyBox"));
  layout->addWidget(proxy_);
  auto* group = new QGroupBox(QStringLiteral("Einstellungen"), this);
  auto* form = new QFormLayout(group);
  host_ = new QLineEdit(group);
  host_->setObjectName(QStringLiteral("HostEdit"));
  port_ = new QLineEdit(group);
  port_->setObjectName(QStringLiteral("PortEdit"));
  port_->setMaxLength(5);
  form->addRow(QStringLiteral("IP oder Name"), host_);
  form->addRow(QStringLiteral("Port"), port_);
  layout->addWidget(group);
  passive_ = new QCheckBox(QStringLiteral("Passiver Modus"), this);
  passive_->setObjectName(QStringLiteral("PassiveBox"));
  layout->addWidget(passive_);

  auto* buttons = new QDialogButtonBox(this);
  tonline_ =
      buttons->addButton(QStringLiteral("T-Online Einstellungen"), QDialogButtonBox::ActionRole);
  ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  auto* cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  (void)cancel;
  ok_->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(tonline_, &QPushButton::clicked, this, &ProxySettingsDialog::ShowTOnline);
  layout->addWidget(buttons);

  const connection::ProxySettings p = connection::ProxySettings::Load(settings_);
  proxy_->setChecked(p.proxy);
  host_->setText(p.host);
  port_->setText(p.port);
  passive_->setChecked(p.passive);
  const auto follow = [this](bool on) {
    host_->setEnabled(on);
    port_->setEnabled(on);
  };
  follow(p.proxy);
  connect(proxy_, &QCheckBox::toggled, this, follow);
  setMinimumWidth(380);
}

void ProxySettingsDialog::accept() {
  const connection::ProxySettings p{proxy_->isChecked(), host_->text(), port_->text(),
                                    passive_->isChecked()};
  if (const std::optional<QString> problem = p.Problem()) {
    interaction_.Warning(windowTitle(), *problem);
    return;
  }
  try {
    p.Save(settings_);
  } catch (const Error& error) {
    interaction_.ShowError(windowTitle(), error.message());
    return;
  }
  QDialog::accept();
}

void ProxySettingsDialog::ShowTOnline() {
  TOnlineDialog dialog(settings_, interaction_, dial_up_, passwords_, this);
  dialog.exec();
}

}  // namespace karvista::gui
