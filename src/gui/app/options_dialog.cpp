#include "gui/app/options_dialog.h"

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
#include "connection/internet_settings.h"
#include "publish/password_store.h"

namespace karvista::gui {
namespace {

const QString kSection = QStringLiteral("Verbindung");
const QString kKey = QStringLiteral("AutoCheckAtStart");

}  // namespace

OptionsDialog::OptionsDialog(base::IniFile& settings, base::Interaction& interaction,
                             QWidget* parent, publish::PasswordStore* passwords)
    : QDialog(parent), settings_(settings), interaction_(interaction), passwords_(passwords) {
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

  auto* transfer = new QGroupBox(QStringLiteral("Übertragung"), this);
  auto* transfer_form = new QFormLayout(transfer);
  ftps_ = new QComboBox(transfer);
  ftps_->setObjectName(QStringLiteral("FtpsChoice"));
  ftps_->addItems({QStringLiteral("Aus (unverschlüsseltes FTP)"),
                   QStringLiteral("Verschlüsselt (TLS), wenn der Server es anbietet"),
                   QStringLiteral("Nur verschlüsselt (TLS erforderlich)")});
  ftps_->setCurrentIndex(connection::LoadFtpsMode(settings_));
  transfer_form->addRow(QStringLiteral("Verschlüsselung (FTPS):"), ftps_);
  layout->addWidget(transfer);

  auto* account = new QGroupBox(QStringLiteral("Eigenes FTP-Konto"), this);
  auto* account_layout = new QVBoxLayout(account);
  auto* note = new QLabel(
      QStringLiteral("Nur ausfüllen, wenn Sie Ihren Internetauftritt auf einem eigenen "
                     "Webspace veröffentlichen. Ist kein FTP-Server eingetragen, holt Karvista "
                     "die Zugangsdaten beim Kontodienst."),
      account);
  note->setWordWrap(true);
  account_layout->addWidget(note);
  auto* account_form = new QFormLayout;
  const connection::OwnAccountSettings own = connection::OwnAccountSettings::Load(settings_);
  server_ = new QLineEdit(own.server, account);
  server_->setObjectName(QStringLiteral("ServerEdit"));
  server_->setPlaceholderText(QStringLiteral("ftp.example.de"));
  folder_ = new QLineEdit(own.directory, account);
  folder_->setObjectName(QStringLiteral("FolderEdit"));
  user_ = new QLineEdit(own.user, account);
  user_->setObjectName(QStringLiteral("UserEdit"));
  password_ = new QLineEdit(account);
  password_->setObjectName(QStringLiteral("PasswordEdit"));
  password_->setEchoMode(QLineEdit::Password);
  password_->setPlaceholderText(QStringLiteral("unverändert"));
  account_form->addRow(QStringLiteral("FTP-Server:"), server_);
  account_form->addRow(QStringLiteral("Ordner:"), folder_);
  account_form->addRow(QStringLiteral("Benutzer:"), user_);
  account_form->addRow(QStringLiteral("Passwort:"), password_);
  if (!passwords_) {
    password_->setVisible(false);
    account_form->labelForField(password_)->setVisible(false);
  }
  account_layout->addLayout(account_form);
  layout->addWidget(account);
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
  const connection::OwnAccountSettings before = connection::OwnAccountSettings::Load(settings_);
  connection::OwnAccountSettings own = before;
  own.server = server_->text().trimmed();
  own.directory = folder_->text().trimmed();
  own.user = user_->text().trimmed();
  if (const std::optional<QString> problem = own.Problem()) {
    interaction_.Warning(windowTitle(), *problem);
    return;
  }
  try {
    settings_.WriteBool(kSection, kKey, auto_check_->isChecked());
    // Only what was changed is written: an untouched choice keeps following the default.
    if (ftps_->currentIndex() != connection::LoadFtpsMode(settings_)) {
      connection::SaveFtpsMode(settings_, ftps_->currentIndex());
    }
    if (own.server != before.server || own.directory != before.directory ||
        own.user != before.user) {
      own.Save(settings_);
    }
  } catch (const Error& error) {
    interaction_.ShowError(windowTitle(), error.message());
    return;
  }
  // A typed password goes to the keyring, where publishing finds it.
  if (passwords_ && !password_->text().isEmpty() && !own.server.isEmpty()) {
    if (!passwords_->Store(own.server, own.user, password_->text())) {
      interaction_.Warning(windowTitle(),
                           QStringLiteral("Das Passwort konnte nicht im Schlüsselbund des "
                                          "Desktops gespeichert werden. Karvista fragt es beim "
                                          "Senden ab."));
    }
  }
  QDialog::accept();
}

}  // namespace karvista::gui
