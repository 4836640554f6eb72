#include "e2e/publish/publish_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "base/paths.h"

namespace karvista::testing {
namespace {

void WriteFile(const QString& path, const QByteArray& content) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(content);
}

QByteArray Jpeg(int n) { return QByteArray("\xff\xd8\xff\xe0", 4) + QByteArray(200 + n, char(n)); }

}  // namespace

void SmallSite::ClearSiteDirectory() {
  QDir site(base::SiteDirectory());
  if (site.exists()) site.removeRecursively();
}

void SmallSite::GenerateSite(const QString&) {
  ++generated;
  const QString s = base::SiteDirectory();
  for (const char* page : {"index", "start", "neu", "neu001", "neu002", "team", "impressum",
                           "datenschutz", "sitemap", "404", "top3"}) {
    WriteFile(s + QString::fromLatin1(page) + QStringLiteral(".php"),
              QByteArray("<?php /* ") + page + " */ ?>\r\n<html></html>\r\n");
  }
  if (changed_start_page) {
    WriteFile(s + QStringLiteral("start.php"),
              "<?php /* start, geändert */ ?>\r\n<html></html>\r\n");
  }
  WriteFile(s + QStringLiteral("12345.xml"), "<urlset/>\r\n");
  WriteFile(s + QStringLiteral("gesichert/index.php"), "<?php /* geschützt */ ?>\r\n");
  WriteFile(s + QStringLiteral("gesichert/sec.htaccess"), "AuthType Basic\r\n");
  WriteFile(s + QStringLiteral("gesichert/sec.htpasswd"), "kunde:abc\r\n");
  WriteFile(s + QStringLiteral("mobil/index.php"), "<?php /* mobil */ ?>\r\n");
  WriteFile(s + QStringLiteral("mobil/neu.php"), "<?php /* mobil neu */ ?>\r\n");
  WriteFile(s + QStringLiteral("mobil/gesichert/index.php"), "<?php /* mobil geschützt */ ?>\r\n");
  WriteFile(s + QStringLiteral("css/var1.css"), "body{}\r\n");
  WriteFile(s + QStringLiteral("css/var2.css"), "p{}\r\n");
  WriteFile(s + QStringLiteral("images/logo.png"), "\x89PNG-logo");
  WriteFile(s + QStringLiteral("images/home-1.jpg"), Jpeg(1));
  WriteFile(s + QStringLiteral("images/home-1-1.jpg"), Jpeg(2));
  WriteFile(s + QStringLiteral("images/home-2.jpg"), Jpeg(3));
  WriteFile(s + QStringLiteral("gesichert/images/topsec1-1.jpg"), Jpeg(4));
  WriteFile(s + QStringLiteral("data/preisliste.pdf"), "%PDF-1.4");
  if (used_cars > 0) {
    WriteFile(s + QStringLiteral("geb.php"), "<?php /* geb */ ?>\r\n");
    WriteFile(s + QStringLiteral("mobil/geb.php"), "<?php /* mobil geb */ ?>\r\n");
  }
  for (int n = 1; n <= used_cars; ++n) {
    const QByteArray page = "<?php /* Fahrzeug " + QByteArray::number(n) + " */ ?>\r\n";
    WriteFile(s + QStringLiteral("geb%1.php").arg(n), page);
    WriteFile(s + QStringLiteral("mobil/geb%1.php").arg(n), page);
  }
}

SmallTables::SmallTables(QString branch_directory) : dir_(std::move(branch_directory)) {}

SmallTables::~SmallTables() { CloseAllTables(); }

sqlite3* SmallTables::Db(const QString& table) {
  for (auto& [name, db] : dbs_) {
    if (name == table) return db;
  }
  ADD_FAILURE() << "table not open: " << table.toStdString();
  return nullptr;
}

void SmallTables::Exec(const QString& table, const QString& sql) {
  char* error = nullptr;
  ASSERT_EQ(sqlite3_exec(Db(table), sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "");
}

QString SmallTables::Scalar(const QString& table, const QString& sql) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(Db(table), sql.toUtf8().constData(), -1, &stmt, nullptr);
  QString out;
  if (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
    out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  }
  sqlite3_finalize(stmt);
  return out;
}

void SmallTables::Create() {
  QDir().mkpath(dir_);
  OpenAllTables();
  Exec(QStringLiteral("home"),
       QStringLiteral("CREATE TABLE home(ID INTEGER PRIMARY KEY, Titel TEXT, \"Bild-Pfad\" TEXT, "
                      "Bild BLOB, dirty INTEGER);"
                      "INSERT INTO home VALUES(1,'Willkommen','C:\\\\Bilder\\\\a.jpg',x'ffd8',1);"
                      "INSERT INTO home VALUES(2,'Angebot','b.jpg',x'ffd8',1);"));
  Exec(QStringLiteral("whome"),
       QStringLiteral("CREATE TABLE whome(ID INTEGER PRIMARY KEY, MID INTEGER, \"Bild-Pfad\" TEXT, "
                      "Bild BLOB, dirty INTEGER);"
                      "INSERT INTO whome VALUES(1,1,'c.jpg',x'ffd8',1);"));
  Exec(QStringLiteral("lay"),
       QStringLiteral("CREATE TABLE lay(ID INTEGER PRIMARY KEY, \"Bild-Pfad\" TEXT, Bild BLOB, "
                      "dirty INTEGER);"
                      "INSERT INTO lay VALUES(1,'logo.png',x'89',1);"));
}

void SmallTables::OpenAllTables() {
  if (!dbs_.empty()) return;
  ++opened;
  for (const char* name : {"home", "whome", "lay"}) {
    sqlite3* db = nullptr;
    const QByteArray path = QFile::encodeName(dir_ + QString::fromLatin1(name) + ".adt");
    ASSERT_EQ(sqlite3_open(path.constData(), &db), SQLITE_OK);
    dbs_.emplace_back(QString::fromLatin1(name), db);
  }
}

void SmallTables::CloseAllTables() {
  if (dbs_.empty()) return;
  ++closed;
  for (auto& [name, db] : dbs_) sqlite3_close(db);
  dbs_.clear();
}

std::vector<publish::PictureTable> SmallTables::PictureTables() {
  auto slots = [&](const QString& table, const QString& where) {
    std::vector<publish::PictureSlot> out;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(Db(table),
                       (QStringLiteral("SELECT dirty, \"Bild-Pfad\", Bild IS NOT NULL FROM ") +
                        table + where + QStringLiteral(" ORDER BY ID"))
                           .toUtf8()
                           .constData(),
                       -1, &stmt, nullptr);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
      out.push_back({sqlite3_column_int(stmt, 0) != 0,
                     QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))),
                     sqlite3_column_int(stmt, 2) != 0});
    }
    sqlite3_finalize(stmt);
    return out;
  };
  publish::PictureTable logo{QStringLiteral("logo"), false, true, false, {}};
  for (const auto& slot : slots(QStringLiteral("lay"), QString()))
    logo.records.push_back({slot, {}});
  publish::PictureTable home{QStringLiteral("home-"), true, true, false, {}};
  int id = 0;
  for (const auto& slot : slots(QStringLiteral("home"), QString())) {
    ++id;
    home.records.push_back(
        {slot, slots(QStringLiteral("whome"), QStringLiteral(" WHERE MID=%1").arg(id))});
  }
  return {logo, home};
}

std::vector<publish::FileRow> SmallTables::FileRows() { return {}; }

void SmallTables::ClearAllDirty() {
  for (const char* name : {"home", "whome", "lay"}) {
    Exec(QString::fromLatin1(name),
         QStringLiteral("UPDATE %1 SET dirty=0").arg(QString::fromLatin1(name)));
  }
}

int SmallTables::DirtyCount() {
  int n = 0;
  for (const char* name : {"home", "whome", "lay"}) {
    n += Scalar(QString::fromLatin1(name),
                QStringLiteral("SELECT count(*) FROM %1 WHERE dirty<>0").arg(name))
             .toInt();
  }
  return n;
}

PublishBench::PublishBench(FtpTestServer::Options extra) {
  base::SetProgramDirectory(temp.File(QStringLiteral("data")));
  base::SetSiteDirectory(QString());
  QDir().mkpath(base::ProgramDirectory());
  ftp_root_ = temp.File(QStringLiteral("ftp/www"));
  for (const char* d :
       {"mobil/gesichert", "gesichert/images", "gesichert/data", "css", "images", "data"}) {
    QDir().mkpath(ftp_root_ + QLatin1Char('/') + QString::fromLatin1(d));
  }
  log_ = temp.File(QStringLiteral("ftp.log"));
  WriteFile(temp.File(QStringLiteral("ablink-quelle.dat")), "[Links]\r\nmobile=1\r\n");
  settings = std::make_unique<base::IniFile>(base::ProgramDirectory() + QStringLiteral("Qel.dat"));
  settings->WriteInteger(QStringLiteral("Optionen"), QStringLiteral("FTPS"), 0);
  tables = std::make_unique<SmallTables>(base::BranchDirectory(QStringLiteral("12345")));
  tables->Create();
  branch = {QStringLiteral("K12345"), QStringLiteral("12345"),
            QStringLiteral("www.autohaus-test.de"), false};
  RestartFtp(std::move(extra));
}

PublishBench::~PublishBench() { base::SetSiteDirectory(QString()); }

void PublishBench::WriteServiceConfig() {
  const QString config = temp.File(QStringLiteral("dienst.ini"));
  QFile f(config);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(QStringLiteral("[Dienst]\nablink=ablink-quelle.dat\nberichte=berichte.log\n"
                         "pings=pings.log\n\n[Kunde K12345]\nURL=www.autohaus-test.de\n"
                         "FTPServer=%1\nFTPVz=www\nFTPUser=web\nFTPPW=%2\nMG-Karte=1\n"
                         "AFKopfname=So finden Sie uns\nGenerator=1\nPing=0\n")
              .arg(ftp->host(), ftp_password)
              .toUtf8());
  f.close();
  service = std::make_unique<AccountTestService>(config);
  settings->WriteString(QStringLiteral("Dienst"), QStringLiteral("KontoURL"),
                        service->Url(QStringLiteral("/konto")));
  settings->WriteString(QStringLiteral("Dienst"), QStringLiteral("LinkURL"),
                        service->Url(QStringLiteral("/ablink.dat")));
  settings->WriteString(QStringLiteral("Dienst"), QStringLiteral("BerichtURL"),
                        service->Url(QStringLiteral("/bericht")));
  settings->WriteString(QStringLiteral("Dienst"), QStringLiteral("PingURL1"),
                        service->Url(QStringLiteral("/ping?sitemap=")));
  settings->WriteString(QStringLiteral("Dienst"), QStringLiteral("PingURL2"), QString());
}

void PublishBench::RestartFtp(FtpTestServer::Options extra) {
  service.reset();
  ftp.reset();
  extra.root = temp.File(QStringLiteral("ftp"));
  extra.password = ftp_password;
  extra.log = log_;
  ftp = std::make_unique<FtpTestServer>(std::move(extra));
  WriteServiceConfig();
}

QByteArray PublishBench::RemoteFile(const QString& path) const {
  QFile f(Remote(path));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int PublishBench::LogCount(const QString& line) const {
  QFile f(log_);
  if (!f.open(QIODevice::ReadOnly)) return 0;
  int n = 0;
  for (const QByteArray& l : f.readAll().split('\n')) n += QString::fromUtf8(l) == line ? 1 : 0;
  return n;
}

int PublishBench::StorCount(const QString& name) const {
  return LogCount(QStringLiteral("STOR ") + name);
}

bool PublishBench::Publish() {
  publish::PublishContext context{*settings,  interaction, progress, site, *tables,
                                  connection, passwords,   branch,   {}};
  context.environment.os_name = QStringLiteral("Debian GNU/Linux 12");
  context.environment.screen_width = 1920;
  context.environment.screen_height = 1080;
  context.environment.contact_mail = QStringLiteral("info@autohaus-test.de");
  context.environment.owner_name = QStringLiteral("Autohaus Test");
  publish::SitePublisher publisher(context);
  return publisher.PublishSite();
}

bool PublishBench::Restore() {
  publish::PublishContext context{*settings, interaction, progress, site, *tables,
                                  nullptr,   passwords,   branch,   {}};
  publish::SitePublisher publisher(context);
  return publisher.RestoreBackup();
}

QStringList PublishBench::Statuses() const {
  QStringList out;
  for (const QString& call : progress.calls()) {
    if (call.startsWith(QStringLiteral("status "))) out << call.mid(7);
  }
  return out;
}

}  // namespace karvista::testing
