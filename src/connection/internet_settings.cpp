#include "connection/internet_settings.h"

#include "base/ini_file.h"
#include "base/interaction.h"
#include "publish/password_store.h"

namespace karvista::connection {
namespace {

const QString kOptions = QStringLiteral("Optionen");
const QString kAccount = QStringLiteral("Konto");
const QString kDfu = QStringLiteral("DFU");
// The keyring holds the T-Online password under the entry's name.
const QString kTOnlineKeyringServer = QStringLiteral("t-online-dfu");
// The login domain of T-Online's DSL accounts.
const QString kDslSuffix = QStringLiteral("@t-online.de");

}  // namespace

ProxySettings ProxySettings::Load(const base::IniFile& s) {
  ProxySettings p;
  p.proxy = s.ReadBool(kOptions, QStringLiteral("Proxy"), false);
  p.host = s.ReadString(kOptions, QStringLiteral("PIP1"), QString());
  p.port = s.ReadString(kOptions, QStringLiteral("PPort"), QString());
  p.passive = s.ReadBool(kOptions, QStringLiteral("Passive"), true);
  return p;
}

std::optional<QString> ProxySettings::Problem() const {
  if (proxy && (host.trimmed().isEmpty() || port.trimmed().isEmpty())) {
    return QStringLiteral(
        "Wenn Sie 'Proxy' gewählt haben, müssen Sie alle Felder im \r\nProxy-Bereich "
        "ausfüllen.");
  }
  // A port that is given must be one: every transfer converts it to a number.
  if (proxy || !port.trimmed().isEmpty()) {
    bool ok = false;
    const int number = port.trimmed().toInt(&ok);
    if (!ok || number < 1 || number > 65535) {
      return QStringLiteral(
                 "Der Port \"%1\" ist keine gültige Portnummer. Bitte geben Sie eine Zahl von 1 "
                 "bis "
                 "65535 ein.")
          .arg(port.trimmed());
    }
  }
  return std::nullopt;
}

void ProxySettings::Save(base::IniFile& s) const {
  s.WriteBool(kOptions, QStringLiteral("Proxy"), proxy);
  s.WriteString(kOptions, QStringLiteral("PIP1"), host.trimmed());
  s.WriteString(kOptions, QStringLiteral("PPort"), port.trimmed());
  s.WriteBool(kOptions, QStringLiteral("Passive"), passive);
}

OwnAccountSettings OwnAccountSettings::Load(const base::IniFile& s) {
  OwnAccountSettings a;
  a.server = s.ReadString(kAccount, QStringLiteral("FTPServer"), QString());
  a.directory = s.ReadString(kAccount, QStringLiteral("FTPVz"), QString());
  a.user = s.ReadString(kAccount, QStringLiteral("FTPUser"), QString());
  a.url = s.ReadString(kAccount, QStringLiteral("URL"), QString());
  return a;
}

std::optional<QString> OwnAccountSettings::Problem() const {
  if (!server.trimmed().isEmpty() && user.trimmed().isEmpty()) {
    return QStringLiteral(
        "Für das eigene FTP-Konto fehlt der Benutzername. Bitte tragen Sie ihn ein oder "
        "leeren Sie das Feld FTP-Server, um den Kontodienst zu verwenden.");
  }
  if (server.contains(QLatin1Char('/')) || server.contains(QLatin1Char(' '))) {
    return QStringLiteral(
               "Der FTP-Server \"%1\" ist kein Rechnername. Bitte geben Sie nur den Namen ein "
               "(z. B. ftp.example.de oder ftp.example.de:2121), ohne \"ftp://\" und ohne Ordner.")
        .arg(server);
  }
  return std::nullopt;
}

void OwnAccountSettings::Save(base::IniFile& s) const {
  s.WriteString(kAccount, QStringLiteral("FTPServer"), server.trimmed());
  s.WriteString(kAccount, QStringLiteral("FTPVz"), directory.trimmed());
  s.WriteString(kAccount, QStringLiteral("FTPUser"), user.trimmed());
  s.WriteString(kAccount, QStringLiteral("URL"), url.trimmed());
}

int LoadFtpsMode(const base::IniFile& s) {
  return qBound(0, s.ReadInteger(kOptions, QStringLiteral("FTPS"), 1), 2);
}

void SaveFtpsMode(base::IniFile& s, int mode) {
  s.WriteInteger(kOptions, QStringLiteral("FTPS"), qBound(0, mode, 2));
}

TOnlineSettings TOnlineSettings::Load(const base::IniFile& s, publish::PasswordStore* passwords) {
  TOnlineSettings t;
  t.line_id = s.ReadString(kDfu, QStringLiteral("ANNR"), QString());
  t.number = s.ReadString(kDfu, QStringLiteral("TONR"), QString());
  t.modem = s.ReadString(kDfu, QStringLiteral("Modem"), QString());
  t.prefix = s.ReadString(kDfu, QStringLiteral("AKZ"), QString());
  t.dsl = s.ReadBool(kDfu, QStringLiteral("DSL"), false);
  if (passwords) {
    QString password;
    if (passwords->Find(kTOnlineKeyringServer, QString::fromUtf8(kTOnlineEntryName), &password) ==
        publish::PasswordStore::Lookup::kFound) {
      t.password = password;
    }
  }
  return t;
}

bool TOnlineSettings::Save(base::IniFile& s, publish::PasswordStore* passwords) const {
  s.WriteString(kDfu, QStringLiteral("ANNR"), line_id);
  s.WriteString(kDfu, QStringLiteral("TONR"), number);
  s.WriteString(kDfu, QStringLiteral("Modem"), modem);
  s.WriteString(kDfu, QStringLiteral("AKZ"), prefix);
  s.WriteBool(kDfu, QStringLiteral("DSL"), dsl);
  // An older version kept the password here in the clear; it goes.
  s.DeleteKey(kDfu, QStringLiteral("PW"));
  if (password.isEmpty()) {
    if (passwords) passwords->Forget(kTOnlineKeyringServer, QString::fromUtf8(kTOnlineEntryName));
    return true;
  }
  return passwords &&
         passwords->Store(kTOnlineKeyringServer, QString::fromUtf8(kTOnlineEntryName), password);
}

QString PaddedTOnlineNumber(const QString& number) {
  QString padded = number;
  while (padded.size() < 10) padded += QLatin1Char('#');
  return padded;
}

QString TOnlineUserName(const TOnlineSettings& t) {
  QString user = t.line_id + t.number + QStringLiteral("0001");
  if (t.dsl) user += kDslSuffix;
  return user;
}

PhonebookEntry TOnlineEntry(const TOnlineSettings& t, const DialDevice& device) {
  PhonebookEntry entry;
  entry.name = QString::fromUtf8(kTOnlineEntryName);
  const QString number = QStringLiteral("0191011");
  entry.phone_number =
      t.prefix.trimmed().isEmpty() ? number : t.prefix.trimmed() + QLatin1Char(',') + number;
  entry.device = device;
  return entry;
}

bool CreateTOnlineEntry(DialUpService& dial_up, base::Interaction& interaction, TOnlineSettings& t,
                        const DialDevice& device) {
  const QString caption = QStringLiteral("T-Online Einstellungen");
  t.number = PaddedTOnlineNumber(t.number);
  QStringList entries;
  dial_up.EnumEntries(&entries);
  const QString name = QString::fromUtf8(kTOnlineEntryName);
  if (entries.contains(name)) dial_up.DeleteEntry(name);
  if (dial_up.SetEntryProperties(TOnlineEntry(t, device)) != 0) {
    interaction.ShowError(caption,
                          QStringLiteral("Verbindung erstellen fehlgeschlagen. Fehlercode 13"));
    return false;
  }
  if (dial_up.SetEntryDialParams(name, {name, TOnlineUserName(t), t.password}) != 0) {
    interaction.ShowError(caption,
                          QStringLiteral("Zugangsdaten setzten fehlgeschlagen. Fehlercode 10"));
    return false;
  }
  return true;
}

}  // namespace karvista::connection
