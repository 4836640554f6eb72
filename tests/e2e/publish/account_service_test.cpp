#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <map>

#include "base/paths.h"
#include "e2e/publish/publish_fixture.h"
#include "publish/account.h"
#include "publish/password_store.h"

namespace karvista::publish {
namespace {

using testing::PublishBench;

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class AccountServiceTest : public ::testing::Test {
 protected:
  bool Fetch(const QString& reason, UploadAccount* account) {
    AccountRequest request{*bench_.settings, bench_.interaction, bench_.progress,
                           passwords_,       bench_.branch,      {}};
    request.environment.os_name = QStringLiteral("Linux");
    return FetchAccountData(request, reason, account);
  }
  PublishBench bench_;
  PasswordStore* passwords_ = nullptr;
};

TEST_F(AccountServiceTest, TakesTheAccountAndStoresTheValuesOfTheCurrentBranch) {
  bench_.settings->WriteInteger("Allgemein", "Letzte Filiale", 2);
  UploadAccount account;
  ASSERT_TRUE(Fetch(QStringLiteral("Restore"), &account))
      << bench_.interaction.texts().join(" | ").toStdString();
  EXPECT_TRUE(bench_.interaction.texts().isEmpty());
  EXPECT_EQ(account.kdnr, "K12345");
  EXPECT_EQ(account.ftp_server, bench_.ftp->host());
  EXPECT_EQ(account.ftp_directory, "www");
  EXPECT_EQ(account.ftp_user, "web");
  EXPECT_EQ(account.ftp_password, bench_.ftp_password);
  EXPECT_EQ(bench_.settings->ReadString("Allgemein", "url2", ""), "www.autohaus-test.de");
  EXPECT_EQ(bench_.settings->ReadString("Allgemein", "Karte2", ""), "1");
  EXPECT_FALSE(bench_.settings->ValueExists("Allgemein", "url1"));
  EXPECT_EQ(ReadFile(base::ProgramDirectory() + QStringLiteral("ablink.dat")),
            "[Links]\r\nmobile=1\r\n");
  // Without "Senden" the report carries no contact data.
  EXPECT_EQ(ReadFile(bench_.temp.File(QStringLiteral("berichte.log"))),
            "kdnr=K12345&version=3090&grund=Restore&kg=7&os=Linux&screen=0&width=0\n");
  const QStringList statuses = bench_.Statuses();
  EXPECT_EQ(statuses, (QStringList{"Baue Verbindung auf...", "Überprüfe Daten"}));
}

TEST_F(AccountServiceTest, FailuresOfTheAccountRequestPublishNothing) {
  const struct {
    const char* name;
    QString konto_url;
    QString identifier;
    QString message;
  } cases[] = {
      {"no service", QString(), QStringLiteral("K12345"),
       QStringLiteral("Es ist kein Kontodienst eingestellt (KontoURL im Abschnitt Dienst) und kein "
                      "eigenes FTP-Konto (Abschnitt Konto). Ohne Zugangsdaten kann nichts "
                      "übertragen werden.")},
      {"no answer", QStringLiteral("http://127.0.0.1:1/konto"), QStringLiteral("K12345"),
       QStringLiteral("Es konnte keine Verbindung zum Server hergestellt werden. Error1")},
      {"http error", bench_.service->Url(QStringLiteral("/fehlt")), QStringLiteral("K12345"),
       QStringLiteral("404 Not Found")},
      {"not xml", bench_.service->Url(QStringLiteral("/bericht")), QStringLiteral("K12345"),
       QStringLiteral("Protokollfehler MRN-Protokoll dat-Stream: No document element found")},
      {"unknown customer", bench_.service->Url(QStringLiteral("/konto")), QStringLiteral("K99999"),
       QStringLiteral("Der Kontodienst kennt die Kundennummer K99999 nicht. Bitte wenden Sie sich "
                      "an den Kundendienst.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bench_.settings->WriteString("Dienst", "KontoURL", c.konto_url);
    bench_.branch.identifier = c.identifier;
    bench_.interaction.Clear();
    UploadAccount account;
    EXPECT_FALSE(Fetch(QStringLiteral("Senden"), &account));
    EXPECT_EQ(bench_.interaction.texts(), QStringList{c.message});
    EXPECT_FALSE(bench_.settings->ValueExists("Allgemein", "url1"));
    // And a publication stops before any log-in.
    bench_.interaction.Clear();
    EXPECT_FALSE(bench_.Publish());
    EXPECT_EQ(bench_.interaction.texts(), QStringList{c.message});
  }
  EXPECT_EQ(bench_.LogCount(QStringLiteral("CONNECT")), 0);
  EXPECT_FALSE(QFileInfo::exists(base::SiteDirectory() + QStringLiteral("index.php")));
}

TEST_F(AccountServiceTest, LinkFileAndReportFailuresKeepTheAccount) {
  bench_.settings->WriteString("Dienst", "LinkURL", bench_.service->Url(QStringLiteral("/fehlt")));
  bench_.settings->WriteString("Dienst", "BerichtURL", QStringLiteral("http://127.0.0.1:1/b"));
  UploadAccount account;
  EXPECT_TRUE(Fetch(QStringLiteral("Senden"), &account));
  ASSERT_EQ(bench_.interaction.texts().size(), 2);
  EXPECT_EQ(bench_.interaction.texts()[0],
            QStringLiteral("Protokollfehler MRN-Protokoll Linkstream: 404 Not Found"));
  EXPECT_TRUE(
      bench_.interaction.texts()[1].startsWith(QStringLiteral("Protokollfehler MRN-Protokol:")));
  EXPECT_FALSE(
      bench_.interaction.texts()[1].startsWith(QStringLiteral("Protokollfehler MRN-Protokol: ")));
  EXPECT_FALSE(QFileInfo::exists(base::ProgramDirectory() + QStringLiteral("ablink.dat")));
  EXPECT_EQ(account.ftp_user, "web");
}

// The dealer's own account: no service at all, the password typed in, since no keyring
// answers here (the test's session bus address leads nowhere).
TEST_F(AccountServiceTest, OwnAccountAsksForThePasswordWhereNoKeyringAnswers) {
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/karvista-test-bus");
  KeyringPasswordStore keyring;
  passwords_ = &keyring;
  bench_.passwords = &keyring;
  bench_.settings->WriteString("Dienst", "KontoURL", QString());
  bench_.settings->WriteString("Dienst", "BerichtURL", QString());
  bench_.settings->WriteString("Konto", "FTPServer", bench_.ftp->host());
  bench_.settings->WriteString("Konto", "FTPVz", "www");
  bench_.settings->WriteString("Konto", "FTPUser", "web");
  bench_.settings->WriteString("Konto", "URL", "www.eigenes-autohaus.de");

  bench_.interaction.Queue(std::optional<QString>());  // cancelled
  EXPECT_FALSE(bench_.Publish());
  EXPECT_EQ(bench_.LogCount(QStringLiteral("CONNECT")), 0);

  bench_.interaction.Clear();
  bench_.interaction.Queue(std::optional<QString>(bench_.ftp_password));
  ASSERT_TRUE(bench_.Publish()) << bench_.interaction.texts().join(" | ").toStdString();
  ASSERT_FALSE(bench_.interaction.shown().isEmpty());
  EXPECT_EQ(bench_.interaction.shown()[0].kind, base::ScriptedInteraction::Kind::kInput);
  EXPECT_TRUE(bench_.interaction.shown()[0].text.contains(QStringLiteral("web")));
  EXPECT_TRUE(QFileInfo::exists(bench_.Remote(QStringLiteral("index.php"))));
  EXPECT_EQ(bench_.settings->ReadString("Allgemein", "url1", ""), "www.eigenes-autohaus.de");
  // The password is nowhere in the settings file.
  EXPECT_FALSE(ReadFile(bench_.settings->path()).contains(bench_.ftp_password.toUtf8()));
}

// The desktop's keyring as a dealer's workstation has one (the test machine runs none): it
// keeps what it is given, per server and user.
class WorkstationKeyring : public PasswordStore {
 public:
  Lookup Find(const QString& server, const QString& user, QString* password) override {
    const auto it = kept.find(server + QLatin1Char('|') + user);
    if (it == kept.end()) return Lookup::kNotFound;
    *password = it->second;
    return Lookup::kFound;
  }
  bool Store(const QString& server, const QString& user, const QString& password) override {
    kept[server + QLatin1Char('|') + user] = password;
    return true;
  }
  void Forget(const QString& server, const QString& user) override {
    kept.erase(server + QLatin1Char('|') + user);
  }
  std::map<QString, QString> kept;
};

// A mistyped password, or one the hoster has changed since, does not stay in the keyring:
// the next publication asks again, and the password that logged in is the one kept.
TEST_F(AccountServiceTest, OwnAccountKeepsOnlyAPasswordThatLoggedIn) {
  WorkstationKeyring keyring;
  bench_.passwords = &keyring;
  bench_.settings->WriteString("Dienst", "KontoURL", QString());
  bench_.settings->WriteString("Dienst", "BerichtURL", QString());
  bench_.settings->WriteString("Konto", "FTPServer", bench_.ftp->host());
  bench_.settings->WriteString("Konto", "FTPVz", "www");
  bench_.settings->WriteString("Konto", "FTPUser", "web");
  const auto asked = [&] {
    return !bench_.interaction.shown().isEmpty() &&
           bench_.interaction.shown()[0].kind == base::ScriptedInteraction::Kind::kInput;
  };

  bench_.interaction.Queue(std::optional<QString>(QStringLiteral("vertippt")));
  EXPECT_FALSE(bench_.Publish());
  EXPECT_TRUE(asked());
  EXPECT_TRUE(keyring.kept.empty());

  bench_.interaction.Clear();
  bench_.interaction.Queue(std::optional<QString>(bench_.ftp_password));
  ASSERT_TRUE(bench_.Publish()) << bench_.interaction.texts().join(" | ").toStdString();
  EXPECT_TRUE(asked());
  ASSERT_EQ(keyring.kept.size(), 1u);
  EXPECT_EQ(keyring.kept.begin()->second, bench_.ftp_password);

  bench_.interaction.Clear();
  ASSERT_TRUE(bench_.Publish()) << bench_.interaction.texts().join(" | ").toStdString();
  EXPECT_FALSE(asked());

  // The hoster changed the password: the kept one is refused once, then asked for again.
  keyring.kept.begin()->second = QStringLiteral("veraltet");
  bench_.interaction.Clear();
  EXPECT_FALSE(bench_.Publish());
  EXPECT_TRUE(keyring.kept.empty());
  bench_.interaction.Clear();
  bench_.interaction.Queue(std::optional<QString>(bench_.ftp_password));
  ASSERT_TRUE(bench_.Publish()) << bench_.interaction.texts().join(" | ").toStdString();
  EXPECT_TRUE(asked());
}

TEST(SearchEngineNotificationTest, OnlyCustomerNumbersAbove11000WithPingAreAnnounced) {
  const struct {
    const char* customer;
    bool ping;
    bool announced;
  } cases[] = {{"12345", true, true}, {"11000", true, false}, {"12345", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.customer);
    PublishBench bench;
    bench.branch.customer_number = QString::fromLatin1(c.customer);
    bench.branch.ping = c.ping;
    ASSERT_TRUE(bench.Publish());
    EXPECT_EQ(ReadFile(bench.temp.File(QStringLiteral("pings.log"))),
              c.announced ? QByteArray("http://www.autohaus-test.de/12345.xml\n") : QByteArray());
  }
}

}  // namespace
}  // namespace karvista::publish
