#include "publish/site_publisher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <vector>

#include "base/error.h"
#include "base/ini_file.h"
#include "base/interaction.h"
#include "base/paths.h"
#include "base/progress.h"
#include "base/system_text.h"
#include "generator/html_text.h"
#include "generator/webspace_kit.h"
#include "publish/backup_ahead.h"
#include "publish/backup_archive.h"
#include "publish/http_client.h"
#include "publish/mail_config.h"
#include "publish/password_store.h"
#include "publish/second_session.h"
#include "publish/transfer_manifest.h"
#include "publish/webspace_upload.h"
#include "store/schema.h"
#include "store/site_catalogue.h"

namespace karvista::publish {
namespace {

const QString kCaption = QStringLiteral("Karvista");
const QString kIncomplete = QStringLiteral("Die Übertragung war nicht vollständig");

// The names are the generator's: the transfer sends the files the generation run wrote.
QString ExtensionOf(const QString& path) { return generator::FileExtension(path); }

QString FileNameOf(const QString& path) { return generator::FileNameOfPath(path).trimmed(); }

// The pages of one site in the order they are sent, with their status captions; an empty
// caption leaves the status as it is.
struct PageEntry {
  const char* name;
  const char* caption;
  // A vehicle group's page: its file and caption come from the catalogue, and the vehicle
  // detail pages of the mobile site (name + number) go with it.
  int vehicle_page = 0;
};

const PageEntry kPages[] = {
    {"index", "Übertrage Start"},
    {"anfahrt", "Übertrage Anfahrtsskizze"},
    {"angebote", "Übertrage Angebote-Übersicht"},
    {"fahrzeugangebote", "Übertrage Fahrzeugangebote-Übersicht"},
    {"gar", "Übertrage Garantie"},
    {nullptr, nullptr, store::page::kUsedCars},
    {nullptr, nullptr, store::page::kYearCars},
    {"haus", "Übertrage Unser Haus"},
    {"header", "Übertrage Header"},
    {"meinung", "Übertrage E-Mail"},
    {"mail", ""},
    {"links", "Übertrage Links"},
    {"navframe", "Übertrage Navigation"},
    {nullptr, nullptr, store::page::kNewCars},
    {nullptr, nullptr, store::page::kDayRegistrations},
    {nullptr, nullptr, store::page::kCommercial},
    {nullptr, nullptr, store::page::kAccidentCars},
    {"service", "Übertrage Service"},
    {"start", "Übertrage Home"},
    {"team", "Übertrage Das Team"},
    // The appointment page of the mobile site, which its menu links to.
    {"termin", ""},
};

// The numbered pages of a group: name plus its running number ("geb1" .. "geb3000"), the
// vehicle detail pages of the mobile site. Every number the run wrote goes, however many
// digits it has: a bound on the length would leave the pages from the 1,000th vehicle on
// behind while the list links to them. Ordered by their number.
QStringList NumberedPages(const QString& dir, const QString& name, const QString& ext) {
  QStringList out;
  const QRegularExpression pattern(QRegularExpression::anchoredPattern(
      QRegularExpression::escape(name) + QStringLiteral("[0-9]+") +
      QRegularExpression::escape(ext)));
  for (const QString& file : QDir(dir).entryList(QDir::Files, QDir::Name)) {
    if (pattern.match(file).hasMatch()) out << file;
  }
  const auto number = [&](const QString& file) {
    return file.mid(name.size(), file.size() - name.size() - ext.size());
  };
  std::stable_sort(out.begin(), out.end(), [&](const QString& a, const QString& b) {
    const QString x = number(a), y = number(b);
    return x.size() != y.size() ? x.size() < y.size() : x < y;
  });
  return out;
}

QStringList LocalFiles(const QString& dir, const QStringList& patterns) {
  QDir d(dir);
  QStringList out;
  for (const QString& name :
       d.entryList(patterns, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase)) {
    if (name != QStringLiteral(".") && name != QStringLiteral("..")) out << name;
  }
  return out;
}

}  // namespace

FtpConfig FtpConfigFor(const UploadAccount& account, const base::IniFile& settings) {
  const QString opt = QStringLiteral("Optionen");
  FtpConfig config;
  config.password = account.ftp_password;
  if (settings.ReadBool(opt, QStringLiteral("Proxy"), false)) {
    config.host = settings.ReadString(opt, QStringLiteral("PIP1"), QString());
    config.user = account.ftp_user + QLatin1Char('@') + account.ftp_server;
  } else {
    config.host = account.ftp_server;
    config.user = account.ftp_user;
  }
  config.passive = settings.ReadBool(opt, QStringLiteral("Passive"), true);
  config.ftps = FtpsMode(qBound(0, settings.ReadInteger(opt, QStringLiteral("FTPS"), 1), 2));
  config.ca_file = settings.ReadString(opt, QStringLiteral("FTPSZertifikat"), QString());
  config.start_directory = account.ftp_directory;
  return config;
}

QByteArray ImagesHtaccess() {
  return QByteArrayLiteral(
      "# Karvista: the backup of the site's database is for FTP only.\r\n"
      "<FilesMatch \"^(restore\\.zip|res\\.txt)$\">\r\n"
      "  <IfModule mod_authz_core.c>\r\n"
      "    Require all denied\r\n"
      "  </IfModule>\r\n"
      "  <IfModule !mod_authz_core.c>\r\n"
      "    Order allow,deny\r\n"
      "    Deny from all\r\n"
      "  </IfModule>\r\n"
      "</FilesMatch>\r\n");
}

SitePublisher::SitePublisher(PublishContext& context) : c_(context) {
  // "Abbrechen" of the connection window ends the command that is running.
  session_.SetCancelCheck([this] { return c_.connection && c_.connection->CancelRequested(); });
}

SitePublisher::~SitePublisher() = default;

void SitePublisher::Status(const QString& text) {
  c_.progress.SetStatus(text);
  c_.progress.ProcessEvents();
  if (c_.connection && c_.connection->CancelRequested()) throw TransferCancelled();
}

void SitePublisher::Connect(const UploadAccount& account) {
  session_.SetProgress(nullptr);
  try {
    config_ = FtpConfigFor(account, c_.settings);
    session_.Connect(config_);
  } catch (const Error&) {
    // A kept password the server refuses (mistyped once, or changed at the hoster) would be
    // refused every time; without it the next run asks.
    if (account.password_kept && session_.login_refused() && c_.passwords) {
      c_.passwords->Forget(account.ftp_server, account.ftp_user);
    }
    throw;
  }
  if (account.password_typed && c_.passwords) {
    c_.passwords->Store(account.ftp_server, account.ftp_user, account.ftp_password);
  }
}

// Goes from wherever the session is to path below the start directory, creating what an
// empty web space does not have yet.
void SitePublisher::GoTo(const QStringList& path) { session_.GoTo(path); }

QString SitePublisher::RemotePath(const QString& name) {
  const QString dir = session_.CurrentDirectory();
  return dir.isEmpty() || dir == QLatin1String("/") ? name : dir + QLatin1Char('/') + name;
}

// What the server got from the last complete publication is not sent again.
void SitePublisher::PutPage(const QString& local, const QString& remote) {
  const QString key = manifest_ ? RemotePath(remote) : QString();
  if (manifest_ && manifest_->Unchanged(key, local)) return;
  session_.PutReplacing(local, remote);
  if (manifest_) manifest_->Sent(key, local);
}

void SitePublisher::PutFile(const QString& local, const QString& remote) {
  const QString key = manifest_ ? RemotePath(remote) : QString();
  if (manifest_ && manifest_->Unchanged(key, local)) return;
  session_.Put(local, remote);
  if (manifest_) manifest_->Sent(key, local);
}

void SitePublisher::StopWith(const QString& error) {
  c_.interaction.ShowError(kCaption, error);
  session_.Quit();
  if (c_.connection) c_.connection->HangUp();
  throw Stop{};
}

void SitePublisher::WithSizeProgress(qint64 size) {
  c_.progress.SetMaximum(int(qMin<qint64>(size, INT_MAX)));
  c_.progress.SetPosition(0);
  session_.throttle().Reset();
  session_.SetProgress([this](qint64 done, qint64) {
    c_.progress.SetPosition(int(qMin<qint64>(done, INT_MAX)));
    c_.progress.ProcessEvents();
  });
}

// The start pages of the current remote directory go before the upload, so that a page
// switched off leaves none behind. One that a new page replaces stays until the rename puts
// the new one over it: a transfer that breaks off in between leaves the old page, not none.
void SitePublisher::DeleteStartPages(const QString& local_dir) {
  session_.Delete(QStringLiteral("index.htm"));
  if (manifest_) manifest_->Forget(RemotePath(QStringLiteral("index.htm")));
  if (!QFileInfo::exists(local_dir + QStringLiteral("index.php"))) {
    session_.Delete(QStringLiteral("index.php"));
    if (manifest_) manifest_->Forget(RemotePath(QStringLiteral("index.php")));
  }
}

void SitePublisher::UploadPageSet(const QString& local_prefix, const QString& caption_suffix) {
  // A publication always generates the publishing form, whose pages end in ".php".
  const QString ext = QStringLiteral(".php");
  const QString local_dir = base::SiteDirectory() + local_prefix;
  auto send = [&](const QString& file, const QString& caption) {
    if (!QFileInfo::exists(local_dir + file)) return;  // inactive pages are not generated
    if (!caption.isEmpty()) Status(caption);
    PutPage(local_dir + file, file);
  };
  for (const PageEntry& page : kPages) {
    const store::VehicleGroup* group = store::FindVehicleGroup(page.vehicle_page);
    const QString name = group ? group->table : QString::fromUtf8(page.name);
    const QString caption =
        group ? QStringLiteral("Übertrage ") + group->caption : QString::fromUtf8(page.caption);
    send(name + ext, caption.isEmpty() ? QString() : caption + caption_suffix);
    if (!group) continue;
    int k = 0;
    for (const QString& file : NumberedPages(local_dir, name, ext)) {
      send(file, caption + QStringLiteral(" %1").arg(++k) + caption_suffix);
    }
  }
  for (int t = 1; t <= store::kFreePageCount; ++t) {
    send(store::PageFileBase(store::FreePagePageNumber(t)) + ext,
         QStringLiteral("Übertrage Topangebote %1").arg(t) + caption_suffix);
  }
  send(store::PageFileBase(store::page::kGallery) + ext,
       QStringLiteral("Übertrage Galerie") + caption_suffix);
  send(QStringLiteral("sitemap") + ext, QStringLiteral("Übertrage Sitemap"));
  send(QStringLiteral("404") + ext, QString());
  send(c_.branch.customer_number + QStringLiteral(".xml"), QString());
  send(QStringLiteral("robots.txt"), QString());
  send(store::PageFileBase(store::page::kImprint) + ext,
       QStringLiteral("Übertrage Impressum") + caption_suffix);
  send(store::PageFileBase(store::page::kPrivacy) + ext,
       QStringLiteral("Übertrage Datenschutzerklärung") + caption_suffix);

  try {
    session_.EnterDirectory(QStringLiteral("gesichert"));
  } catch (const TransferCancelled&) {
    throw;
  } catch (const Error&) {
    StopWith(QStringLiteral("Fehler 1 beim Verzeichniswechsel"));
  }
  const QString secured = local_dir + QStringLiteral("gesichert/");
  DeleteStartPages(secured);
  if (QFileInfo::exists(secured + QStringLiteral("index") + ext)) {
    PutPage(secured + QStringLiteral("index") + ext, QStringLiteral("index") + ext);
  }
  if (QFileInfo::exists(secured + QStringLiteral("sec.htaccess"))) {
    PutPage(secured + QStringLiteral("sec.htaccess"), QStringLiteral(".htaccess"));
  }
  if (QFileInfo::exists(secured + QStringLiteral("sec.htpasswd"))) {
    PutPage(secured + QStringLiteral("sec.htpasswd"), QStringLiteral(".htpasswd"));
  }
  session_.ChangeDirectory(QStringLiteral(".."));
}

// SafeMode: every local picture and file, changed or not.
void SitePublisher::TransferAllPictures() {
  const QString site = base::SiteDirectory();
  const QStringList pictures = {QStringLiteral("*.gif"), QStringLiteral("*.jpg"),
                                QStringLiteral("*.png"), QStringLiteral("*.webp")};
  const QStringList open = LocalFiles(site + QStringLiteral("images"), pictures);
  const QStringList secured = LocalFiles(site + QStringLiteral("gesichert/images"), pictures);
  GoTo({QStringLiteral("images")});
  c_.progress.SetMaximum(int(open.size() + secured.size()));
  c_.progress.SetPosition(0);
  Status(QStringLiteral("Übertrage Bilder"));
  for (const QString& name : open) {
    PutFile(site + QStringLiteral("images/") + name, name);
    c_.progress.Step(1);
    c_.progress.ProcessEvents();
  }
  GoTo({QStringLiteral("gesichert"), QStringLiteral("images")});
  for (const QString& name : secured) {
    PutFile(site + QStringLiteral("gesichert/images/") + name, name);
    c_.progress.Step(1);
    c_.progress.ProcessEvents();
  }
  GoTo({});
  Status(QStringLiteral("Übertrage Dateien"));
  for (const QString& dir : {QStringLiteral("data"), QStringLiteral("gesichert/data")}) {
    const QStringList files = LocalFiles(site + dir, {QStringLiteral("*")});
    if (files.isEmpty()) continue;
    GoTo(dir.split(QLatin1Char('/')));
    for (const QString& name : files) PutFile(site + dir + QLatin1Char('/') + name, name);
    GoTo({});
  }
}

namespace {

// The manifest's name of a remote file: its path below the start directory.
QString KeyOf(const QStringList& remote, const QString& name) {
  QStringList parts;
  for (const QString& dir : remote)
    if (!dir.isEmpty()) parts << dir;
  parts << name;
  return parts.join(QLatin1Char('/'));
}

// One file of the transfer, found where the generation run wrote it.
struct PlannedFile {
  QStringList remote;  // directory below the start directory
  QString local;       // absolute path
  QString name;
  int steps = 0;
};

// Finds name in dir (relative to the site directory). The generator writes a picture or file
// only where the site shows it: a parked record, a page that is switched off or a picture
// that cannot be read leaves no file, and nothing is sent for it. The protected page keeps
// its pictures and files in gesichert/images and gesichert/data and they go only there: a
// copy in the open images/ or data/ could be fetched without the password.
bool Locate(const QString& site, const QString& dir, const QString& name, int steps,
            std::vector<PlannedFile>* plan) {
  if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QStringLiteral("..")) ||
      name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
    return false;
  }
  const QString local = site + dir + QLatin1Char('/') + name;
  if (!QFileInfo(local).isFile()) return false;
  plan->push_back({dir.split(QLatin1Char('/')), local, name, steps});
  return true;
}

}  // namespace

// The changed pictures and files of the run, planned before the pages go up.
struct SitePublisher::PicturePlan {
  std::vector<PlannedFile> plan;
  size_t pictures = 0;                    // plan[0, pictures) are pictures, the rest files
  int skipped_steps = 0;                  // of pictures the server has already
  std::vector<UploadFile> files;          // to send
  std::vector<size_t> planned;            // plan index of each file
  std::unique_ptr<SecondSession> second;  // sends files from the start of the pages on
};

void SitePublisher::PlanChangedPictures() {
  const QString site = base::SiteDirectory();
  const QString images = QStringLiteral("images");
  const QString secured_images = QStringLiteral("gesichert/images");
  picture_plan_ = std::make_unique<PicturePlan>();
  std::vector<PlannedFile>& plan = picture_plan_->plan;
  // A changed picture the site does not show (its page switched off, its record parked) is
  // not on the site and so does not go up; its row keeps the dirty flag for the publication
  // that shows it.
  const auto consider = [&](const PictureSlot& slot, const QString& dir, const QString& name,
                            int steps) {
    if (slot.path.isEmpty() || !slot.has_picture) return;
    const bool planned = slot.sendable() && Locate(site, dir, name, steps, &plan);
    if (!planned && slot.row_dirty) unsent_.push_back(slot.row);
    // The larger form for dense screens that the generator writes of a logo stored larger
    // than shown ("logo-2x.jpg" beside "logo.jpg") goes up with it; no other picture has one.
    const QString ext = ExtensionOf(name);
    if (planned)
      Locate(site, dir, name.left(name.size() - ext.size()) + QStringLiteral("-2x") + ext, 0,
             &plan);
    // The WebP copy the generator writes beside a JPEG goes up with it.
    const QString suffix = QFileInfo(name).suffix();
    if (planned && (suffix.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0 ||
                    suffix.compare(QLatin1String("jpeg"), Qt::CaseInsensitive) == 0))
      Locate(site, dir, name.left(name.size() - suffix.size()) + QStringLiteral("webp"), 0, &plan);
  };
  const std::vector<PictureTable> tables = c_.tables.PictureTables();
  const std::vector<FileRow> file_rows = c_.tables.FileRows();
  for (const PictureTable& table : tables) {
    const QString& dir = table.protected_area ? secured_images : images;
    int n = 0;
    for (const PictureRecord& record : table.records) {
      ++n;
      const QString stem = table.numbered ? table.prefix + QString::number(n) : table.prefix;
      if (table.has_main) {
        consider(record.main, dir, stem + ExtensionOf(record.main.path), 3);
      }
      int m = 0;
      for (const PictureSlot& slot : record.further) {
        ++m;
        consider(slot, dir, stem + QLatin1Char('-') + QString::number(m) + ExtensionOf(slot.path),
                 2);
      }
    }
  }
  picture_plan_->pictures = plan.size();
  for (const FileRow& row : file_rows) {
    if (row.path.trimmed().isEmpty() || !row.has_file) continue;
    const bool planned =
        row.dirty &&
        Locate(site, row.protected_area ? QStringLiteral("gesichert/data") : QStringLiteral("data"),
               FileNameOf(row.path), 0, &plan);
    if (!planned && row.row_dirty) unsent_.push_back(row.row);
  }
  // The rows whose marks the end of the run keeps are known now: the backup can begin.
  StartBackupAhead(tables, file_rows);
}

void SitePublisher::BeginChangedPictures() {
  const std::vector<PlannedFile>& plan = picture_plan_->plan;
  // What the server has from the last publication is not sent again.
  for (size_t i = 0; i < plan.size(); ++i) {
    const PlannedFile& file = plan[i];
    if (manifest_ && manifest_->Unchanged(KeyOf(file.remote, file.name), file.local)) {
      if (i < picture_plan_->pictures) picture_plan_->skipped_steps += file.steps;
      continue;
    }
    picture_plan_->files.push_back({file.remote, file.local, file.name});
    picture_plan_->planned.push_back(i);
  }
  const std::vector<UploadFile>& files = picture_plan_->files;
  if (files.size() < kSecondSessionFrom) return;
  // More than a few files also go over a second session, which begins while this one sends
  // the pages. The folders first: the second session never makes one (two sessions making
  // the same folder at once would race).
  QStringList made;
  for (const UploadFile& file : files) {
    const QString dir = file.remote.join(QLatin1Char('/'));
    if (made.contains(dir)) continue;
    made << dir;
    GoTo(file.remote);
  }
  GoTo({});
  picture_plan_->second = std::make_unique<SecondSession>(config_, files);
}

void SitePublisher::TransferChangedPictures() {
  PicturePlan& p = *picture_plan_;
  int maximum = 0;
  for (size_t i = 0; i < p.pictures; ++i) maximum += p.plan[i].steps;
  c_.progress.SetMaximum(maximum);
  c_.progress.SetPosition(0);
  Status(QStringLiteral("Übertrage Bilder"));
  c_.progress.Step(p.skipped_steps);
  c_.progress.ProcessEvents();
  const auto sent = [&](int k) {
    const PlannedFile& file = p.plan[p.planned[size_t(k)]];
    if (manifest_) manifest_->Sent(KeyOf(file.remote, file.name), file.local);
    if (p.planned[size_t(k)] < p.pictures) c_.progress.Step(file.steps);
  };
  const auto put = [&](int k) {
    const UploadFile& file = p.files[size_t(k)];
    GoTo(file.remote);
    session_.Put(file.local, file.name);
  };
  SendShared(p.second.get(), int(p.files.size()), put, sent,
             [this] { c_.progress.ProcessEvents(); });
  c_.progress.ProcessEvents();
  GoTo({});
}

// Runs in the remote "images".
void SitePublisher::StoreBackup() {
  const QString branch = base::WithTrailingSeparator(c_.tables.BranchDirectory());
  c_.progress.SetMaximum(0);
  Status(QStringLiteral("Erzeuge Datensicherung"));
  c_.tables.CloseAllTables();
  // A table set unchanged since the backup the server got last is neither zipped nor sent.
  const QString remote = RemotePath(QStringLiteral("restore.zip"));
  QByteArray stamp;
  std::unique_ptr<BackupArchiveStream> archive;
  try {
    if (backup_ahead_) backup_ahead_->Wait();
    stamp = TableSetStamp(branch);
    // The compressed tables stay in temp/ for the next backup, which deflates only the
    // tables changed since; the archive goes to the server straight from them. Only when
    // they fail is it written into backup.zip, which is gone again as soon as it is open.
    if (!manifest_ || !manifest_->UnchangedKey(remote, stamp))
      archive = std::make_unique<BackupArchiveStream>(
          branch,
          base::ProgramDirectory() + QStringLiteral("temp/sicherung-") + c_.branch.customer_number,
          branch + QStringLiteral("backup.zip"));
  } catch (...) {
    c_.tables.OpenAllTables();
    throw;
  }
  // The stream holds its entries open: the tables may be used again while it travels.
  c_.tables.OpenAllTables();
  if (archive) {
    Status(QStringLiteral("Übertrage Datensicherung"));
    session_.SetAscii(false);
    WithSizeProgress(archive->size());
    UploadSource source;
    source.size = archive->size();
    source.read = [&](char* buffer, qint64 max) { return archive->Read(buffer, max); };
    source.failure = [&] { return archive->error(); };
    try {
      session_.PutReplacing(source, QStringLiteral("restore.zip"));
    } catch (...) {
      session_.SetProgress(nullptr);
      throw;
    }
    session_.SetProgress(nullptr);
    archive.reset();
    if (manifest_) manifest_->SentKey(remote, stamp);
  }
  const QString res = branch + QStringLiteral("res.txt");
  {
    QSaveFile file(res);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QByteArray::number(store::kSchemaVersion) + "\r\n") < 0 || !file.commit()) {
      throw Error(QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(res));
    }
  }
  session_.SetAscii(true);
  try {
    session_.PutReplacing(res, QStringLiteral("res.txt"));
  } catch (...) {
    QFile::remove(res);
    throw;
  }
  QFile::remove(res);
  // The counter starts again only for a backup that is on the server; one that failed is due
  // again at the next publication.
  c_.settings.WriteInteger(QStringLiteral("Verbindung"), QStringLiteral("sTransferCount"), 1);
}

// qv2mail.conf.php beside qv2mail.php: the contact forms of this branch reach the address of
// its contact tab. Sent with every publication, since the address may have changed.
void SitePublisher::SendMailConfig() {
  const QString address = c_.environment.contact_mail.trimmed();
  // The check before sending refuses such an address; a run without that check leaves the
  // server's configuration as it is rather than writing a broken one.
  if (!IsPlainMailAddress(address) || c_.branch.customer_number.isEmpty()) return;
  const QString temp = base::ProgramDirectory() + QStringLiteral("temp/");
  QDir().mkpath(temp);
  const QString local = temp + QString::fromLatin1(kMailConfigName);
  QSaveFile file(local);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(MailConfigText({{c_.branch.customer_number, QString(), address}})) < 0 ||
      !file.commit()) {
    throw Error(QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(local));
  }
  GoTo({});
  const bool ascii = session_.ascii();
  session_.SetAscii(false);
  try {
    PutPage(local, QString::fromLatin1(kMailConfigName));
  } catch (...) {
    QFile::remove(local);
    throw;
  }
  QFile::remove(local);
  session_.SetAscii(ascii);
}

void SitePublisher::NotifySearchEngines() {
  bool numeric = false;
  const int customer = c_.branch.customer_number.toInt(&numeric);
  if (!c_.branch.ping || !numeric || customer <= 11000) return;
  const QString scheme = c_.branch.https ? QStringLiteral("https://") : QStringLiteral("http://");
  const QString sitemap = scheme + c_.branch.site_url + QLatin1Char('/') +
                          c_.branch.customer_number + QStringLiteral(".xml");
  const QString opt = QStringLiteral("Optionen");
  HttpProxy proxy;
  proxy.use = c_.settings.ReadBool(opt, QStringLiteral("Proxy"), false);
  proxy.host = c_.settings.ReadString(opt, QStringLiteral("PIP1"), QString());
  proxy.port = c_.settings.ReadString(opt, QStringLiteral("PPort"), QString());
  const HttpClient http(proxy, 20);
  const QString dienst = QStringLiteral("Dienst");
  const QStringList addresses = {
      c_.settings.ReadString(dienst, QStringLiteral("PingURL1"),
                             QStringLiteral("http://www.google.com/ping?sitemap=")),
      c_.settings.ReadString(dienst, QStringLiteral("PingURL2"),
                             QStringLiteral("http://www.bing.com/ping?sitemap="))};
  for (const QString& address : addresses) {
    if (address.isEmpty()) continue;
    // The answers do not matter; a search engine that does not answer changes nothing.
    http.Get(address + QString::fromLatin1(QUrl::toPercentEncoding(sitemap)));
  }
}

bool SitePublisher::BackupDue() const {
  const QString verbindung = QStringLiteral("Verbindung");
  return !c_.settings.ReadBool(verbindung, QStringLiteral("sTransfer"), false) ||
         c_.settings.ReadInteger(verbindung, QStringLiteral("sTransferCount"), 3) == 3;
}

void SitePublisher::StartBackupAhead(const std::vector<PictureTable>& picture_tables,
                                     const std::vector<FileRow>& file_rows) {
  if (!BackupDue()) return;
  QStringList tables;
  const auto note = [&](bool dirty, const RowRef& row) {
    if (dirty && !row.table.isEmpty() && !tables.contains(row.table, Qt::CaseInsensitive))
      tables << row.table;
  };
  for (const PictureTable& table : picture_tables)
    for (const PictureRecord& record : table.records) {
      note(record.main.row_dirty, record.main.row);
      for (const PictureSlot& slot : record.further) note(slot.row_dirty, slot.row);
    }
  for (const FileRow& row : file_rows) note(row.row_dirty, row.row);
  if (tables.isEmpty()) return;
  const QString temp = base::ProgramDirectory() + QStringLiteral("temp/");
  backup_ahead_ = std::make_unique<BackupAhead>(
      c_.tables.BranchDirectory(), tables, unsent_,
      temp + QStringLiteral("sicherung-vorab-") + c_.branch.customer_number,
      temp + QStringLiteral("sicherung-") + c_.branch.customer_number);
}

bool SitePublisher::PublishSite() {
  bool completed = false;
  unsent_.clear();
  // The second session and a backup begun ahead end with the run, whichever way it ends.
  struct EndAhead {
    std::unique_ptr<PicturePlan>& plan;
    std::unique_ptr<BackupAhead>& ahead;
    ~EndAhead() {
      plan.reset();
      ahead.reset();
    }
  } end_ahead{picture_plan_, backup_ahead_};
  // 1. A fresh site in its publishing form, generated over the one the last publication kept:
  // the generator leaves identical files as they are and removes what it does not write.
  c_.progress.SetCaption(QStringLiteral("Erzeuge Internetauftritt"));
  try {
    c_.generation.TakeSiteBack();
    c_.generation.GenerateSite(QStringLiteral("start"));
  } catch (const Error& e) {
    c_.interaction.ShowError(kCaption, e.message());
    c_.generation.PutSiteAside();
    return false;
  }
  // 2. The account.
  UploadAccount account;
  AccountRequest request{c_.settings,  c_.interaction, c_.progress,
                         c_.passwords, c_.branch,      c_.environment};
  if (!FetchAccountData(request, QStringLiteral("Senden"), &account)) {
    if (c_.connection) c_.connection->HangUp();
    c_.generation.PutSiteAside();
    return false;
  }
  // The account data may bring the site another address, which the pages name in their
  // redirects, canonical links and sitemap: they are made again with it, rather than going to
  // the server with the old one.
  if (c_.generation.AddressChangedSinceGenerated()) {
    c_.progress.SetCaption(QStringLiteral("Erzeuge Internetauftritt"));
    try {
      c_.generation.GenerateSite(QStringLiteral("start"));
    } catch (const Error& e) {
      c_.interaction.ShowError(kCaption, e.message());
      if (c_.connection) c_.connection->HangUp();
      c_.generation.PutSiteAside();
      return false;
    }
  }
  bool frozen = false;
  bool site_sent = false;  // pages, pictures and files are up (step 10 reached)
  const bool safe_mode =
      c_.settings.ReadBool(QStringLiteral("Verbindung"), QStringLiteral("SafeMode"), false);
  manifest_ = std::make_unique<TransferManifest>(
      base::ProgramDirectory() + QStringLiteral("temp/gesendet-") + c_.branch.customer_number +
          QStringLiteral(".idx"),
      account.ftp_server + QLatin1Char('|') + account.ftp_user + QLatin1Char('|') +
          account.ftp_directory);
  manifest_->Begin();
  // SafeMode sends everything, as if the server held nothing.
  if (safe_mode) manifest_->Reset();
  try {
    // The changed pictures are planned before the log-in, so that the backup is deflated
    // while the session starts and sends the kit, and a second session can send them while
    // this one sends the pages. Nothing may change the tables meanwhile.
    if (!safe_mode) {
      if (c_.connection) c_.connection->FreezeControls(true);
      frozen = true;
      PlanChangedPictures();
    }
    // 3., 4. Log-in and start directory.
    Connect(account);
    // An empty web space, or one with an older kit, gets the program's server files first;
    // the pages that follow may replace a kit file of the same name.
    // A kit sent anew may have replaced a file the manifest counts as sent: send all again.
    if (SendWebspaceKitIfNeeded(
            session_, c_.progress, base::ProgramDirectory() + QStringLiteral("temp"),
            generator::WebspaceKitDirectory(), safe_mode ? nullptr : &config_) > 0)
      manifest_->Reset();
    c_.progress.SetMaximum(0);
    SendMailConfig();
    if (!safe_mode) BeginChangedPictures();
    // 5.
    session_.SetAscii(true);
    DeleteStartPages(base::SiteDirectory());
    // 6.
    UploadPageSet(QString(), QString());
    // 7.
    try {
      session_.EnterDirectory(QStringLiteral("mobil"));
    } catch (const TransferCancelled&) {
      throw;
    } catch (const Error&) {
      StopWith(QStringLiteral("Fehler 2 beim Verzeichniswechsel"));
    }
    // 8.
    UploadPageSet(QStringLiteral("mobil/"), QStringLiteral(" Mobil"));
    session_.ChangeDirectory(QStringLiteral(".."));
    session_.EnterDirectory(QStringLiteral("css"));
    const QString css = base::SiteDirectory() + QStringLiteral("css/");
    for (const QString& name : LocalFiles(css, {QStringLiteral("var*.css")})) {
      Status(QStringLiteral("Übertrage Formatdefinitionen"));
      PutPage(css + name, name);
    }
    session_.ChangeDirectory(QStringLiteral(".."));
    session_.SetAscii(false);
    // 9.
    if (safe_mode) {
      TransferAllPictures();
    } else {
      TransferChangedPictures();
      frozen = false;
      if (c_.connection) c_.connection->FreezeControls(false);
    }
    // 10. Everything that was changed and is on the site is on the server now.
    c_.generation.KeepPicturesAcross([this] {
      c_.tables.ClearAllDirty();
      c_.tables.KeepDirty(unsent_);
    });
    site_sent = true;
    // The backup lies in the web directory images/; visitors must not fetch it.
    GoTo({QStringLiteral("images")});
    {
      const QString temp = base::ProgramDirectory() + QStringLiteral("temp/");
      QDir().mkpath(temp);
      QSaveFile file(temp + QStringLiteral("images.htaccess"));
      if (!file.open(QIODevice::WriteOnly) || file.write(ImagesHtaccess()) < 0 || !file.commit()) {
        throw Error(
            QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(file.fileName()));
      }
      session_.SetAscii(true);
      PutPage(temp + QStringLiteral("images.htaccess"), QStringLiteral(".htaccess"));
      QFile::remove(temp + QStringLiteral("images.htaccess"));
      session_.SetAscii(false);
    }
    // 11. "schneller Transfer": a backup only on every third publication.
    const bool backup = BackupDue();
    if (!backup) {
      const QString verbindung = QStringLiteral("Verbindung");
      c_.settings.WriteInteger(
          verbindung, QStringLiteral("sTransferCount"),
          c_.settings.ReadInteger(verbindung, QStringLiteral("sTransferCount"), 3) + 1);
    }
    // 12.
    if (backup) StoreBackup();
    GoTo({});
    // 13.
    NotifySearchEngines();
    // 14. Every transfer that failed has thrown, so the last one succeeded.
    manifest_->Commit();
    c_.interaction.Info(kCaption, QStringLiteral("Alle Seiten wurden übertragen"));
    completed = true;
  } catch (const Stop&) {
    picture_plan_.reset();  // the second session ends before the site is put aside
    if (frozen && c_.connection) c_.connection->FreezeControls(false);
    c_.progress.SetStatus(QStringLiteral("Übertragung beendet"));
    c_.generation.PutSiteAside();
    return false;
  } catch (const TransferCancelled&) {
    if (frozen && c_.connection) c_.connection->FreezeControls(false);
    c_.interaction.Warning(
        kCaption, site_sent ? QStringLiteral("Die Übertragung wurde abgebrochen. Die Seiten sind "
                                             "übertragen, die Datensicherung nicht.")
                            : QStringLiteral("Die Übertragung wurde abgebrochen. Was noch nicht "
                                             "übertragen war, wird beim nächsten Senden "
                                             "übertragen."));
    session_.Close();
  } catch (const Error& e) {
    if (frozen && c_.connection) c_.connection->FreezeControls(false);
    // After step 10 the site is complete on the server; what failed is the backup or the
    // notification that follows it, the last transfer of the run.
    c_.interaction.ShowError(
        kCaption, (site_sent ? QStringLiteral("Fehler bei der Übertragung") : kIncomplete) +
                      QStringLiteral("\n\n") + e.message());
    session_.Close();
    if (c_.connection) c_.connection->HangUp();
  } catch (const std::exception& e) {
    if (frozen && c_.connection) c_.connection->FreezeControls(false);
    c_.interaction.ShowError(kCaption,
                             kIncomplete + QStringLiteral("\n\n") + base::ExceptionText(e));
    session_.Close();
    if (c_.connection) c_.connection->HangUp();
  }
  // 15.
  picture_plan_.reset();  // the second session ends before the site is put aside
  session_.Close();
  c_.progress.SetStatus(QStringLiteral("Übertragung beendet"));
  c_.generation.PutSiteAside();
  return completed;
}

bool SitePublisher::ConfirmRestore(base::Interaction& interaction) {
  const QString text = QStringLiteral(
      "Wollen Sie wirklich eine Datensicherung empfangen?\r\n"
      "Ihre aktuellen Daten werden dabei gelöscht und der Stand wie bei \r\n"
      "Ihrem letzten erfolgreichen Senden Ihrer Seiten eingespielt.");
  return interaction.Ask(kCaption, text, {base::Button::kYes, base::Button::kCancel},
                         base::Icon::kWarning, base::Button::kCancel) == base::Button::kYes;
}

bool SitePublisher::RestoreBackup() {
  UploadAccount account;
  AccountRequest request{c_.settings,  c_.interaction, c_.progress,
                         c_.passwords, c_.branch,      c_.environment};
  if (!FetchAccountData(request, QStringLiteral("Restore"), &account)) {
    if (c_.connection) c_.connection->HangUp();
    c_.generation.ClearSiteDirectory();
    return false;
  }
  const QString branch = base::WithTrailingSeparator(c_.tables.BranchDirectory());
  const QString zip = branch + QStringLiteral("backup.zip");
  bool restored = false;
  try {
    Status(QStringLiteral("Baue FTP-Verbindung auf..."));
    Connect(account);
    session_.SetAscii(true);
    session_.ChangeDirectory(QStringLiteral("images"));
    Status(QStringLiteral("Hole Datensicherung"));
    // The version file decides before anything else is fetched; without it nothing changes.
    const QString res = branch + QStringLiteral("res.txt");
    bool version_ok = false;
    int version = 0;
    // One line with a number: anything larger is not our version file, and is neither
    // downloaded whole nor read whole.
    constexpr qint64 kVersionFileLimit = 1024;
    try {
      // Servers answer SIZE only for binary transfers.
      session_.SetAscii(false);
      const qint64 size = session_.Size(QStringLiteral("res.txt"));
      session_.SetAscii(true);
      if (size > kVersionFileLimit) throw Error(QStringLiteral("res.txt zu groß"));
      session_.Get(QStringLiteral("res.txt"), res);
      QFile file(res);
      if (file.size() <= kVersionFileLimit && file.open(QIODevice::ReadOnly)) {
        version =
            QString::fromLatin1(file.readLine(kVersionFileLimit)).trimmed().toInt(&version_ok);
      }
      file.close();
      QFile::remove(res);
    } catch (const Error&) {
      QFile::remove(res);
    }
    if (!version_ok) {
      StopWith(QStringLiteral("Auf dem Server wurde keine gültige Datensicherung gefunden."));
    }
    if (version < store::kSchemaVersion) {
      StopWith(
          QStringLiteral("Datensicherung wurde mit einer früheren Version von Karvista "
                         "erzeugt. Bitte wenden Sie sich an den Kundendienst."));
    }
    if (version > store::kSchemaVersion) {
      StopWith(
          QStringLiteral("Datensicherung wurde mit einer neueren Version von Karvista "
                         "erzeugt. Bitte führen Sie ein Update durch und starten Sie dann "
                         "den Restore-Vorgang erneut."));
    }
    session_.SetAscii(false);
    WithSizeProgress(qMax<qint64>(session_.Size(QStringLiteral("restore.zip")), 0));
    try {
      session_.Get(QStringLiteral("restore.zip"), zip);
    } catch (const Error&) {
      session_.SetProgress(nullptr);
      c_.progress.SetMaximum(0);
      StopWith(QStringLiteral("Auf dem Server wurde keine gültige Datensicherung gefunden."));
    }
    session_.SetProgress(nullptr);
    c_.progress.SetMaximum(0);
    try {
      RestoreTableSet(
          zip, branch, base::ProgramDirectory() + QStringLiteral("temp"),
          {[this] { c_.tables.CloseAllTables(); }, [this] { c_.tables.OpenAllTables(); }});
    } catch (const Error& e) {
      QFile::remove(zip);
      StopWith(e.message());
    }
    QFile::remove(zip);
    c_.interaction.Info(kCaption, QStringLiteral("Datensicherung wurde eingespielt."));
    restored = true;
  } catch (const Stop&) {
  } catch (const Error& e) {
    QFile::remove(zip);
    c_.interaction.ShowError(kCaption, e.message());
    if (c_.connection) c_.connection->HangUp();
  }
  session_.Close();
  c_.progress.SetStatus(QStringLiteral("Übertragung beendet"));
  c_.generation.ClearSiteDirectory();
  return restored;
}

}  // namespace karvista::publish
