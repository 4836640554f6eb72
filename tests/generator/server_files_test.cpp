#include "generator/server_files.h"

#include <crypt.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <ctime>

#include "base/ini_file.h"
#include "generator/site_builders.h"
#include "generator/writer_run.h"

namespace karvista::generator {
namespace {

using testing::TimeZoneScope;
using testing::WriterRun;

MemorySiteSource Users(const QList<QPair<QString, QString>>& users) {
  MemorySiteSource s;
  testing::AddDealerRecords(s, QStringLiteral("Modern Normal"));
  s.CreateTable("tops1key");
  for (const auto& u : users) s.Add("tops1key", {{"Login", u.first}, {"Passwort", u.second}});
  return s;
}

bool Verifies(const QString& hash, const QString& password) {
  crypt_data data{};
  const char* again = crypt_r(password.toUtf8().constData(), hash.toLatin1().constData(), &data);
  return again && QString::fromLatin1(again) == hash;
}

TEST(AccessFileTest, NamesThePasswordFileOfTheCustomerAccount) {
  const struct {
    const char* customer;
    bool mobile;
    const char* first_line;
  } cases[] = {
      {"12345", false, "AuthUserFile /var/customers/webs/12345/gesichert/.htpasswd"},
      {"12345", true, "AuthUserFile /var/customers/webs/12345/mobil/gesichert/.htpasswd"},
      {"00000", false, "AuthUserFile /srv/test/gesichert/.htpasswd"},
      {"00000", true, "AuthUserFile /srv/test/mobil/gesichert/.htpasswd"},
  };
  for (const auto& c : cases) {
    const QString text = AccessFileText(c.customer, "/srv/test", c.mobile);
    EXPECT_EQ(text, QString::fromLatin1(c.first_line) +
                        "\r\nAuthType Basic\r\nAuthName \"gesicherter Bereich\"\r\n"
                        "require valid-user\r\n");
  }
}

TEST(AccessFileTest, TakesTheTestAccountPathFromTheSettings) {
  karvista::testing::TempDir data;
  SiteRunSettings defaults;
  ReadRunOptions(base::IniFile(data.File("Qel.dat")), defaults);
  EXPECT_EQ(defaults.test_account_path, kDefaultTestAccountPath);
  data.Write("Qel.dat", "[Optionen]\r\nTestkontoPfad=/var/customers/webs/demo/\r\n");
  SiteRunSettings options;
  ReadRunOptions(base::IniFile(data.File("Qel.dat")), options);
  EXPECT_EQ(options.test_account_path, "/var/customers/webs/demo");

  const MemorySiteSource source = Users({});
  WriterRun run(source, false, QStringLiteral("00000"),
                [&](SiteRunSettings& s) { s.test_account_path = options.test_account_path; });
  WriteProtectedAreaFiles(*run.ctx);
  EXPECT_TRUE(run.Text("gesichert/sec.htaccess")
                  .startsWith("AuthUserFile /var/customers/webs/demo/gesichert/.htpasswd\r\n"));
}

TEST(PasswordFileTest, WritesOneBcryptLinePerUserForDesktopAndMobile) {
  const MemorySiteSource source =
      Users({{"haendler", "Geheim123"},
             {"partner", "$2y$05$abcdefghijklmnopqrstuu5Zx0aQ4u2lK2ZC5y6oVf7yqQ8QG1Wq2"},
             {"", "ohneName"},
             {"a:b", "doppelpunkt"},
             {"werkstatt", ""}});
  WriterRun run(source, false);
  WriteProtectedAreaFiles(*run.ctx);
  WriteMobileProtectedAreaFiles(*run.ctx);
  for (const char* folder : {"gesichert/", "mobil/gesichert/"}) {
    SCOPED_TRACE(folder);
    const QString dir = QString::fromLatin1(folder);
    EXPECT_TRUE(
        run.Text(dir + "sec.htaccess").startsWith("AuthUserFile /var/customers/webs/12345/" + dir));
    QStringList lines = run.Lines(dir + "sec.htpasswd");
    ASSERT_EQ(lines.size(), 4);  // three users and the end of the last line
    EXPECT_EQ(lines.takeLast(), QString());
    const QString first = lines[0].section(':', 1);
    EXPECT_TRUE(lines[0].startsWith("haendler:$2y$10$")) << lines[0].toStdString();
    EXPECT_EQ(first.size(), 60);
    EXPECT_TRUE(Verifies(first, "Geheim123"));
    EXPECT_FALSE(Verifies(first, "Geheim12"));
    // A password that is already a hash stays as it is.
    EXPECT_EQ(lines[1], "partner:$2y$05$abcdefghijklmnopqrstuu5Zx0aQ4u2lK2ZC5y6oVf7yqQ8QG1Wq2");
    EXPECT_TRUE(lines[2].startsWith("werkstatt:$2y$10$"));
    EXPECT_TRUE(Verifies(lines[2].section(':', 1), ""));
  }
  // Equal passwords get different salts.
  EXPECT_NE(PasswordLine("x", "same"), PasswordLine("x", "same"));
}

TEST(PasswordFileTest, AnEmptyUserListGivesAnEmptyFile) {
  const MemorySiteSource source = Users({});
  WriterRun run(source, false);
  WriteProtectedAreaFiles(*run.ctx);
  EXPECT_TRUE(run.Exists("gesichert/sec.htpasswd"));
  EXPECT_TRUE(run.Bytes("gesichert/sec.htpasswd").isEmpty());
}

TEST(ServerFilesTest, APreviewWritesNoneAndLeavesOldOnesAlone) {
  const MemorySiteSource source = Users({{"haendler", "Geheim123"}});
  WriterRun run(source, true);
  run.dir.Write("site/gesichert/sec.htpasswd", "alt");
  WriteSitemapStart(*run.ctx);
  AddSitemapEntry(*run.ctx, "index.htm", "1.0");
  WriteSitemapEnd(*run.ctx);
  WriteProtectedAreaFiles(*run.ctx);
  WriteMobileProtectedAreaFiles(*run.ctx);
  EXPECT_EQ(run.Files(), QStringList{"gesichert/sec.htpasswd"});
  EXPECT_EQ(run.Bytes("gesichert/sec.htpasswd"), "alt");
}

// xmllint reports namespace errors on standard error but still exits with 0.
QString XmlLint(const QStringList& args) {
  QProcess p;
  p.start("xmllint", args);
  EXPECT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0);
  EXPECT_EQ(p.readAllStandardError(), QByteArray());
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(SitemapTest, IsWellFormedWithItsNamespacesAndEntriesInOrder) {
  const MemorySiteSource source = Users({});
  WriterRun run(source, false);
  WriteSitemapStart(*run.ctx);
  AddSitemapEntry(*run.ctx, "index.php", "1.0");
  AddSitemapEntry(*run.ctx, "geb.php", "0.8");
  AddSitemapEntry(*run.ctx, "meinung.php", "0.1");
  WriteSitemapEnd(*run.ctx);
  const QString file = run.site() + "12345.xml";
  XmlLint({"--noout", file});
  const QString ns = "http://www.google.com/schemas/sitemap/0.84";
  auto xpath = [&](const QString& expr) { return XmlLint({"--xpath", expr, file}).trimmed(); };
  EXPECT_EQ(xpath("count(/*[local-name()='urlset' and namespace-uri()='" + ns + "']/*)"), "3");
  EXPECT_EQ(xpath("count(//*[local-name()='link' and "
                  "namespace-uri()='http://www.w3.org/1999/xhtml'][@rel='alternate'])"),
            "3");
  EXPECT_EQ(xpath("string(/*/*[2]/*[local-name()='loc'])"),
            "http://www.sonnenberg.example/geb.php");
  EXPECT_EQ(xpath("string(/*/*[2]/*[local-name()='link']/@href)"),
            "http://www.sonnenberg.example/mobil/geb.php");
  EXPECT_EQ(xpath("string(/*/*[3]/*[local-name()='priority'])"), "0.1");
  const QStringList lines = run.Lines("12345.xml");
  EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  EXPECT_EQ(lines[2], "<url>");
  EXPECT_EQ(lines[3], "\t<loc>http://www.sonnenberg.example/index.php</loc>");
  EXPECT_EQ(lines[4], "<xhtml:link");
  EXPECT_EQ(lines[8], "\t<lastmod>" + SitemapTime(run.ctx->Now()) + "</lastmod>");
  EXPECT_EQ(lines[9], "\t<priority>1.0</priority>");
  EXPECT_EQ(lines.at(lines.size() - 2), "</urlset>");
}

TEST(SitemapTest, LastmodCarriesTheRealOffsetOfThatMoment) {
  const struct {
    const char* zone;
    QDate date;
    const char* text;
  } cases[] = {
      {"Europe/Berlin", QDate(2026, 1, 15), "2026-01-15T10:00:00+01:00"},
      {"Europe/Berlin", QDate(2026, 7, 15), "2026-07-15T10:00:00+02:00"},
      {"America/New_York", QDate(2026, 1, 15), "2026-01-15T10:00:00-05:00"},
      {"Asia/Kolkata", QDate(2026, 7, 15), "2026-07-15T10:00:00+05:30"},
      {"UTC", QDate(2026, 7, 15), "2026-07-15T10:00:00+00:00"},
  };
  for (const auto& c : cases) {
    TimeZoneScope zone(c.zone);
    EXPECT_EQ(SitemapTime(QDateTime(c.date, QTime(10, 0))), QString::fromLatin1(c.text)) << c.zone;
  }
}

}  // namespace
}  // namespace karvista::generator
