// Publishing and restoring the sample dealership through the real generator and data module,
// against the FTP server and the stand-in account service on loopback. Pages are compared by
// name and count, never by content.

#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>

#include "base/paths.h"
#include "e2e/publish/demo_publish_fixture.h"
#include "publish/backup_archive.h"
#include "sample/demo_site.h"
#include "store/connection.h"

namespace karvista::publish {
namespace {

using testing::DemoDealership;

// The site's pictures; the kit's travel under a temporary name that begins with a dot.
const QString kPictures = QStringLiteral(R"([^/.][^/]*\.(jpg|png|gif|webp))");
const QStringList kBackupFiles = {QStringLiteral("images/.htaccess"),
                                  QStringLiteral("images/res.txt"),
                                  QStringLiteral("images/restore.zip")};

QStringList Matching(const QStringList& names, const QString& pattern) {
  const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
  QStringList out;
  for (const QString& n : names) {
    if (re.match(n).hasMatch()) out << n;
  }
  return out;
}

TEST(DemoPublishTest, RemoteTreeOfTheSampleDealershipAndWhatTheNextRunsSend) {
  DemoDealership demo;
  ASSERT_GT(demo.DirtyCount(), 0);
  ASSERT_TRUE(demo.Publish()) << demo.interaction.texts().join(" | ").toStdString();
  EXPECT_EQ(demo.interaction.texts(), QStringList{QStringLiteral("Alle Seiten wurden übertragen")});
  EXPECT_EQ(demo.DirtyCount(), 0);
  EXPECT_FALSE(QFileInfo::exists(base::SiteDirectory() + QStringLiteral("index.php")));

  const QStringList remote = demo.RemoteTree();
  QStringList site = remote;
  for (const QString& f : kBackupFiles) EXPECT_EQ(site.removeAll(f), 1) << f.toStdString();
  // Everything the publishing run wrote, under its remote name, and nothing else.
  const QStringList expected = demo.GenerateExpected(demo.temp.File(QStringLiteral("erwartet")));
  EXPECT_EQ(site, expected);
  EXPECT_TRUE(Matching(remote, QStringLiteral(R"(.*\.htkv-.*)")).isEmpty());
  for (const char* name : {"index.php", "impressum.php", "datenschutz.php", "sitemap.php",
                           "10001.xml", "mobil/index.php", "gesichert/.htaccess",
                           "gesichert/.htpasswd", "mobil/gesichert/.htaccess",
                           "mobil/gesichert/.htpasswd", "css/var2.css", "images/logo.jpg"}) {
    EXPECT_TRUE(remote.contains(QString::fromLatin1(name))) << name;
  }
  // Each shown vehicle has its picture under its number and its mobile detail page.
  for (const char* group : {"neu", "geb", "jahr", "tz", "nz", "uf"}) {
    const QString g = QString::fromLatin1(group);
    const int shown =
        demo.Scalar(QStringLiteral("SELECT count(*) AS n FROM %1 WHERE NOT Geparkt").arg(g))
            .toInt();
    SCOPED_TRACE(group);
    EXPECT_GT(shown, 0);
    EXPECT_EQ(Matching(remote, QStringLiteral("images/%1-[0-9]+\\.jpg").arg(g)).size(), shown);
    EXPECT_EQ(Matching(remote, QStringLiteral("mobil/%1[0-9]+\\.php").arg(g)).size(), shown);
  }
  const int pictures = demo.StorCount(kPictures);
  EXPECT_EQ(pictures, Matching(expected, QStringLiteral(R"((gesichert/)?images/.*)")).size());

  // Nothing changed: what the server got last time does not go again, neither the pages
  // and style sheets nor a picture.
  ASSERT_TRUE(demo.Publish());
  // Desktop and mobile, each with its protected page when the sample has one.
  const qsizetype index_pages = Matching(remote, QStringLiteral(R"((.*/)?index\.php)")).size();
  EXPECT_GE(index_pages, 2);
  EXPECT_EQ(demo.StorCount(QStringLiteral(R"(\.htkv-index\.php)")), index_pages);
  EXPECT_EQ(demo.StorCount(QStringLiteral(R"(\.htkv-var2\.css)")), 1);
  EXPECT_EQ(demo.StorCount(kPictures), pictures);
  EXPECT_EQ(demo.RemoteTree(), remote);

  // SafeMode sends every page, picture and file, changed or not.
  demo.settings->WriteBool(QStringLiteral("Verbindung"), QStringLiteral("SafeMode"), true);
  ASSERT_TRUE(demo.Publish());
  EXPECT_EQ(demo.StorCount(kPictures), 2 * pictures);
  EXPECT_EQ(demo.StorCount(QStringLiteral("preisliste\\.pdf")), 2);
  EXPECT_EQ(demo.StorCount(QStringLiteral(R"(\.htkv-index\.php)")), 2 * index_pages);
}

// The account data name the site's address, and a publication stores it: when it brings
// another one, the pages of that same publication name it (sitemap, canonical links), and the
// next publication has nothing of the site to send again.
TEST(DemoPublishTest, AnAddressTheAccountBringsIsOnThePagesOfThatPublication) {
  DemoDealership demo;
  ASSERT_TRUE(demo.Publish()) << demo.interaction.texts().join(" | ").toStdString();
  const QString old_address = QStringLiteral("www.autohaus-sonnental.example");
  const QString new_address = QStringLiteral("www.neues-autohaus.example");
  QFile sitemap(demo.Remote(QStringLiteral("10001.xml")));
  ASSERT_TRUE(sitemap.open(QIODevice::ReadOnly));
  ASSERT_TRUE(sitemap.readAll().contains(old_address.toUtf8()));
  sitemap.close();

  demo.ServeSiteAddress(new_address);
  ASSERT_TRUE(demo.Publish()) << demo.interaction.texts().join(" | ").toStdString();
  for (const char* name : {"10001.xml", "index.php", "mobil/index.php"}) {
    QFile page(demo.Remote(QString::fromLatin1(name)));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << name;
    const QByteArray bytes = page.readAll();
    EXPECT_TRUE(bytes.contains(new_address.toUtf8())) << name;
    EXPECT_FALSE(bytes.contains(old_address.toUtf8())) << name;
  }
  const int sent = demo.StorCount(QStringLiteral(R"(\.htkv-index\.php)"));
  ASSERT_TRUE(demo.Publish());
  EXPECT_EQ(demo.StorCount(QStringLiteral(R"(\.htkv-index\.php)")), sent);
}

// A parked vehicle and a switched-off page have changed pictures but no files on the site:
// they send nothing and stop nothing, and the later vehicles keep their numbers.
// Every file below dir with its bytes.
QMap<QString, QByteArray> Contents(const QString& dir) {
  QMap<QString, QByteArray> out;
  QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile f(it.next());
    if (f.open(QIODevice::ReadOnly))
      out.insert(QDir(dir).relativeFilePath(f.fileName()), f.readAll());
  }
  return out;
}

// A run over the files of an earlier one ends with the folder as a run into an empty folder
// leaves it: the pages of a vehicle sold since and of a page switched off are gone, and every
// other file holds the same bytes. Files that two runs into empty folders also write
// differently (a salted password file, a date that moved on) are compared by name only.
TEST(DemoPublishTest, AGenerationOverAnEarlierOneEndsAsAFreshOne) {
  DemoDealership demo;
  const QString over = demo.temp.File(QStringLiteral("darueber"));
  demo.GenerateExpected(over);
  const QMap<QString, QByteArray> before = Contents(over);
  const QString pattern = QStringLiteral(R"(mobil/neu[0-9]+\.php)");
  const QStringList detail_before = Matching(before.keys(), pattern);
  ASSERT_GE(detail_before.size(), 2);
  ASSERT_TRUE(before.contains(QStringLiteral("garantie.php")) ||
              before.contains(QStringLiteral("gar.php")));

  store::Connection& c = demo.data->connection();
  c.Execute(QStringLiteral("DELETE FROM neu WHERE ID = (SELECT max(ID) FROM neu)"));
  c.Execute(QStringLiteral("UPDATE menu SET aktiv = 0 WHERE nr = 35"));  // commercial vehicles
  // Two runs into empty folders around the one over the earlier files: what they agree on
  // (a date in the sitemap may move on between them) the middle one must write alike.
  const QString fresh = demo.temp.File(QStringLiteral("frisch"));
  const QString fresh2 = demo.temp.File(QStringLiteral("frisch2"));
  demo.GenerateExpected(fresh);
  demo.GenerateExpected(over);
  demo.GenerateExpected(fresh2);

  const QMap<QString, QByteArray> after = Contents(over);
  const QMap<QString, QByteArray> expected = Contents(fresh);
  const QMap<QString, QByteArray> again = Contents(fresh2);
  QStringList extra;  // left over from the earlier run
  for (const QString& name : after.keys())
    if (!expected.contains(name)) extra << name;
  QStringList missing;
  for (const QString& name : expected.keys())
    if (!after.contains(name)) missing << name;
  EXPECT_EQ(extra.join(QLatin1Char(' ')).toStdString(), "");
  EXPECT_EQ(missing.join(QLatin1Char(' ')).toStdString(), "");
  EXPECT_EQ(Matching(after.keys(), pattern).size(), detail_before.size() - 1);
  EXPECT_TRUE(Matching(after.keys(), QStringLiteral(R"((mobil/)?nz.*)")).isEmpty());
  EXPECT_FALSE(Matching(before.keys(), QStringLiteral(R"((mobil/)?nz.*)")).isEmpty());
  int compared = 0;
  for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
    if (again.value(it.key()) != it.value()) continue;
    ++compared;
    EXPECT_TRUE(after.value(it.key()) == it.value()) << it.key().toStdString();
  }
  EXPECT_GT(compared, expected.size() * 9 / 10);
}

TEST(DemoPublishTest, ParkedVehiclesAndSwitchedOffPagesSendNoPictures) {
  DemoDealership demo;
  store::Connection& c = demo.data->connection();
  const QString second =
      demo.Scalar(QStringLiteral("SELECT ID FROM neu ORDER BY ID LIMIT 1 OFFSET 1"));
  ASSERT_FALSE(second.isEmpty());
  c.Execute(QStringLiteral("UPDATE neu SET Geparkt = 1 WHERE ID = :id"),
            {{QStringLiteral("id"), second}});
  c.Execute(QStringLiteral("UPDATE menu SET aktiv = 0 WHERE nr = 35"));  // commercial vehicles
  // The page background of the layout (the fourth background picture of lay.adt).
  c.Execute(QStringLiteral("UPDATE lay SET BildBGG = Bild, \"Bild-PfadBGG\" = 'hinten.jpg'"));
  ASSERT_GT(demo.Scalar(QStringLiteral("SELECT count(*) AS n FROM wnz WHERE dirty")).toInt(), 0);

  ASSERT_TRUE(demo.Publish()) << demo.interaction.texts().join(" | ").toStdString();
  const QStringList remote = demo.RemoteTree();
  EXPECT_TRUE(remote.contains(QStringLiteral("images/neu-1.jpg")));
  EXPECT_FALSE(remote.contains(QStringLiteral("images/neu-2.jpg")));
  EXPECT_FALSE(remote.contains(QStringLiteral("images/neu-2-1.jpg")));
  EXPECT_TRUE(remote.contains(QStringLiteral("images/neu-3.jpg")));
  EXPECT_TRUE(Matching(remote, QStringLiteral(R"(images/nz-.*)")).isEmpty());
  EXPECT_FALSE(remote.contains(QStringLiteral("nz.php")));
  EXPECT_TRUE(remote.contains(QStringLiteral("images/bgg.jpg")));
  QStringList site = remote;
  for (const QString& f : kBackupFiles) site.removeAll(f);
  EXPECT_EQ(site, demo.GenerateExpected(demo.temp.File(QStringLiteral("erwartet"))));

  // The backup was deflated while the pictures travelled, from copies of the changed tables
  // changed as the end of the run changes them, the kept marks of the parked vehicle and of
  // the switched-off page included: every such entry was taken over, as the tables came out
  // with the same bytes, and the server's backup holds the tables as they are.
  const QString branch = demo.data->BranchDirectory();
  const QString cache = base::WithTrailingSeparator(demo.data->program_directory()) +
                        QStringLiteral("temp/sicherung-") +
                        QFileInfo(QDir::cleanPath(branch)).fileName();
  for (const char* table : {"neu.adt", "wneu.adt", "wnz.adt", "lay.adt"}) {
    zip_t* z =
        zip_open(QFile::encodeName(cache + QLatin1Char('/') + QString::fromLatin1(table) + ".zip")
                     .constData(),
                 ZIP_RDONLY, nullptr);
    ASSERT_NE(z, nullptr) << table;
    int length = 0;
    const char* comment = zip_get_archive_comment(z, &length, ZIP_FL_ENC_RAW);
    EXPECT_TRUE(comment && QByteArray(comment, length).contains("\ninhalt:")) << table;
    zip_discard(z);
  }
  const QString out = demo.temp.File(QStringLiteral("sicherung"));
  for (const QString& name :
       ExtractBackupArchive(demo.Remote(QStringLiteral("images/restore.zip")), out)) {
    QFile local(QDir(branch).filePath(name)), backup(QDir(out).filePath(name));
    ASSERT_TRUE(local.open(QIODevice::ReadOnly) && backup.open(QIODevice::ReadOnly));
    EXPECT_TRUE(local.readAll() == backup.readAll()) << name.toStdString();
  }
}

// What did not go up because the site did not show it goes up once the site shows it: the
// changed pictures of a switched-off page and of a parked vehicle keep their dirty flags.
TEST(DemoPublishTest, PicturesOfASwitchedOffPageGoUpWhenItIsSwitchedOnAgain) {
  DemoDealership demo;
  store::Connection& c = demo.data->connection();
  const QString second =
      demo.Scalar(QStringLiteral("SELECT ID FROM neu ORDER BY ID LIMIT 1 OFFSET 1"));
  ASSERT_FALSE(second.isEmpty());
  ASSERT_GT(demo.Scalar(QStringLiteral("SELECT count(*) AS n FROM wneu WHERE MID = %1").arg(second))
                .toInt(),
            0);
  c.Execute(QStringLiteral("UPDATE neu SET Geparkt = 1 WHERE ID = :id"),
            {{QStringLiteral("id"), second}});
  c.Execute(QStringLiteral("UPDATE menu SET aktiv = 0 WHERE nr = 35"));  // commercial vehicles
  ASSERT_TRUE(demo.Publish()) << demo.interaction.texts().join(" | ").toStdString();
  ASSERT_TRUE(Matching(demo.RemoteTree(), QStringLiteral(R"(images/nz-.*)")).isEmpty());

  // The page goes on again in the menu, and the vehicle is taken off the car park, which
  // posts its record (and so marks it, not its pictures' rows, dirty).
  c.Execute(QStringLiteral("UPDATE menu SET aktiv = 1 WHERE nr = 35"));
  c.Execute(QStringLiteral("UPDATE neu SET Geparkt = 0, dirty = 1 WHERE ID = :id"),
            {{QStringLiteral("id"), second}});
  ASSERT_TRUE(demo.Publish()) << demo.interaction.texts().join(" | ").toStdString();
  const QStringList remote = demo.RemoteTree();
  const int shown =
      demo.Scalar(QStringLiteral("SELECT count(*) AS n FROM nz WHERE NOT Geparkt")).toInt();
  EXPECT_EQ(Matching(remote, QStringLiteral(R"(images/nz-[0-9]+\.jpg)")).size(), shown);
  EXPECT_TRUE(remote.contains(QStringLiteral("images/neu-2.jpg")));
  EXPECT_TRUE(remote.contains(QStringLiteral("images/neu-2-1.jpg")));
  EXPECT_EQ(demo.DirtyCount(), 0);
}

// The protected page's pictures and files lie behind its password on the server: in the
// open images/ and data/ anyone could fetch them without it.
TEST(DemoPublishTest, ProtectedPagePicturesAndFilesStayBehindThePassword) {
  DemoDealership demo;
  store::SiteDataModule& d = *demo.data;
  store::RecordSet& open_page = d.Table(QStringLiteral("TableTop1"));
  open_page.First();
  const QByteArray jpeg = open_page.Value(QStringLiteral("Bild")).toByteArray();
  ASSERT_FALSE(jpeg.isEmpty());
  const auto picture = [&](store::RecordSet& s, const QString& file) {
    s.SetBytes(QStringLiteral("Bild"), jpeg);
    s.SetValue(QStringLiteral("Bild-Pfad"), QStringLiteral("C:\\Bilder\\") + file);
    s.SetValue(QStringLiteral("Breite"), open_page.Value(QStringLiteral("Breite")));
    s.SetValue(QStringLiteral("Hoehe"), open_page.Value(QStringLiteral("Hoehe")));
  };
  store::RecordSet& page = d.Table(QStringLiteral("TableTopsec1"));
  ASSERT_TRUE(page.Append());
  page.SetValue(QStringLiteral("Titel"), QStringLiteral("Händlerpreise"));
  picture(page, QStringLiteral("haendler.jpg"));
  ASSERT_TRUE(page.Post());
  store::RecordSet& more = d.Table(QStringLiteral("TablewBTopsec1"));
  ASSERT_TRUE(more.Append());
  picture(more, QStringLiteral("haendler-2.jpg"));
  ASSERT_TRUE(more.Post());
  store::RecordSet& files = d.Table(QStringLiteral("TablewDTopsec1"));
  ASSERT_TRUE(files.Append());
  files.SetBytes(QStringLiteral("Datei"), QByteArray("%PDF-1.4 Haendlerpreise"));
  files.SetValue(QStringLiteral("Datei-Pfad"), QStringLiteral("C:\\Dokumente\\haendler.pdf"));
  files.SetValue(QStringLiteral("Text"), QStringLiteral("Händlerpreisliste"));
  ASSERT_TRUE(files.Post());
  d.connection().Execute(QStringLiteral("UPDATE menu SET aktiv = 1 WHERE nr = 22"));

  // The new item follows the records the sample page already has.
  const QString stem =
      QStringLiteral("topsec1-") + demo.Scalar(QStringLiteral("SELECT count(*) AS n FROM tops1"));

  ASSERT_TRUE(demo.Publish()) << demo.interaction.texts().join(" | ").toStdString();
  const QStringList remote = demo.RemoteTree();
  for (const QString& name :
       {QStringLiteral("gesichert/index.php"), "gesichert/images/" + stem + ".jpg",
        "gesichert/images/" + stem + "-1.jpg", QStringLiteral("gesichert/data/haendler.pdf")}) {
    EXPECT_TRUE(remote.contains(name)) << name.toStdString();
  }
  EXPECT_TRUE(Matching(remote, QStringLiteral(R"(images/topsec.*)")).isEmpty());
  EXPECT_FALSE(remote.contains(QStringLiteral("data/haendler.pdf")));
  QStringList site = remote;
  for (const QString& f : kBackupFiles) site.removeAll(f);
  EXPECT_EQ(site, demo.GenerateExpected(demo.temp.File(QStringLiteral("erwartet"))));

  // Both pages refer to the files in the protected folder.
  const auto read = [&](const QString& path) {
    QFile f(demo.Remote(path));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  };
  const QString desktop = read(QStringLiteral("gesichert/index.php"));
  EXPECT_TRUE(desktop.contains("\"images/" + stem + ".jpg\""));
  EXPECT_TRUE(desktop.contains("\"images/" + stem + "-1.jpg\""));
  EXPECT_TRUE(desktop.contains(QStringLiteral("href=\"data/haendler.pdf\"")));
  EXPECT_FALSE(desktop.contains(QStringLiteral("../images/topsec")));
  EXPECT_TRUE(desktop.contains(QStringLiteral("../css/")));
  const QString mobile = read(QStringLiteral("mobil/gesichert/index.php"));
  EXPECT_TRUE(mobile.contains("../../gesichert/images/" + stem + ".jpg"));
  EXPECT_TRUE(mobile.contains("../../gesichert/images/" + stem + "-1.jpg"));
  EXPECT_TRUE(mobile.contains(QStringLiteral("../../gesichert/data/haendler.pdf")));
}

TEST(DemoPublishTest, FastTransferStoresTheBackupOnTheFirstAndEveryThirdRun) {
  DemoDealership demo;
  demo.settings->WriteBool(QStringLiteral("Verbindung"), QStringLiteral("sTransfer"), true);
  QList<int> backups;
  for (int run = 0; run < 7; ++run) {
    // The fourth run's backup is due and a vehicle changed; the seventh's is due, but the
    // server holds the same tables already.
    if (run == 3)
      demo.data->connection().Execute(QStringLiteral("UPDATE neu SET Bezeichnung = 'Neu'"));
    ASSERT_TRUE(demo.Publish()) << demo.interaction.texts().join(" | ").toStdString();
    backups << demo.StorCount(QStringLiteral(R"(\.htkv-restore\.zip)"));
  }
  EXPECT_EQ(backups, (QList<int>{1, 1, 1, 2, 2, 2, 2}));
}

TEST(DemoPublishTest, ServerStoppedAmongThePicturesKeepsTheDirtyFlagsForTheNextRun) {
  testing::FtpTestServer::Options dying;
  dying.die_at = QStringLiteral("neu-2.jpg");
  DemoDealership demo(dying);
  const int dirty = demo.DirtyCount();
  EXPECT_FALSE(demo.Publish());
  ASSERT_EQ(demo.interaction.shown().size(), 1);
  EXPECT_EQ(demo.interaction.shown()[0].kind, base::ScriptedInteraction::Kind::kError);
  EXPECT_TRUE(demo.interaction.shown()[0].text.startsWith(
      QStringLiteral("Die Übertragung war nicht vollständig")));
  EXPECT_FALSE(demo.interaction.shown()[0].text.contains(demo.ftp_password));
  EXPECT_EQ(demo.DirtyCount(), dirty);
  EXPECT_FALSE(QFileInfo::exists(demo.Remote(QStringLiteral("images/neu-2.jpg"))));
  EXPECT_FALSE(QFileInfo::exists(demo.Remote(QStringLiteral("images/restore.zip"))));
  EXPECT_FALSE(QFileInfo::exists(base::SiteDirectory() + QStringLiteral("index.php")));
  EXPECT_EQ(demo.Statuses().last(), QStringLiteral("Übertragung beendet"));

  demo.RestartFtp();
  demo.interaction.Clear();
  ASSERT_TRUE(demo.Publish()) << demo.interaction.texts().join(" | ").toStdString();
  EXPECT_TRUE(QFileInfo::exists(demo.Remote(QStringLiteral("images/neu-2.jpg"))));
  EXPECT_TRUE(QFileInfo::exists(demo.Remote(QStringLiteral("images/restore.zip"))));
  EXPECT_EQ(demo.DirtyCount(), 0);
}

class DemoRestoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(demo.Publish()) << demo.interaction.texts().join(" | ").toStdString();
    first_car = demo.Scalar(QStringLiteral("SELECT ID FROM neu ORDER BY ID"));
    title = Title();
    cars = Cars();
    // Local work after the publication: a changed and a deleted vehicle.
    demo.data->connection().Execute(
        QStringLiteral("UPDATE neu SET Bezeichnung = 'lokal geändert', dirty = 1 WHERE ID = :id"),
        {{QStringLiteral("id"), first_car}});
    demo.data->connection().Execute(QStringLiteral("DELETE FROM neu WHERE ID <> :id"),
                                    {{QStringLiteral("id"), first_car}});
    demo.interaction.Clear();
  }
  QString Title() {
    return demo.Scalar(QStringLiteral("SELECT Bezeichnung FROM neu WHERE ID = %1").arg(first_car));
  }
  QString Cars() { return demo.Scalar(QStringLiteral("SELECT count(*) AS n FROM neu")); }
  void WriteRemote(const QString& path, const QByteArray& bytes) {
    QFile f(demo.Remote(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }

  DemoDealership demo;
  QString first_car, title, cars;
};

TEST_F(DemoRestoreTest, RestoreRightAfterPublishingGivesBackThePublishedTablesWithCleanFlags) {
  ASSERT_TRUE(demo.Restore()) << demo.interaction.texts().join(" | ").toStdString();
  EXPECT_EQ(demo.interaction.texts(),
            QStringList{QStringLiteral("Datensicherung wurde eingespielt.")});
  EXPECT_EQ(Title(), title);
  EXPECT_EQ(Cars(), cars);
  EXPECT_EQ(demo.DirtyCount(), 0);
  // The data module works on the restored tables at once.
  store::RecordSet& neu = demo.data->Table(QStringLiteral("TableNeu"));
  EXPECT_TRUE(neu.IsOpen());
  EXPECT_EQ(QString::number(neu.RecordCount()), cars);
  EXPECT_FALSE(QFileInfo::exists(demo.data->BranchDirectory() + QStringLiteral("backup.zip")));
  EXPECT_EQ(demo.Statuses().last(), QStringLiteral("Übertragung beendet"));
}

TEST_F(DemoRestoreTest, DamagedArchiveLeavesTheLocalDataAsItWas) {
  QFile zip(demo.Remote(QStringLiteral("images/restore.zip")));
  ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
  QByteArray archive = zip.readAll();
  zip.close();
  for (qsizetype i = archive.size() / 3; i < archive.size() / 3 + 64; ++i) archive[i] = 'x';
  WriteRemote(QStringLiteral("images/restore.zip"), archive);
  EXPECT_FALSE(demo.Restore());
  ASSERT_EQ(demo.interaction.texts().size(), 1);
  EXPECT_TRUE(
      demo.interaction.texts().first().startsWith(QStringLiteral("Datensicherung beschädigt")))
      << demo.interaction.texts().first().toStdString();
  EXPECT_EQ(Title(), QStringLiteral("lokal geändert"));
  EXPECT_EQ(Cars(), QStringLiteral("1"));
  EXPECT_TRUE(demo.data->Table(QStringLiteral("TableNeu")).IsOpen());
}

TEST_F(DemoRestoreTest, BackupOfAnotherVersionIsRefusedBeforeTheArchiveIsFetched) {
  const struct {
    const char* res;
    const char* message;
  } cases[] = {
      {"3070\r\n",
       "Datensicherung wurde mit einer früheren Version von Karvista erzeugt. Bitte wenden Sie "
       "sich an den Kundendienst."},
      {"3100\r\n",
       "Datensicherung wurde mit einer neueren Version von Karvista erzeugt. Bitte führen Sie ein "
       "Update durch und starten Sie dann den Restore-Vorgang erneut."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.res);
    WriteRemote(QStringLiteral("images/res.txt"), c.res);
    demo.interaction.Clear();
    EXPECT_FALSE(demo.Restore());
    EXPECT_EQ(demo.interaction.texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(Title(), QStringLiteral("lokal geändert"));
    EXPECT_EQ(Cars(), QStringLiteral("1"));
  }
  EXPECT_EQ(demo.LogCount(QStringLiteral("RETR restore.zip")), 0);
}

// A version file that is not one line is neither fetched whole nor read whole.
TEST_F(DemoRestoreTest, AnOversizedVersionFileIsRefusedUnread) {
  WriteRemote(QStringLiteral("images/res.txt"), "3080" + QByteArray(4 << 20, '\n'));
  EXPECT_FALSE(demo.Restore());
  EXPECT_EQ(demo.interaction.texts(),
            QStringList{QStringLiteral("Auf dem Server wurde keine gültige Datensicherung "
                                       "gefunden.")});
  EXPECT_EQ(demo.LogCount(QStringLiteral("RETR res.txt")), 0);
  EXPECT_EQ(demo.LogCount(QStringLiteral("RETR restore.zip")), 0);
  EXPECT_EQ(Cars(), QStringLiteral("1"));
}

TEST(DemoPublishTest, ExplicitTlsWithACertificateOfTheTest) {
  testing::TempDir certs;
  const QString cert = certs.File(QStringLiteral("server.pem"));
  const QString key = certs.File(QStringLiteral("server.key"));
  ASSERT_TRUE(testing::MakeTestCertificate(cert, key));
  testing::FtpTestServer::Options tls;
  tls.cert = cert;
  tls.key = key;
  tls.tls_required = true;  // a plain log-in would be refused
  DemoDealership demo(tls);
  demo.settings->WriteInteger(QStringLiteral("Optionen"), QStringLiteral("FTPS"), 1);
  demo.settings->WriteString(QStringLiteral("Optionen"), QStringLiteral("FTPSZertifikat"), cert);
  ASSERT_TRUE(demo.Publish()) << demo.interaction.texts().join(" | ").toStdString();
  QFile log(demo.log);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = log.readAll().split('\n');
  // The log-in went over TLS: AUTH was the first command of the first connection, and the
  // second sessions of the server files and of the pictures switched to TLS too (the server
  // refuses a plain log-in).
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines[1].left(5), "AUTH ") << lines.mid(0, 6).join(" | ").constData();
  EXPECT_EQ(demo.LogCount(QStringLiteral("CONNECT")), 3);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const QByteArray& line) { return line.startsWith("AUTH "); }),
            3);
  EXPECT_EQ(demo.LogCount(QStringLiteral("PASS ***")), 3);
  EXPECT_TRUE(QFileInfo::exists(demo.Remote(QStringLiteral("mobil/index.php"))));
  EXPECT_TRUE(QFileInfo::exists(demo.Remote(QStringLiteral("images/restore.zip"))));
  EXPECT_EQ(demo.DirtyCount(), 0);
}

}  // namespace
}  // namespace karvista::publish
