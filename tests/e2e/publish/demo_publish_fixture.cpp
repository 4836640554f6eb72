#include "e2e/publish/demo_publish_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "base/paths.h"
#include "generator/picture_scaler.h"
#include "generator/site_generator.h"
#include "generator/store_site_source.h"
#include "generator/webspace_kit.h"
#include "publish/branch_publication.h"
#include "sample/demo_site.h"
#include "store/schema.h"

namespace karvista::testing {
namespace {

QStringList FilesBelow(const QString& root, const QString& dir, QDir::Filters extra = {}) {
  QStringList out;
  const QDir d(root + dir);
  for (const QString& name : d.entryList(QDir::Files | extra, QDir::Name)) {
    out << (dir.isEmpty() ? name : dir + QLatin1Char('/') + name);
  }
  return out;
}

}  // namespace

DemoDealership::DemoDealership(FtpTestServer::Options extra) {
  base::SetProgramDirectory(temp.File(QStringLiteral("data")));
  base::SetSiteDirectory(QString());
  sample::CreateDemoDealership(base::ProgramDirectory(), interaction);
  interaction.Clear();
  // The web space as a hoster hands it over: the folders exist, nothing else.
  ftp_root = temp.File(QStringLiteral("ftp/www"));
  for (const char* d :
       {"mobil/gesichert", "gesichert/images", "gesichert/data", "css", "images", "data"}) {
    QDir().mkpath(ftp_root + QLatin1Char('/') + QString::fromLatin1(d));
  }
  log = temp.File(QStringLiteral("ftp.log"));
  temp.Write(QStringLiteral("ablink-quelle.dat"), "[Links]\r\nmobile=1\r\n");
  settings = std::make_unique<base::IniFile>(base::ProgramDirectory() + QStringLiteral("Qel.dat"));
  settings->WriteInteger(QStringLiteral("Optionen"), QStringLiteral("FTPS"), 0);
  store::SiteDataModule::Options options;
  options.interaction = &interaction;
  data = std::make_unique<store::SiteDataModule>(*settings, options);
  RestartFtp(std::move(extra));
}

DemoDealership::~DemoDealership() {
  data.reset();
  base::SetSiteDirectory(QString());
}

void DemoDealership::WriteServiceConfig(const QString& address) {
  temp.Write(QStringLiteral("dienst.ini"),
             QStringLiteral("[Dienst]\nablink=ablink-quelle.dat\nberichte=berichte.log\n"
                            "pings=pings.log\n\n[Kunde %1]\nURL=%4\n"
                            "FTPServer=%2\nFTPVz=www\nFTPUser=web\nFTPPW=%3\nMG-Karte=1\n"
                            "AFKopfname=So finden Sie uns\nGenerator=1\nPing=0\n")
                 .arg(sample::kDemoBranchIdentifier, ftp->host(), ftp_password, address)
                 .toUtf8());
  service.reset();
  service = std::make_unique<AccountTestService>(temp.File(QStringLiteral("dienst.ini")));
  const QString dienst = QStringLiteral("Dienst");
  settings->WriteString(dienst, QStringLiteral("KontoURL"), service->Url(QStringLiteral("/konto")));
  settings->WriteString(dienst, QStringLiteral("LinkURL"),
                        service->Url(QStringLiteral("/ablink.dat")));
  settings->WriteString(dienst, QStringLiteral("BerichtURL"),
                        service->Url(QStringLiteral("/bericht")));
  settings->WriteString(dienst, QStringLiteral("PingURL1"), QString());
  settings->WriteString(dienst, QStringLiteral("PingURL2"), QString());
}

void DemoDealership::RestartFtp(FtpTestServer::Options extra) {
  service.reset();
  ftp.reset();
  extra.root = temp.File(QStringLiteral("ftp"));
  extra.password = ftp_password;
  extra.log = log;
  ftp = std::make_unique<FtpTestServer>(std::move(extra));
  WriteServiceConfig();
}

void DemoDealership::ServeSiteAddress(const QString& address) { WriteServiceConfig(address); }

bool DemoDealership::Publish() {
  publish::BranchPublication publication(*data, {interaction, progress});
  return publication.Publish();
}

bool DemoDealership::Restore() {
  publish::BranchPublication publication(*data, {interaction, progress});
  return publication.Restore();
}

QStringList DemoDealership::RemoteTree() const {
  // The web-space kit and the mail configuration go along with the site; their own tests
  // look at them.
  const QStringList kit = generator::WebspaceKitFiles(generator::WebspaceKitDirectory(), false);
  QStringList out;
  QDirIterator it(ftp_root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = QDir(ftp_root).relativeFilePath(it.next());
    if (!kit.contains(file) && file != QStringLiteral("qv2mail.conf.php")) out << file;
  }
  out.sort();
  return out;
}

int DemoDealership::LogCount(const QString& line) const {
  QFile f(log);
  if (!f.open(QIODevice::ReadOnly)) return 0;
  int n = 0;
  for (const QByteArray& l : f.readAll().split('\n')) n += QString::fromUtf8(l) == line ? 1 : 0;
  return n;
}

int DemoDealership::StorCount(const QString& pattern) const {
  QFile f(log);
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QRegularExpression re(
      QRegularExpression::anchoredPattern(QStringLiteral("STOR ") + pattern));
  int n = 0;
  for (const QByteArray& l : f.readAll().split('\n')) {
    n += re.match(QString::fromUtf8(l)).hasMatch() ? 1 : 0;
  }
  return n;
}

QStringList DemoDealership::Statuses() const {
  QStringList out;
  for (const QString& call : progress.calls()) {
    if (call.startsWith(QStringLiteral("status "))) out << call.mid(7);
  }
  return out;
}

int DemoDealership::DirtyCount() {
  int n = 0;
  store::Connection& c = data->connection();
  for (const store::TableDef& def : store::SiteTables()) {
    bool has_dirty = false;
    for (const store::FieldDef& f : def.fields) has_dirty |= f.name == QStringLiteral("dirty");
    if (!has_dirty || !c.TableExists(def.name)) continue;
    n += int(c.Query(QStringLiteral("SELECT count(*) AS n FROM %1 WHERE dirty <> 0")
                         .arg(store::QuoteIdentifier(def.name)))
                 .front()
                 .Int(QStringLiteral("n")));
  }
  return n;
}

QString DemoDealership::Scalar(const QString& sql) {
  const store::Rows rows = data->connection().Query(sql);
  return rows.empty() ? QString() : rows.front().String(rows.front().names().front());
}

QStringList DemoDealership::GenerateExpected(const QString& dir) {
  generator::SiteRunSettings run;
  run.preview_mode = false;
  run.site_directory = base::WithTrailingSeparator(dir);
  run.current_site_url = data->CurrentSiteUrl();
  run.customer_number = data->CustomerNumber();
  const generator::StoreSiteSource source(data->BranchDirectory());
  generator::GenerationHost host;
  base::NullProgress none;
  // With a scaler, as publishing generates: the WebP copies beside the JPEGs go up too.
  auto scaler = generator::MakeImagingScaler(QString(), 0);
  generator::GenerateSite(source, host, none, scaler.get(), run, QStringLiteral("start"));
  return RemoteNamesOf(run.site_directory);
}

QStringList RemoteNamesOf(const QString& site_dir) {
  const QString s = base::WithTrailingSeparator(site_dir);
  QStringList out;
  for (const QString& f : FilesBelow(s, QString())) {
    if (f.endsWith(QStringLiteral(".php")) || f.endsWith(QStringLiteral(".xml")) ||
        f == QLatin1String("robots.txt"))
      out << f;
  }
  for (const QString& f : FilesBelow(s, QStringLiteral("mobil"))) {
    if (f.endsWith(QStringLiteral(".php"))) out << f;
  }
  for (const QString& area : {QStringLiteral("gesichert"), QStringLiteral("mobil/gesichert")}) {
    const QString d = s + area + QLatin1Char('/');
    if (QFileInfo::exists(d + QStringLiteral("index.php")))
      out << area + QStringLiteral("/index.php");
    if (QFileInfo::exists(d + QStringLiteral("sec.htaccess")))
      out << area + QStringLiteral("/.htaccess");
    if (QFileInfo::exists(d + QStringLiteral("sec.htpasswd")))
      out << area + QStringLiteral("/.htpasswd");
  }
  for (const QString& f : FilesBelow(s, QStringLiteral("css"))) {
    if (QFileInfo(f).fileName().startsWith(QStringLiteral("var"))) out << f;
  }
  for (const QString& d : {QStringLiteral("images"), QStringLiteral("gesichert/images"),
                           QStringLiteral("data"), QStringLiteral("gesichert/data")}) {
    out << FilesBelow(s, d);
  }
  out.sort();
  return out;
}

}  // namespace karvista::testing
