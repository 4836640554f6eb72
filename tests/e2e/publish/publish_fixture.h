#pragma once

#include <sqlite3.h>

#include <QString>
#include <QStringList>
#include <memory>

#include "base/ini_file.h"
#include "base/interaction.h"
#include "base/progress.h"
#include "e2e/publish/test_servers.h"
#include "publish/password_store.h"
#include "publish/publish_hooks.h"
#include "publish/site_publisher.h"
#include "support/temp_dir.h"

namespace karvista::testing {

// Writes a small site in its publishing form by hand, with what the sample dealership lacks
// (the protected page and its pictures, numbered desktop pages), for the transfer rules
// alone; demo_publish_test.cpp publishes through the real generator.
class SmallSite : public publish::SiteGeneration {
 public:
  void ClearSiteDirectory() override;
  void GenerateSite(const QString& start_page) override;
  int generated = 0;
  // Also geb.php with the numbered detail pages geb1 .. gebN, desktop and mobile.
  int used_cars = 0;
  bool changed_start_page = false;  // start.php with other content
};

// The tables of a branch as real SQLite files: home.adt with its picture table whome.adt,
// and lay.adt with the logo.
class SmallTables : public publish::SiteTables {
 public:
  explicit SmallTables(QString branch_directory);
  ~SmallTables() override;
  void Create();  // two home records (the first with a further picture) and a logo, all dirty

  std::vector<publish::PictureTable> PictureTables() override;
  std::vector<publish::FileRow> FileRows() override;
  void ClearAllDirty() override;
  void CloseAllTables() override;
  void OpenAllTables() override;
  QString BranchDirectory() override { return dir_; }

  int DirtyCount();  // dirty rows over all tables
  void Exec(const QString& table, const QString& sql);
  QString Scalar(const QString& table, const QString& sql);
  bool open() const { return !dbs_.empty(); }
  int opened = 0, closed = 0;

 private:
  sqlite3* Db(const QString& table);
  QString dir_;
  std::vector<std::pair<QString, sqlite3*>> dbs_;
};

// Everything a publication needs on loopback: the FTP server with the account's web space,
// the stand-in account service, a data directory with settings file and branch tables.
class PublishBench {
 public:
  explicit PublishBench(FtpTestServer::Options extra = {});
  ~PublishBench();

  QString Remote(const QString& path) const { return ftp_root_ + QLatin1Char('/') + path; }
  QByteArray RemoteFile(const QString& path) const;
  int StorCount(const QString& name) const;  // STOR lines of that remote name in the log
  int LogCount(const QString& line) const;
  void RestartFtp(FtpTestServer::Options extra = {});
  bool Publish();
  bool Restore();
  QStringList Statuses() const;

  TempDir temp;
  QString ftp_root_, log_;
  std::unique_ptr<FtpTestServer> ftp;
  std::unique_ptr<AccountTestService> service;
  std::unique_ptr<base::IniFile> settings;
  base::ScriptedInteraction interaction;
  base::RecordingProgress progress;
  SmallSite site;
  std::unique_ptr<SmallTables> tables;
  publish::BranchIdentity branch;
  publish::PasswordStore* passwords = nullptr;
  publish::ConnectionControl* connection = nullptr;  // the connection window's part, if any
  QString ftp_password = QStringLiteral("geheim-1234");

 private:
  void WriteServiceConfig();
};

}  // namespace karvista::testing
