#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "base/paths.h"
#include "e2e/publish/publish_fixture.h"
#include "generator/webspace_kit.h"
#include "publish/backup_archive.h"

namespace karvista::publish {
namespace {

using testing::PublishBench;

// The site's own files on the server: the web-space kit that a first publication sends
// along, with its version file and the mail configuration, is looked at by its own tests.
QStringList RemoteTree(const QString& root) {
  const QStringList kit = generator::WebspaceKitFiles(generator::WebspaceKitDirectory(), false);
  QStringList out;
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = QDir(root).relativeFilePath(it.next());
    if (!kit.contains(file) && file != QStringLiteral("qv2mail.conf.php")) out << file;
  }
  out.sort();
  return out;
}

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(PublishSiteTest, PublishesPagesPicturesAndBackup) {
  PublishBench bench;
  ASSERT_TRUE(bench.Publish()) << bench.interaction.texts().join(" | ").toStdString();
  EXPECT_EQ(bench.interaction.texts(),
            QStringList{QStringLiteral("Alle Seiten wurden übertragen")});

  const QStringList expected = {"12345.xml",
                                "404.php",
                                "css/var1.css",
                                "css/var2.css",
                                "datenschutz.php",
                                "gesichert/.htaccess",
                                "gesichert/.htpasswd",
                                "gesichert/index.php",
                                "images/.htaccess",
                                "images/home-1-1.jpg",
                                "images/home-1.jpg",
                                "images/home-2.jpg",
                                "images/logo.png",
                                "images/res.txt",
                                "images/restore.zip",
                                "impressum.php",
                                "index.php",
                                "mobil/gesichert/index.php",
                                "mobil/index.php",
                                "mobil/neu.php",
                                "neu.php",
                                "neu001.php",
                                "neu002.php",
                                "sitemap.php",
                                "start.php",
                                "team.php",
                                "top3.php"};
  EXPECT_EQ(RemoteTree(bench.Remote(QString())), expected);
  EXPECT_EQ(bench.RemoteFile(QStringLiteral("images/res.txt")).trimmed(), "3090");
  EXPECT_TRUE(bench.RemoteFile(QStringLiteral("images/.htaccess")).contains("restore\\.zip"));
  // Pages travel under a temporary name and are renamed over the old one.
  EXPECT_EQ(bench.StorCount(QStringLiteral(".htkv-start.php")), 1);
  EXPECT_EQ(bench.LogCount(QStringLiteral("RNTO start.php")), 1);
  EXPECT_EQ(bench.StorCount(QStringLiteral("start.php")), 0);
  // The server files of the empty web space go over a second session beside the first; the
  // few pictures over the first alone.
  EXPECT_EQ(bench.LogCount(QStringLiteral("CONNECT")), 2);

  EXPECT_EQ(bench.tables->DirtyCount(), 0);
  EXPECT_TRUE(bench.tables->open());
  EXPECT_FALSE(QFileInfo::exists(base::SiteDirectory() + QStringLiteral("index.php")));
  EXPECT_FALSE(QFileInfo::exists(bench.tables->BranchDirectory() + QStringLiteral("backup.zip")));
  EXPECT_FALSE(QFileInfo::exists(bench.tables->BranchDirectory() + QStringLiteral("res.txt")));
  EXPECT_EQ(ReadFile(base::ProgramDirectory() + QStringLiteral("ablink.dat")),
            "[Links]\r\nmobile=1\r\n");
  EXPECT_EQ(bench.settings->ReadString("Allgemein", "url1", ""), "www.autohaus-test.de");
  EXPECT_EQ(bench.settings->ReadString("Allgemein", "Kopfname1", ""), "So finden Sie uns");
  EXPECT_TRUE(bench.settings->ReadBool("Allgemein", "Generator1", false));
  EXPECT_FALSE(bench.settings->ReadBool("Allgemein", "Ping1", true));
  EXPECT_EQ(ReadFile(bench.temp.File(QStringLiteral("berichte.log"))),
            "kdnr=K12345&version=3090&grund=Senden&kg=7&os=Debian%20GNU%2FLinux%2012"
            "&screen=1920&width=1080&mail=info%40autohaus-test.de&name=Autohaus%20Test\n");

  // The status line runs through the steps in their order.
  const QStringList statuses = bench.Statuses();
  const QStringList order = {
      "Baue Verbindung auf...", "Überprüfe Daten",          "Übertrage Start",
      "Übertrage Neuwagen",     "Übertrage Neuwagen 1",     "Übertrage Neuwagen 2",
      "Übertrage Home",         "Übertrage Das Team",       "Übertrage Topangebote 3",
      "Übertrage Sitemap",      "Übertrage Impressum",      "Übertrage Datenschutzerklärung",
      "Übertrage Start Mobil",  "Übertrage Neuwagen Mobil", "Übertrage Formatdefinitionen",
      "Übertrage Bilder",       "Erzeuge Datensicherung",   "Übertrage Datensicherung",
      "Übertragung beendet"};
  qsizetype at = -1;
  for (const QString& s : order) {
    const qsizetype next = statuses.indexOf(s, at + 1);
    EXPECT_GT(next, at) << s.toStdString() << " in " << statuses.join(" | ").toStdString();
    if (next > at) at = next;
  }
  // The bar of the pictures: three steps for each main picture, two for each further one
  // (logo.png, home-1.jpg, home-2.jpg; home-1-1.jpg), and it ends full.
  const QStringList& calls = bench.progress.calls();
  const qsizetype pictures = calls.indexOf(QStringLiteral("status Übertrage Bilder"));
  ASSERT_GT(pictures, 0);
  qsizetype max_at = pictures;
  while (max_at > 0 && !calls.at(max_at).startsWith(QStringLiteral("max "))) --max_at;
  EXPECT_EQ(calls.at(max_at), QStringLiteral("max 11"));
  int stepped = 0;
  for (qsizetype i = pictures + 1;
       i < calls.size() && !calls.at(i).startsWith(QStringLiteral("max ")); ++i) {
    if (calls.at(i).startsWith(QStringLiteral("step "))) stepped += calls.at(i).mid(5).toInt();
  }
  EXPECT_EQ(stepped, 11);
  // The archive holds exactly the branch's tables.
  QFile::copy(bench.Remote(QStringLiteral("images/restore.zip")),
              bench.temp.File(QStringLiteral("r.zip")));
  EXPECT_EQ(ValidateBackupArchive(bench.temp.File(QStringLiteral("r.zip"))),
            (QStringList{"home.adt", "lay.adt", "whome.adt"}));
}

TEST(PublishSiteTest, OnlyWhatDiffersFromTheLastRunGoesAndSafeModeSendsAll) {
  PublishBench bench;
  ASSERT_TRUE(bench.Publish());
  ASSERT_TRUE(bench.Publish());
  // Nothing changed: no page, style sheet or picture again; the status line still names
  // each page in its order.
  EXPECT_EQ(bench.StorCount(QStringLiteral(".htkv-start.php")), 1);
  EXPECT_EQ(bench.StorCount(QStringLiteral(".htkv-var1.css")), 1);
  EXPECT_EQ(bench.StorCount(QStringLiteral("home-1.jpg")), 1);
  EXPECT_EQ(bench.Statuses().count(QStringLiteral("Übertrage Neuwagen 2")), 2);
  // A changed page goes alone; a picture marked changed whose bytes the server has does not.
  bench.site.changed_start_page = true;
  bench.tables->Exec("whome", "UPDATE whome SET dirty=1");
  ASSERT_TRUE(bench.Publish());
  EXPECT_EQ(bench.StorCount(QStringLiteral(".htkv-start.php")), 2);
  EXPECT_EQ(bench.StorCount(QStringLiteral(".htkv-team.php")), 1);
  EXPECT_EQ(bench.RemoteFile(QStringLiteral("start.php")),
            "<?php /* start, geändert */ ?>\r\n<html></html>\r\n");
  EXPECT_EQ(bench.StorCount(QStringLiteral("home-1.jpg")), 1);
  EXPECT_EQ(bench.StorCount(QStringLiteral("home-1-1.jpg")), 1);
  EXPECT_EQ(bench.tables->DirtyCount(), 0);
  bench.settings->WriteBool("Verbindung", "SafeMode", true);
  ASSERT_TRUE(bench.Publish());
  EXPECT_EQ(bench.StorCount(QStringLiteral(".htkv-team.php")), 2);
  EXPECT_EQ(bench.StorCount(QStringLiteral("home-1.jpg")), 2);
  EXPECT_EQ(bench.StorCount(QStringLiteral("logo.png")), 2);
  EXPECT_EQ(bench.StorCount(QStringLiteral("topsec1-1.jpg")), 1);
  EXPECT_EQ(bench.StorCount(QStringLiteral("preisliste.pdf")), 1);
  EXPECT_TRUE(QFileInfo::exists(bench.Remote(QStringLiteral("gesichert/images/topsec1-1.jpg"))));
}

TEST(PublishSiteTest, AfterABrokenRunEveryPageGoesAgain) {
  PublishBench bench;
  ASSERT_TRUE(bench.Publish());
  // The server stops among the pages: the run fails, and what reached the server is unsure.
  bench.RestartFtp({.die_at = QStringLiteral(".htkv-team.php")});
  EXPECT_FALSE(bench.Publish());
  bench.RestartFtp();
  const QStringList pages = {".htkv-start.php", ".htkv-team.php", ".htkv-impressum.php"};
  QList<int> before;
  for (const QString& page : pages) before << bench.StorCount(page);
  ASSERT_TRUE(bench.Publish()) << bench.interaction.texts().join(" | ").toStdString();
  for (int i = 0; i < pages.size(); ++i)
    EXPECT_EQ(bench.StorCount(pages[i]), before[i] + 1) << pages[i].toStdString();
}

TEST(PublishSiteTest, EveryNumberedPageGoesAlsoPastTheThousandthVehicle) {
  PublishBench bench;
  bench.site.used_cars = 1002;
  ASSERT_TRUE(bench.Publish()) << bench.interaction.texts().join(" | ").toStdString();
  for (const char* page :
       {"geb.php", "geb1.php", "geb999.php", "geb1000.php", "geb1002.php", "mobil/geb.php",
        "mobil/geb1.php", "mobil/geb1001.php", "mobil/geb1002.php"}) {
    EXPECT_TRUE(QFileInfo::exists(bench.Remote(QString::fromLatin1(page)))) << page;
  }
  EXPECT_EQ(bench.RemoteFile(QStringLiteral("mobil/geb1002.php")),
            "<?php /* Fahrzeug 1002 */ ?>\r\n");
  // In the order of their numbers, each with its running number in the status line.
  const QStringList statuses = bench.Statuses();
  const qsizetype ninth = statuses.indexOf(QStringLiteral("Übertrage Gebrauchtwagen 999"));
  const qsizetype last = statuses.indexOf(QStringLiteral("Übertrage Gebrauchtwagen 1002"));
  EXPECT_GT(ninth, 0);
  EXPECT_GT(last, ninth);
  EXPECT_GT(statuses.indexOf(QStringLiteral("Übertrage Gebrauchtwagen 1002 Mobil")), last);
}

TEST(PublishSiteTest, FastTransferStoresTheBackupEveryThirdTime) {
  PublishBench bench;
  bench.settings->WriteBool("Verbindung", "sTransfer", true);
  QList<int> backups;
  for (int run = 0; run < 7; ++run) {
    // The fourth run's backup is due and the tables changed; the seventh's is due, but the
    // server holds the same tables already.
    if (run == 3)
      bench.tables->Exec(QStringLiteral("home"), QStringLiteral("UPDATE home SET Titel = 'Neu'"));
    ASSERT_TRUE(bench.Publish());
    backups << bench.StorCount(QStringLiteral(".htkv-restore.zip"));
  }
  EXPECT_EQ(backups, (QList<int>{1, 1, 1, 2, 2, 2, 2}));
  EXPECT_EQ(bench.settings->ReadInteger("Verbindung", "sTransferCount", 0), 1);
  EXPECT_EQ(ValidateBackupArchive(bench.Remote(QStringLiteral("images/restore.zip"))).size(),
            TableSetFiles(bench.tables->BranchDirectory()).size());
}

// A transfer that breaks off at a start page leaves the old one on the server: the new one
// replaces it by rename, so visitors never find the site or its protected page without one.
TEST(PublishSiteTest, BrokenTransferKeepsTheOldStartPages) {
  PublishBench bench;
  // Start pages of the other form go before every upload.
  for (const char* stale : {"index.htm", "gesichert/index.htm"}) {
    QFile f(bench.Remote(QString::fromLatin1(stale)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html></html>");
  }
  ASSERT_TRUE(bench.Publish()) << bench.interaction.texts().join(" | ").toStdString();
  EXPECT_FALSE(QFileInfo::exists(bench.Remote(QStringLiteral("index.htm"))));
  EXPECT_FALSE(QFileInfo::exists(bench.Remote(QStringLiteral("gesichert/index.htm"))));
  // The uploads in their order: the first start page is the site's, the second the protected
  // page's.
  QFile log(bench.log_);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  QList<int> start_pages;
  int stors = 0;
  for (const QByteArray& line : log.readAll().split('\n')) {
    if (!line.startsWith("STOR ")) continue;
    // The kit goes only with the first run: the uploads of the runs below start after it.
    if (line == "STOR .htkv-kit-version.txt") {
      stors = 0;
      continue;
    }
    if (line == "STOR .htkv-index.php") start_pages << stors;
    ++stors;
  }
  ASSERT_GE(start_pages.size(), 2);
  const QStringList pages{QStringLiteral("index.php"), QStringLiteral("gesichert/index.php")};
  QList<QByteArray> old;
  for (const QString& page : pages) {
    old << bench.RemoteFile(page);
    ASSERT_FALSE(old.last().isEmpty());
  }
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(pages[i].toStdString());
    testing::FtpTestServer::Options dying;
    dying.die_after_stor = start_pages[i];
    bench.RestartFtp(dying);
    bench.interaction.Clear();
    EXPECT_FALSE(bench.Publish());
    EXPECT_EQ(bench.RemoteFile(pages[i]), old[i]);
  }
}

// A backup that did not reach the server is due again at the next publication.
TEST(PublishSiteTest, FastTransferRetriesABackupThatFailed) {
  testing::FtpTestServer::Options dying;
  dying.die_at = QStringLiteral(".htkv-restore.zip");
  PublishBench bench(dying);
  bench.settings->WriteBool("Verbindung", "sTransfer", true);
  EXPECT_FALSE(bench.Publish());
  EXPECT_FALSE(QFileInfo::exists(bench.Remote(QStringLiteral("images/restore.zip"))));

  bench.RestartFtp();
  bench.interaction.Clear();
  ASSERT_TRUE(bench.Publish()) << bench.interaction.texts().join(" | ").toStdString();
  EXPECT_TRUE(QFileInfo::exists(bench.Remote(QStringLiteral("images/restore.zip"))));
  EXPECT_EQ(bench.settings->ReadInteger("Verbindung", "sTransferCount", 0), 1);
}

// An empty web space: the folders are made, and the kit goes along when the server has no
// version file of it or an older one, and not again while it is current.
TEST(PublishSiteTest, EmptyWebSpaceGetsItsFoldersAndTheKitOnce) {
  PublishBench bench;
  for (const QString& entry :
       QDir(bench.Remote(QString())).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QDir(bench.Remote(entry)).removeRecursively();
  }
  ASSERT_TRUE(bench.Publish()) << bench.interaction.texts().join(" | ").toStdString();
  for (const char* file :
       {"mobil/index.php", "gesichert/.htaccess", "css/var1.css", "images/home-1.jpg",
        "css/layout2.css", "kit-version.txt", "qv2mail.conf.php"}) {
    EXPECT_TRUE(QFileInfo::exists(bench.Remote(QString::fromLatin1(file)))) << file;
  }
  EXPECT_TRUE(bench.RemoteFile(QStringLiteral("qv2mail.conf.php"))
                  .contains("'12345' => 'info@autohaus-test.de'"));
  EXPECT_EQ(bench.StorCount(QStringLiteral(".htkv-layout2.css")), 1);
  ASSERT_TRUE(bench.Publish());
  EXPECT_EQ(bench.StorCount(QStringLiteral(".htkv-layout2.css")), 1);
  // The mail settings went up with the first run and have not changed since.
  EXPECT_EQ(bench.StorCount(QStringLiteral(".htkv-qv2mail.conf.php")), 1);
  // An older kit on the server is replaced.
  {
    QFile older(bench.Remote(QStringLiteral("kit-version.txt")));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("0\r\n");
  }
  ASSERT_TRUE(bench.Publish());
  EXPECT_EQ(bench.StorCount(QStringLiteral(".htkv-layout2.css")), 2);
  EXPECT_EQ(bench.RemoteFile(QStringLiteral("kit-version.txt")),
            ReadFile(generator::WebspaceKitDirectory() + QStringLiteral("kit-version.txt")));
}

// The site is up when the backup fails: that is "Fehler bei der Übertragung", and what was
// sent is no longer marked changed.
TEST(PublishSiteTest, FailedBackupAfterTheSiteIsAFehlerBeiDerUebertragung) {
  testing::FtpTestServer::Options dying;
  dying.die_at = QStringLiteral(".htkv-restore.zip");
  PublishBench bench(dying);
  EXPECT_FALSE(bench.Publish());
  ASSERT_EQ(bench.interaction.shown().size(), 1);
  EXPECT_TRUE(
      bench.interaction.shown()[0].text.startsWith(QStringLiteral("Fehler bei der Übertragung")));
  EXPECT_EQ(bench.tables->DirtyCount(), 0);
  EXPECT_FALSE(QFileInfo::exists(bench.tables->BranchDirectory() + QStringLiteral("backup.zip")));
}

// The connection window's "Abbrechen", from a script.
class ScriptedConnection : public ConnectionControl {
 public:
  std::function<bool()> cancel;
  bool CancelRequested() override { return cancel && cancel(); }
};

// "Abbrechen" while the backup travels: the run ends with the warning that the pages are up
// and the backup is not, the server has no restore.zip, nothing of the archive stays on the
// disk, and the backup goes with the next run. The tables were open again while it travelled.
TEST(PublishSiteTest, CancellingWhileTheBackupTravelsLeavesNoArchiveBehind) {
  PublishBench bench;
  ScriptedConnection connection;
  bool tables_open = false;
  connection.cancel = [&] {
    // The backup's bar has moved once by the transfer itself: after its status, the bar is
    // set to nought and then to what libcurl reports.
    const QStringList& calls = bench.progress.calls();
    const qsizetype status = calls.lastIndexOf(QStringLiteral("status Übertrage Datensicherung"));
    if (status < 0) return false;
    int positions = 0;
    for (qsizetype i = status + 1; i < calls.size(); ++i)
      if (calls[i].startsWith(QStringLiteral("pos "))) ++positions;
    if (positions < 2) return false;
    tables_open = bench.tables->open();
    return true;
  };
  bench.connection = &connection;
  EXPECT_FALSE(bench.Publish());
  EXPECT_EQ(bench.interaction.texts(),
            QStringList{QStringLiteral("Die Übertragung wurde abgebrochen. Die Seiten sind "
                                       "übertragen, die Datensicherung nicht.")});
  EXPECT_TRUE(tables_open);
  EXPECT_EQ(bench.StorCount(QStringLiteral(".htkv-restore.zip")), 1);
  EXPECT_FALSE(QFileInfo::exists(bench.Remote(QStringLiteral("images/restore.zip"))));
  EXPECT_TRUE(QDir(bench.tables->BranchDirectory())
                  .entryList({QStringLiteral("backup.zip*"), QStringLiteral("res.txt")})
                  .isEmpty());
  EXPECT_EQ(bench.settings->ReadInteger("Verbindung", "sTransferCount", 0), 0);

  bench.connection = nullptr;
  bench.interaction.Clear();
  ASSERT_TRUE(bench.Publish()) << bench.interaction.texts().join(" | ").toStdString();
  EXPECT_EQ(ValidateBackupArchive(bench.Remote(QStringLiteral("images/restore.zip"))),
            (QStringList{"home.adt", "lay.adt", "whome.adt"}));
  EXPECT_EQ(bench.settings->ReadInteger("Verbindung", "sTransferCount", 0), 1);
}

// A cache folder that cannot be made must not cost the backup: the tables are zipped the plain
// way into backup.zip, which is gone once the archive is on its way.
TEST(PublishSiteTest, ABackupWhoseCacheCannotServeGoesThePlainWay) {
  PublishBench bench;
  const QString cache =
      base::ProgramDirectory() + QStringLiteral("temp/sicherung-") + bench.branch.customer_number;
  ASSERT_TRUE(QDir().mkpath(base::ProgramDirectory() + QStringLiteral("temp")));
  {
    QFile blocker(cache);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(bench.Publish()) << bench.interaction.texts().join(" | ").toStdString();
  EXPECT_EQ(ValidateBackupArchive(bench.Remote(QStringLiteral("images/restore.zip"))),
            (QStringList{"home.adt", "lay.adt", "whome.adt"}));
  EXPECT_TRUE(QFileInfo(cache).isFile());
  EXPECT_TRUE(
      QDir(bench.tables->BranchDirectory()).entryList({QStringLiteral("backup.zip*")}).isEmpty());
}

TEST(PublishSiteTest, ServerLostAmongThePicturesKeepsDirtyFlagsUntilTheNextRun) {
  testing::FtpTestServer::Options dying;
  dying.die_at = QStringLiteral("home-2.jpg");
  PublishBench bench(dying);
  EXPECT_FALSE(bench.Publish());
  ASSERT_EQ(bench.interaction.shown().size(), 1);
  EXPECT_EQ(bench.interaction.shown()[0].kind, base::ScriptedInteraction::Kind::kError);
  EXPECT_TRUE(bench.interaction.shown()[0].text.startsWith(
      QStringLiteral("Die Übertragung war nicht vollständig")));
  EXPECT_FALSE(bench.interaction.shown()[0].text.contains(bench.ftp_password));
  EXPECT_EQ(bench.tables->DirtyCount(), 4);
  EXPECT_FALSE(QFileInfo::exists(base::SiteDirectory() + QStringLiteral("index.php")));
  EXPECT_EQ(bench.Statuses().last(), QStringLiteral("Übertragung beendet"));

  bench.RestartFtp();
  bench.interaction.Clear();
  ASSERT_TRUE(bench.Publish()) << bench.interaction.texts().join(" | ").toStdString();
  EXPECT_TRUE(QFileInfo::exists(bench.Remote(QStringLiteral("images/home-2.jpg"))));
  EXPECT_EQ(bench.tables->DirtyCount(), 0);
}

// A missing folder is created; one that cannot be (a file of that name in the way) stops.
TEST(PublishSiteTest, MobileDirectoryThatCannotBeMadeStopsWithItsMessage) {
  PublishBench bench;
  QDir(bench.Remote(QStringLiteral("mobil"))).removeRecursively();
  {
    QFile blocker(bench.Remote(QStringLiteral("mobil")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  // The kit on the server is current, so the run reaches the mobile site's folder.
  ASSERT_TRUE(QFile::copy(generator::WebspaceKitDirectory() + QStringLiteral("kit-version.txt"),
                          bench.Remote(QStringLiteral("kit-version.txt"))));
  EXPECT_FALSE(bench.Publish());
  EXPECT_EQ(bench.interaction.texts(),
            QStringList{QStringLiteral("Fehler 2 beim Verzeichniswechsel")});
  EXPECT_EQ(bench.tables->DirtyCount(), 4);
  EXPECT_FALSE(QFileInfo::exists(base::SiteDirectory() + QStringLiteral("index.php")));
}

// The bench's tables carry only the fields these tests need, not those of the site schema:
// their backup is not one this release could have made, so it is refused before a table is
// closed. (DemoRestoreTest restores the sample dealership's real tables.)
TEST(RestoreBackupTest, TablesNotOfTheSchemaAreRefusedAndTheLocalOnesStay) {
  PublishBench bench;
  ASSERT_TRUE(bench.Publish());
  bench.tables->Exec("home", "UPDATE home SET Titel='geändert', dirty=1 WHERE ID=1");
  const int closed_before = bench.tables->closed;
  bench.interaction.Clear();
  EXPECT_FALSE(bench.Restore());
  ASSERT_EQ(bench.interaction.texts().size(), 1);
  EXPECT_TRUE(bench.interaction.texts()[0].startsWith(
      QStringLiteral("Datensicherung beschädigt\n\nTabelle „")))
      << bench.interaction.texts()[0].toStdString();
  EXPECT_EQ(bench.tables->closed, closed_before);
  EXPECT_TRUE(bench.tables->open());
  EXPECT_EQ(bench.tables->Scalar("home", "SELECT Titel FROM home WHERE ID=1"), "geändert");
  EXPECT_FALSE(QFileInfo::exists(bench.tables->BranchDirectory() + QStringLiteral("backup.zip")));
}

TEST(RestoreBackupTest, DamagedArchiveLeavesTheLocalDataAsItWas) {
  PublishBench bench;
  ASSERT_TRUE(bench.Publish());
  bench.tables->Exec("home", "UPDATE home SET Titel='lokal' WHERE ID=1");
  QByteArray archive = bench.RemoteFile(QStringLiteral("images/restore.zip"));
  archive[archive.size() / 2] = char(archive[archive.size() / 2] ^ 0x55);
  {
    QFile f(bench.Remote(QStringLiteral("images/restore.zip")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(archive);
  }
  const int closed_before = bench.tables->closed;
  bench.interaction.Clear();
  EXPECT_FALSE(bench.Restore());
  ASSERT_EQ(bench.interaction.texts().size(), 1);
  EXPECT_TRUE(bench.interaction.texts()[0].startsWith(QStringLiteral("Datensicherung beschädigt")));
  EXPECT_EQ(bench.tables->closed, closed_before);  // checked before any table was closed
  EXPECT_TRUE(bench.tables->open());
  EXPECT_EQ(bench.tables->Scalar("home", "SELECT Titel FROM home WHERE ID=1"), "lokal");
}

TEST(RestoreBackupTest, VersionFileDecidesBeforeTheArchiveIsFetched) {
  const struct {
    QByteArray res;  // empty: no res.txt on the server
    const char* message;
  } cases[] = {
      {"3070\r\n",
       "Datensicherung wurde mit einer früheren Version von Karvista erzeugt. Bitte wenden Sie "
       "sich an den Kundendienst."},
      {"3100\r\n",
       "Datensicherung wurde mit einer neueren Version von Karvista erzeugt. Bitte führen Sie ein "
       "Update durch und starten Sie dann den Restore-Vorgang erneut."},
      {"", "Auf dem Server wurde keine gültige Datensicherung gefunden."},
      {"drei\r\n", "Auf dem Server wurde keine gültige Datensicherung gefunden."},
  };
  PublishBench bench;
  ASSERT_TRUE(bench.Publish());
  bench.tables->Exec("home", "UPDATE home SET Titel='lokal' WHERE ID=1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    QFile::remove(bench.Remote(QStringLiteral("images/res.txt")));
    if (!c.res.isEmpty()) {
      QFile f(bench.Remote(QStringLiteral("images/res.txt")));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.res);
    }
    bench.interaction.Clear();
    EXPECT_FALSE(bench.Restore());
    EXPECT_EQ(bench.interaction.texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(bench.tables->Scalar("home", "SELECT Titel FROM home WHERE ID=1"), "lokal");
  }
  EXPECT_EQ(bench.LogCount(QStringLiteral("RETR restore.zip")), 0);
}

TEST(RestoreBackupTest, ConfirmationAsksWithYesAndCancel) {
  base::ScriptedInteraction interaction;
  interaction.Queue(base::Button::kCancel);
  EXPECT_FALSE(SitePublisher::ConfirmRestore(interaction));
  interaction.Queue(base::Button::kYes);
  EXPECT_TRUE(SitePublisher::ConfirmRestore(interaction));
  ASSERT_EQ(interaction.shown().size(), 2);
  EXPECT_EQ(interaction.shown()[0].icon, base::Icon::kWarning);
  EXPECT_EQ(interaction.shown()[0].buttons,
            (QList<base::Button>{base::Button::kYes, base::Button::kCancel}));
  EXPECT_TRUE(interaction.shown()[0].text.startsWith(QStringLiteral(
      "Wollen Sie wirklich eine Datensicherung empfangen?\r\nIhre aktuellen Daten")));
}

}  // namespace
}  // namespace karvista::publish
