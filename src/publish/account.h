#pragma once

#include <QString>

namespace karvista::base {
class IniFile;
class Interaction;
class Progress;
}  // namespace karvista::base

namespace karvista::publish {

class PasswordStore;

// The upload account of one publication: the elements of the account service's reply, or the
// dealer's own account of section "Konto".
struct UploadAccount {
  QString kdnr;
  QString url;
  QString ftp_server;
  QString ftp_directory;
  QString ftp_user;
  QString ftp_password;
  QString stat_url, stat_user, stat_password;
  QString map;        // "MG-Karte"
  QString head_name;  // "AFKopfname"
  QString generator;
  QString ping;
  bool own_account = false;
  // Own account: where the password came from. A typed one goes into a keyring that answers
  // once it logged in; a kept one that the server refuses is dropped.
  bool password_typed = false;
  bool password_kept = false;
};

// The address of the branch's site: its url<i>, else the own account's "URL" (a dealer who
// publishes to his own web space types it there); empty when neither holds an address.
QString SiteAddressOf(const base::IniFile& settings, const QString& branch_url);

// The current branch as SetBranch leaves it.
struct BranchIdentity {
  QString identifier;       // CurrentBranchIdentifier (SN<i>)
  QString customer_number;  // CustomerNumber, five characters
  QString site_url;         // CurrentSiteUrl (url<i>)
  bool ping = false;        // Ping<i>
  bool https = false;       // HTTPS<i>: the site's addresses start with "https://"
};

// What the usage report tells about the workstation.
struct ReportEnvironment {
  QString os_name;
  int screen_width = 0;
  int screen_height = 0;
  QString contact_mail;                      // Email of kontakt.adt (sent with "Senden")
  QString owner_name;                        // N1L of allgemein.adt (sent with "Senden")
  static ReportEnvironment OfThisMachine();  // os name and primary screen, when there is one
};

struct AccountRequest {
  base::IniFile& settings;
  base::Interaction& interaction;
  base::Progress& progress;
  PasswordStore* passwords = nullptr;  // keyring for the own account; nullptr: always ask
  BranchIdentity branch;
  ReportEnvironment environment;
};

// Obtains the upload account for reason "Senden", "Restore" or "Update" (or empty): asks the
// account service (section "Dienst", "KontoURL"), or takes the own account of section "Konto"
// when "FTPServer" is set there; stores the branch values, fetches ablink.dat and sends the
// usage report. Every failure has been shown through the interaction when it returns false.
bool FetchAccountData(AccountRequest& request, const QString& reason, UploadAccount* account);

}  // namespace karvista::publish
