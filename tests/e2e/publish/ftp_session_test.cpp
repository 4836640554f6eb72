#include "publish/ftp_session.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "base/error.h"
#include "base/ini_file.h"
#include "e2e/publish/test_servers.h"
#include "publish/account.h"
#include "publish/backup_archive.h"
#include "publish/second_session.h"
#include "publish/site_publisher.h"
#include "support/temp_dir.h"

namespace karvista::publish {
namespace {

using testing::FtpTestServer;
using testing::TempDir;

FtpConfig ConfigFor(const FtpTestServer& server) {
  FtpConfig config;
  config.host = server.host();
  config.user = server.options().user;
  config.password = server.options().password;
  config.ftps = FtpsMode::kOff;
  return config;
}

int CountLines(const QString& log, const QString& start) {
  QFile f(log);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  int n = 0;
  for (const QByteArray& line : f.readAll().split('\n')) {
    if (QString::fromUtf8(line).startsWith(start)) ++n;
  }
  return n;
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FtpSessionTest : public ::testing::Test {
 protected:
  TempDir temp_;
};

TEST_F(FtpSessionTest, RunsEveryCommandOverOneControlConnection) {
  const QString root = temp_.File(QStringLiteral("root"));
  QDir().mkpath(root + QStringLiteral("/www/images"));
  const QString log = temp_.File(QStringLiteral("ftp.log"));
  FtpTestServer server({.root = root, .log = log});
  const QByteArray picture("\x00\x01\r\n\x02\xff", 6);
  temp_.Write(QStringLiteral("bild.jpg"), picture);
  temp_.Write(QStringLiteral("index.php"), "<?php echo 1; ?>\n");

  int sessions = 0;
  for (bool passive : {true, false}) {
    SCOPED_TRACE(passive ? "passive" : "active");
    FtpSession session;
    FtpConfig config = ConfigFor(server);
    config.passive = passive;
    config.start_directory = QStringLiteral("www");
    session.Connect(config);
    ++sessions;
    ASSERT_TRUE(session.logged_in());
    EXPECT_FALSE(session.tls_active());

    session.SetAscii(false);
    session.ChangeDirectory(QStringLiteral("images"));
    EXPECT_EQ(session.CurrentDirectory(), QStringLiteral("images"));
    session.Put(temp_.File(QStringLiteral("bild.jpg")), QStringLiteral("home-1.jpg"));
    EXPECT_EQ(session.Size(QStringLiteral("home-1.jpg")), picture.size());
    session.Get(QStringLiteral("home-1.jpg"), temp_.File(QStringLiteral("zurueck.jpg")));
    EXPECT_EQ(temp_.Read(QStringLiteral("zurueck.jpg")), picture);
    EXPECT_EQ(session.Size(QStringLiteral("fehlt.jpg")), -1);
    EXPECT_THROW(session.Get(QStringLiteral("fehlt.jpg"), temp_.File(QStringLiteral("f.jpg"))),
                 Error);
    EXPECT_FALSE(QFileInfo::exists(temp_.File(QStringLiteral("f.jpg"))));

    session.ChangeDirectory(QStringLiteral(".."));
    session.SetAscii(true);
    session.PutReplacing(temp_.File(QStringLiteral("index.php")), QStringLiteral("index.php"));
    session.PutReplacing(temp_.File(QStringLiteral("index.php")), QStringLiteral("index.php"));
    EXPECT_EQ(ReadAll(root + QStringLiteral("/www/index.php")), "<?php echo 1; ?>\n");
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/www/") +
                                   FtpSession::TemporaryName(QStringLiteral("index.php"))));
    session.Rename(QStringLiteral("index.php"), QStringLiteral("alt.php"));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/www/alt.php")));
    EXPECT_TRUE(session.Delete(QStringLiteral("alt.php")));
    EXPECT_FALSE(session.Delete(QStringLiteral("alt.php")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/www/alt.php")));

    EXPECT_THROW(session.ChangeDirectory(QStringLiteral("fehlt")), Error);
    EXPECT_EQ(session.CurrentDirectory(), QString());
    session.Quit();
    EXPECT_FALSE(session.logged_in());
  }
  server.Stop();
  EXPECT_EQ(CountLines(log, QStringLiteral("CONNECT")), sessions) << ReadAll(log).constData();
  EXPECT_EQ(CountLines(log, QStringLiteral("QUIT")), sessions);
  EXPECT_EQ(CountLines(log, QStringLiteral("PORT")) + CountLines(log, QStringLiteral("EPRT")) > 0,
            true);
}

// The backup archive sent straight from its stream, under the temporary name and then
// renamed over restore.zip, with the stream's size as the transfer's total. A read that fails
// half-way ends in the German message and leaves the server the archive it had, and the
// session goes on with the next file.
TEST_F(FtpSessionTest, SendsAStreamAndAFailedReadLeavesTheOldFile) {
  const QString root = temp_.File(QStringLiteral("root"));
  QDir().mkpath(root + QStringLiteral("/www/images"));
  FtpTestServer server({.root = root});
  // Text and noise, so that the compressed table takes many reads.
  QByteArray big;
  quint32 noise = 12345;
  for (int i = 0; big.size() < (3 << 20); ++i) {
    if (i % 3 == 2) {
      for (int k = 0; k < 64; ++k) big.append(char((noise = noise * 1103515245u + 12345u) >> 24));
    } else {
      big.append("Fahrzeug " + QByteArray::number(i % 977) + ';');
    }
  }
  temp_.Write(QStringLiteral("branch/home.adt"), "Startseite");
  temp_.Write(QStringLiteral("branch/gross.adt"), big);
  const QString branch = temp_.File(QStringLiteral("branch/"));
  const QString cache = temp_.File(QStringLiteral("cache"));
  const QString spill = temp_.File(QStringLiteral("backup.zip"));
  const QString remote = root + QStringLiteral("/www/images/");

  FtpSession session;
  FtpConfig config = ConfigFor(server);
  config.start_directory = QStringLiteral("www");
  session.Connect(config);
  session.SetAscii(false);
  session.ChangeDirectory(QStringLiteral("images"));
  qint64 total_seen = 0;
  session.SetProgress([&](qint64, qint64 total) { total_seen = total; });
  auto send = [&](BackupArchiveStream& stream) {
    UploadSource source;
    source.size = stream.size();
    source.read = [&](char* buffer, qint64 max) { return stream.Read(buffer, max); };
    source.failure = [&] { return stream.error(); };
    session.PutReplacing(source, QStringLiteral("restore.zip"));
  };
  {
    BackupArchiveStream stream(branch, cache, spill);
    ASSERT_TRUE(stream.from_cache());
    send(stream);
    EXPECT_EQ(total_seen, stream.size());
  }
  ZipTableSet(branch, temp_.File(QStringLiteral("lokal.zip")), cache);
  const QByteArray sent = ReadAll(remote + QStringLiteral("restore.zip"));
  EXPECT_TRUE(sent == temp_.Read(QStringLiteral("lokal.zip")));
  EXPECT_FALSE(
      QFileInfo::exists(remote + FtpSession::TemporaryName(QStringLiteral("restore.zip"))));

  temp_.Write(QStringLiteral("branch/gross.adt"), big + "mehr");
  {
    BackupArchiveStream stream(branch, cache, spill);
    const QString entry = cache + QStringLiteral("/gross.adt.zip");
    ASSERT_TRUE(QFile::resize(entry, QFileInfo(entry).size() / 2));
    try {
      send(stream);
      FAIL() << "sent in full";
    } catch (const TransferCancelled&) {
      FAIL() << "cancelled";
    } catch (const Error& e) {
      EXPECT_TRUE(e.message().contains(
          QStringLiteral("Die zu sendende Datei konnte nicht gelesen werden.")))
          << e.what();
      EXPECT_TRUE(e.message().contains(QStringLiteral("gross.adt.zip"))) << e.what();
    }
  }
  EXPECT_TRUE(ReadAll(remote + QStringLiteral("restore.zip")) == sent);
  EXPECT_FALSE(QFileInfo::exists(spill));

  temp_.Write(QStringLiteral("res.txt"), "3090\r\n");
  session.PutReplacing(temp_.File(QStringLiteral("res.txt")), QStringLiteral("res.txt"));
  EXPECT_EQ(ReadAll(remote + QStringLiteral("res.txt")), "3090\r\n");
}

// The publisher's loop over a second session: each file goes once, by whichever session is
// free; a server that refuses the second log-in leaves every file to the first session.
TEST_F(FtpSessionTest, SecondSessionSendsBesideTheFirstOrLeavesEverythingToIt) {
  for (int limit : {0, 1}) {
    SCOPED_TRACE(limit);
    TempDir temp;
    const QString root = temp.File(QStringLiteral("root"));
    QDir().mkpath(root + QStringLiteral("/www/images"));
    QDir().mkpath(root + QStringLiteral("/www/gesichert/images"));
    const QString log = temp.File(QStringLiteral("ftp.log"));
    FtpTestServer server({.root = root, .log = log, .max_connections_per_ip = limit});
    std::vector<UploadFile> files;
    for (int i = 1; i <= 60; ++i) {
      const QString name = QStringLiteral("geb%1.jpg").arg(i);
      temp.Write(name, QByteArray(1000 + i * 97, char(i)));
      files.push_back({i % 3 ? QStringList{QStringLiteral("images")}
                             : QStringList{QStringLiteral("gesichert"), QStringLiteral("images")},
                       temp.File(name), name, i % 4 == 0});
    }
    FtpConfig config = ConfigFor(server);
    config.start_directory = QStringLiteral("www");
    FtpSession first;
    first.Connect(config);
    std::vector<int> sent;
    {
      SecondSession second(config, files);
      SendShared(
          &second, int(files.size()),
          [&](int k) {
            first.GoTo(files[size_t(k)].remote);
            if (files[size_t(k)].replacing)
              first.PutReplacing(files[size_t(k)].local, files[size_t(k)].name);
            else
              first.Put(files[size_t(k)].local, files[size_t(k)].name);
          },
          [&](int k) { sent.push_back(k); }, [] {});
      EXPECT_EQ(second.logged_in(), limit == 0);
    }
    first.Quit();
    server.Stop();
    std::sort(sent.begin(), sent.end());
    ASSERT_EQ(sent.size(), files.size());
    for (size_t k = 0; k < files.size(); ++k) {
      EXPECT_EQ(sent[k], int(k));
      const QString remote = root + QStringLiteral("/www/") +
                             files[k].remote.join(QLatin1Char('/')) + QLatin1Char('/') +
                             files[k].name;
      EXPECT_EQ(ReadAll(remote), ReadAll(files[k].local)) << remote.toStdString();
    }
    EXPECT_EQ(CountLines(log, QStringLiteral("STOR ")), int(files.size()));
    // Every fourth under a temporary name, renamed over the old one by whichever session.
    EXPECT_EQ(CountLines(log, QStringLiteral("RNTO ")), 15);
    EXPECT_EQ(CountLines(log, QStringLiteral("PASS")), limit == 0 ? 2 : 1);
    EXPECT_EQ(CountLines(log, QStringLiteral("MKD")), 0);  // the folders were there
  }
}

TEST_F(FtpSessionTest, AbortLeavesWithoutQuit) {
  const QString log = temp_.File(QStringLiteral("ftp.log"));
  FtpTestServer server({.root = temp_.File(QStringLiteral("root")), .log = log});
  FtpSession session;
  session.Connect(ConfigFor(server));
  session.Abort();
  server.Stop();
  EXPECT_EQ(CountLines(log, QStringLiteral("QUIT")), 0);
  EXPECT_EQ(CountLines(log, QStringLiteral("PASS")), 1);
}

TEST_F(FtpSessionTest, RefusedLogInNamesTheUserButNeverThePassword) {
  FtpTestServer server({.root = temp_.File(QStringLiteral("root"))});
  FtpConfig config = ConfigFor(server);
  config.password = QStringLiteral("falsches-Kennwort-77");
  FtpSession session;
  try {
    session.Connect(config);
    FAIL() << "log-in accepted";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("web"))) << e.what();
    EXPECT_FALSE(e.message().contains(config.password)) << e.what();
  }
  EXPECT_FALSE(session.logged_in());
}

TEST_F(FtpSessionTest, MissingStartDirectoryIsNamed) {
  FtpTestServer server({.root = temp_.File(QStringLiteral("root"))});
  FtpConfig config = ConfigFor(server);
  config.start_directory = QStringLiteral("htdocs");
  FtpSession session;
  try {
    session.Connect(config);
    FAIL();
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("htdocs"))) << e.what();
  }
}

// With "Proxy" set the session logs in at "PIP1" as "FTPUser@FTPServer"; the test server
// stands in for the proxy and knows that combined user.
TEST_F(FtpSessionTest, LogsInThroughTheProxyRule) {
  FtpTestServer proxy({.root = temp_.File(QStringLiteral("root")),
                       .user = QStringLiteral("web7@ftp.autohaus.test")});
  base::IniFile settings(temp_.File(QStringLiteral("Qel.dat")));
  settings.WriteBool(QStringLiteral("Optionen"), QStringLiteral("Proxy"), true);
  settings.WriteString(QStringLiteral("Optionen"), QStringLiteral("PIP1"), proxy.host());
  settings.WriteInteger(QStringLiteral("Optionen"), QStringLiteral("FTPS"), 0);
  UploadAccount account;
  account.ftp_server = QStringLiteral("ftp.autohaus.test");
  account.ftp_user = QStringLiteral("web7");
  account.ftp_password = proxy.options().password;
  FtpSession session;
  session.Connect(FtpConfigFor(account, settings));
  EXPECT_TRUE(session.logged_in());
}

class FtpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cert_ = temp_.File(QStringLiteral("cert.pem"));
    key_ = temp_.File(QStringLiteral("key.pem"));
    ASSERT_TRUE(testing::MakeTestCertificate(cert_, key_));
  }
  TempDir temp_;
  QString cert_, key_;
};

// FTPS 0, 1 and 2 against servers with and without TLS, with and without a trusted
// certificate.
TEST_F(FtpsTest, ModesChooseBetweenTlsAndPlainFtp) {
  FtpTestServer tls({.root = temp_.File(QStringLiteral("tls")), .cert = cert_, .key = key_});
  FtpTestServer plain({.root = temp_.File(QStringLiteral("plain"))});
  struct Case {
    const char* name;
    FtpTestServer* server;
    FtpsMode mode;
    bool trust;
    bool connects;
    bool tls;
    const char* message_part;
  } cases[] = {
      {"0 against TLS server", &tls, FtpsMode::kOff, true, true, false, ""},
      {"1 trusted", &tls, FtpsMode::kIfOffered, true, true, true, ""},
      {"1 untrusted falls back", &tls, FtpsMode::kIfOffered, false, true, false, ""},
      {"1 plain server", &plain, FtpsMode::kIfOffered, false, true, false, ""},
      {"2 trusted", &tls, FtpsMode::kRequired, true, true, true, ""},
      {"2 untrusted", &tls, FtpsMode::kRequired, false, false, false, "Zertifikat"},
      {"2 plain server", &plain, FtpsMode::kRequired, false, false, false, "verschlüsselte"},
  };
  temp_.Write(QStringLiteral("a.txt"), "abc\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FtpConfig config = ConfigFor(*c.server);
    config.ftps = c.mode;
    if (c.trust) config.ca_file = cert_;
    FtpSession session;
    try {
      session.Connect(config);
      EXPECT_TRUE(c.connects);
      EXPECT_EQ(session.tls_active(), c.tls);
      session.Put(temp_.File(QStringLiteral("a.txt")), QStringLiteral("a.txt"));
      session.Quit();
    } catch (const Error& e) {
      EXPECT_FALSE(c.connects) << e.what();
      EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message_part))) << e.what();
      EXPECT_TRUE(e.message().contains(QStringLiteral("127.0.0.1"))) << e.what();
      EXPECT_FALSE(e.message().contains(config.password)) << e.what();
    }
  }
}

TEST_F(FtpsTest, ServerThatRequiresTlsAcceptsTheSession) {
  FtpTestServer tls({.root = temp_.File(QStringLiteral("tls")),
                     .cert = cert_,
                     .key = key_,
                     .tls_required = true});
  FtpConfig config = ConfigFor(tls);
  config.ftps = FtpsMode::kRequired;
  config.ca_file = cert_;
  temp_.Write(QStringLiteral("a.txt"), "abc\n");
  FtpSession session;
  session.Connect(config);
  EXPECT_TRUE(session.tls_active());
  session.PutReplacing(temp_.File(QStringLiteral("a.txt")), QStringLiteral("a.txt"));
  EXPECT_EQ(session.Size(QStringLiteral("a.txt")), 4);
}

}  // namespace
}  // namespace karvista::publish
