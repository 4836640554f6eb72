#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "base/ini_file.h"
#include "base/interaction.h"
#include "base/progress.h"
#include "e2e/publish/test_servers.h"
#include "store/site_data_module.h"
#include "support/temp_dir.h"

namespace karvista::testing {

// The sample dealership "Autohaus Sonnental" in a fresh data directory, opened by the data
// module, with an FTP server holding its web space and the stand-in account service that
// hands out that account, all on loopback.
class DemoDealership {
 public:
  explicit DemoDealership(FtpTestServer::Options extra = {});
  ~DemoDealership();

  // The publication and the restore through the real generator and data module.
  bool Publish();
  bool Restore();

  // The FTP server again (after it died, or with other options); the account follows it.
  void RestartFtp(FtpTestServer::Options extra = {});

  QString Remote(const QString& path) const { return ftp_root + QLatin1Char('/') + path; }
  // Every remote file of the site (not of the web-space kit), relative to the web space, sorted.
  QStringList RemoteTree() const;
  // STOR commands in the server's log whose name matches the pattern.
  int StorCount(const QString& pattern) const;
  int LogCount(const QString& line) const;
  QStringList Statuses() const;
  // The account service anew, with another address for the site in its account data.
  void ServeSiteAddress(const QString& address);

  // Rows whose dirty flag is set, over every table that has one.
  int DirtyCount();
  QString Scalar(const QString& sql);

  // The site as a publishing run writes it, generated into dir for comparison.
  QStringList GenerateExpected(const QString& dir);

  TempDir temp;
  QString ftp_root;
  QString log;
  QString ftp_password = QStringLiteral("sonnental-ftp-7");
  std::unique_ptr<FtpTestServer> ftp;
  std::unique_ptr<AccountTestService> service;
  std::unique_ptr<base::IniFile> settings;
  std::unique_ptr<store::SiteDataModule> data;
  base::ScriptedInteraction interaction;
  base::RecordingProgress progress;

 private:
  void WriteServiceConfig(
      const QString& address = QStringLiteral("www.autohaus-sonnental.example"));
};

// The expected remote tree of a generated site (relative paths below the web space): every
// page of the desktop and mobile site with its server files under their remote names, the
// style sheets, pictures and files.
QStringList RemoteNamesOf(const QString& site_dir);

}  // namespace karvista::testing
