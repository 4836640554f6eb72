#include <gtest/gtest.h>

#include "base/ini_file.h"
#include "publish/ftp_session.h"
#include "publish/http_client.h"
#include "publish/publish_checks.h"
#include "publish/site_publisher.h"
#include "store/template_set.h"
#include "support/temp_dir.h"

namespace karvista::publish {
namespace {

TEST(PublishChecksTest, SampleAddressesAndSamplePrivacyTextStopPublishing) {
  // The addresses the template set starts with, so the check and the set never differ.
  const QStringList samples = store::SampleContactAddresses();
  ASSERT_EQ(samples.size(), 2);
  const struct {
    QString mail;
    QString privacy;
    PublishCheck check;
  } cases[] = {
      {"verkauf@autohaus-test.de", "Wir schützen Ihre Daten.", PublishCheck::kOk},
      {samples[0], "", PublishCheck::kSampleContactAddress},
      {QLatin1Char(' ') + samples[1].toUpper(), "", PublishCheck::kSampleContactAddress},
      {"verkauf@autohaus-test.de", "MUSTERDATENSCHUTZERKLÄRUNG\nText",
       PublishCheck::kSamplePrivacyText},
      {"verkauf@autohaus-test.de", "{\\rtf1 MUSTERDATENSCHUTZERKL\\'c4RUNG}",
       PublishCheck::kSamplePrivacyText},
      {samples[1], "MUSTERDATENSCHUTZERKLÄRUNG", PublishCheck::kSampleContactAddress},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mail.toStdString());
    const PublishCheckResult r = CheckBeforePublishing(c.mail, c.privacy);
    EXPECT_EQ(r.check, c.check);
    if (c.check == PublishCheck::kSampleContactAddress) {
      EXPECT_EQ(r.message,
                "Bitte geben Sie auf der Karteikarte Kontakt eine gültige Mailadresse ein.");
    } else if (c.check == PublishCheck::kSamplePrivacyText) {
      EXPECT_TRUE(r.message.startsWith(
          "Nachdem Sie den Text der Datenschutzerklärung an Ihre Bedürfnisse und die geltende "
          "Rechtslage angepasst haben,"));
      EXPECT_TRUE(r.message.contains("\"Musterdatenschutzerklärung\""));
    } else {
      EXPECT_TRUE(r.message.isEmpty());
    }
  }
}

TEST(FtpConfigTest, ProxyPassiveAndFtpsSettings) {
  testing::TempDir temp;
  base::IniFile settings(temp.File("Qel.dat"));
  UploadAccount account;
  account.ftp_server = "ftp.autohaus.test";
  account.ftp_user = "web7";
  account.ftp_password = "pw";
  account.ftp_directory = "htdocs";
  FtpConfig plain = FtpConfigFor(account, settings);
  EXPECT_EQ(plain.host, "ftp.autohaus.test");
  EXPECT_EQ(plain.user, "web7");
  EXPECT_EQ(plain.password, "pw");
  EXPECT_EQ(plain.start_directory, "htdocs");
  EXPECT_TRUE(plain.passive);
  EXPECT_EQ(plain.ftps, FtpsMode::kIfOffered);

  settings.WriteBool("Optionen", "Proxy", true);
  settings.WriteString("Optionen", "PIP1", "proxy.intern");
  settings.WriteBool("Optionen", "Passive", false);
  settings.WriteInteger("Optionen", "FTPS", 2);
  settings.WriteString("Optionen", "FTPSZertifikat", "/etc/ca.pem");
  FtpConfig proxied = FtpConfigFor(account, settings);
  EXPECT_EQ(proxied.host, "proxy.intern");
  EXPECT_EQ(proxied.user, "web7@ftp.autohaus.test");
  EXPECT_FALSE(proxied.passive);
  EXPECT_EQ(proxied.ftps, FtpsMode::kRequired);
  EXPECT_EQ(proxied.ca_file, "/etc/ca.pem");
  settings.WriteInteger("Optionen", "FTPS", 7);
  EXPECT_EQ(FtpConfigFor(account, settings).ftps, FtpsMode::kRequired);
}

TEST(ProgressThrottleTest, AtMostOncePerSecondAndOnlyWithATotal) {
  qint64 now = 10000;
  ProgressThrottle throttle(1000, [&] { return now; });
  EXPECT_FALSE(throttle.Pass(0));
  EXPECT_TRUE(throttle.Pass(500));
  now += 999;
  EXPECT_FALSE(throttle.Pass(500));
  now += 1;
  EXPECT_TRUE(throttle.Pass(500));
  EXPECT_FALSE(throttle.Pass(500));
  throttle.Reset();
  EXPECT_TRUE(throttle.Pass(500));
}

TEST(HttpClientTest, FormEncodingKeepsOrderAndWritesBlanksAsPercent20) {
  EXPECT_EQ(HttpClient::FormEncode({{"kdnr", "K 1&2"}, {"os", "Windows 10 Pro"}}),
            "kdnr=K%201%262&os=Windows%2010%20Pro");
}

TEST(TemporaryNameTest, ApacheNeverServesIt) {
  EXPECT_EQ(FtpSession::TemporaryName("index.php"), ".htkv-index.php");
}

}  // namespace
}  // namespace karvista::publish
