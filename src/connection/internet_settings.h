#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "connection/dial_up_service.h"

namespace karvista::base {
class IniFile;
class Interaction;
}  // namespace karvista::base

namespace karvista::publish {
class PasswordStore;
}

namespace karvista::connection {

// "Proxyeinstellungen": keys "Proxy", "PIP1", "PPort", "Passive" of section "Optionen". The
// other keys of the section (FTPS, FTPSZertifikat, ...) are never touched.
struct ProxySettings {
  bool proxy = false;
  QString host;
  QString port;
  bool passive = true;

  static ProxySettings Load(const base::IniFile& settings);
  // The warning that keeps the dialog open, or nullopt when the values may be stored.
  std::optional<QString> Problem() const;
  void Save(base::IniFile& settings) const;
};

// The dealer's own FTP account of section "Konto" (server, folder, user, the site's address);
// with a server set, publishing uses it instead of the account service. The password lives in
// the keyring under server and user.
struct OwnAccountSettings {
  QString server;
  QString directory;
  QString user;
  QString url;

  static OwnAccountSettings Load(const base::IniFile& settings);
  std::optional<QString> Problem() const;
  void Save(base::IniFile& settings) const;
};

// "FTPS" of section "Optionen": 0 off, 1 explicit TLS when offered, 2 TLS required.
int LoadFtpsMode(const base::IniFile& settings);
void SaveFtpsMode(base::IniFile& settings, int mode);

// The fields of "T-Online Einstellungen", section "DFU". The personal password is kept in the
// keyring, never in the settings file.
struct TOnlineSettings {
  QString number;    // "TONR", T-Online-Nr.
  QString line_id;   // "ANNR", Anschlusskennung
  QString password;  // persönliches Kennwort (keyring)
  QString modem;     // "Modem", device name
  QString prefix;    // "AKZ", Amtskennzahl
  bool dsl = false;  // "DSL"

  static TOnlineSettings Load(const base::IniFile& settings, publish::PasswordStore* passwords);
  // False when the keyring did not take the password (the other fields are stored).
  bool Save(base::IniFile& settings, publish::PasswordStore* passwords) const;
};

inline constexpr char kTOnlineEntryName[] = "Karvista über T-Online";

// The T-Online number padded with "#" to at least ten characters.
QString PaddedTOnlineNumber(const QString& number);
// The log-in of the entry: Anschlusskennung + T-Online-Nr. + "0001", and the provider's
// domain for DSL.
QString TOnlineUserName(const TOnlineSettings& settings);
// The phonebook entry for the chosen device.
PhonebookEntry TOnlineEntry(const TOnlineSettings& settings, const DialDevice& device);

// Creates (or re-creates) the phonebook entry "Karvista über T-Online" with its log-in. Every
// failure has been shown; false then.
bool CreateTOnlineEntry(DialUpService& dial_up, base::Interaction& interaction,
                        TOnlineSettings& settings, const DialDevice& device);

}  // namespace karvista::connection
