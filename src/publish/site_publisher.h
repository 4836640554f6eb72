#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "publish/account.h"
#include "publish/ftp_session.h"
#include "publish/publish_hooks.h"

namespace karvista::base {
class IniFile;
class Interaction;
class Progress;
}  // namespace karvista::base

namespace karvista::publish {

class BackupAhead;
class PasswordStore;
class TransferManifest;

struct PublishContext {
  base::IniFile& settings;
  base::Interaction& interaction;
  base::Progress& progress;
  SiteGeneration& generation;
  SiteTables& tables;
  ConnectionControl* connection = nullptr;
  PasswordStore* passwords = nullptr;  // keyring for an own account
  BranchIdentity branch;
  ReportEnvironment environment;
};

// The log-in of an account by the proxy rules: without proxy host "FTPServer" and user
// "FTPUser"; with "Proxy" set host "PIP1" and user "FTPUser@FTPServer". Passive mode, FTPS and
// its trusted certificates come from section "Optionen" ("Passive", "FTPS", "FTPSZertifikat").
FtpConfig FtpConfigFor(const UploadAccount& account, const base::IniFile& settings);

// The content of images/.htaccess, which keeps the backup away from visitors of the site.
QByteArray ImagesHtaccess();

// Publishing and restoring over one FTP session.
class SitePublisher {
 public:
  explicit SitePublisher(PublishContext& context);
  ~SitePublisher();

  // The publication run; true when it completed. Every message has been shown.
  bool PublishSite();
  // Fetches the backup of the last publication back into the branch's tables; true when done.
  bool RestoreBackup();
  // "Datensicherung empfangen" asks first; true for Yes.
  static bool ConfirmRestore(base::Interaction& interaction);

  FtpSession& session() { return session_; }

 private:
  struct Stop {};  // a failure whose message was shown already

  void Status(const QString& text);
  void Connect(const UploadAccount& account);
  void GoTo(const QStringList& path);
  void PutPage(const QString& local, const QString& remote);
  // A picture or file: sent unless the manifest says the server has it already.
  void PutFile(const QString& local, const QString& remote);
  QString RemotePath(const QString& name);
  void DeleteStartPages(const QString& local_dir);
  void UploadPageSet(const QString& local_prefix, const QString& caption_suffix);
  void TransferAllPictures();
  struct PicturePlan;
  // Plans the changed pictures and files and begins the backup ahead; needs no session.
  void PlanChangedPictures();
  // Of the planned files, those the server does not have yet; for more than a few, a second
  // session starts sending them.
  void BeginChangedPictures();
  void TransferChangedPictures();  // sends what BeginChangedPictures left to send
  void StoreBackup();
  // Whether this publication ends with a backup ("schneller Transfer" makes one every third).
  bool BackupDue() const;
  // Begins deflating the tables the end of the publication changes (BackupAhead).
  void StartBackupAhead(const std::vector<PictureTable>& picture_tables,
                        const std::vector<FileRow>& file_rows);
  void SendMailConfig();
  void NotifySearchEngines();
  void StopWith(const QString& error);
  void WithSizeProgress(qint64 size);

  PublishContext& c_;
  FtpSession session_;
  std::vector<RowRef> unsent_;  // changed rows whose pictures or files did not go up
  std::unique_ptr<TransferManifest> manifest_;  // during a publication
  FtpConfig config_;                            // of the session, for a second one
  std::unique_ptr<BackupAhead> backup_ahead_;   // while the pictures travel
  std::unique_ptr<PicturePlan> picture_plan_;   // from before the pages to the end of the run
};

}  // namespace karvista::publish
