// karvista-cli publish and restore on the sample dealership with the dealer's own FTP account,
// whose password comes from standard input.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include "base/ini_file.h"
#include "e2e/publish/test_servers.h"
#include "sample/demo_site.h"
#include "store/connection.h"
#include "store/template_set.h"
#include "support/temp_dir.h"

namespace karvista::publish {
namespace {

struct CliRun {
  int exit_code = -1;
  QString out;
  QString err;
};

class CliPublishTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_dir = temp.File(QStringLiteral("data"));
    ASSERT_EQ(Cli({QStringLiteral("demo")}).exit_code, 0);
    testing::FtpTestServer::Options options;
    options.root = temp.File(QStringLiteral("ftp"));
    options.password = password;
    options.log = temp.File(QStringLiteral("ftp.log"));
    QDir().mkpath(options.root + QStringLiteral("/www"));
    for (const char* d :
         {"mobil/gesichert", "gesichert/images", "gesichert/data", "css", "images", "data"}) {
      QDir().mkpath(options.root + QStringLiteral("/www/") + QString::fromLatin1(d));
    }
    ftp = std::make_unique<testing::FtpTestServer>(options);
    base::IniFile settings(data_dir + QStringLiteral("/Qel.dat"));
    const QString konto = QStringLiteral("Konto");
    settings.WriteString(konto, QStringLiteral("FTPServer"), ftp->host());
    settings.WriteString(konto, QStringLiteral("FTPVz"), QStringLiteral("www"));
    settings.WriteString(konto, QStringLiteral("FTPUser"), QStringLiteral("web"));
    settings.WriteString(konto, QStringLiteral("URL"), QStringLiteral("www.sonnental.example"));
    settings.WriteInteger(QStringLiteral("Optionen"), QStringLiteral("FTPS"), 0);
  }

  CliRun Cli(const QStringList& args, const QByteArray& input = QByteArray()) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("KARVISTA_HOME"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KARVISTA_CLI),
                  QStringList{QStringLiteral("--data-dir"), data_dir} + args);
    EXPECT_TRUE(process.waitForStarted(10000));
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
  }

  QString Remote(const QString& path) const { return temp.File(QStringLiteral("ftp/www/")) + path; }
  QString Title() {
    store::Connection c(data_dir + QStringLiteral("/10001/"));
    c.Connect();
    const store::Rows rows = c.Query(QStringLiteral("SELECT Bezeichnung FROM neu ORDER BY ID"));
    return rows.empty() ? QString() : rows.front().String(QStringLiteral("Bezeichnung"));
  }
  void SetTitle(const QString& title) {
    store::Connection c(data_dir + QStringLiteral("/10001/"));
    c.Connect();
    c.Execute(QStringLiteral("UPDATE neu SET Bezeichnung = :t"), {{QStringLiteral("t"), title}});
  }

  testing::TempDir temp;
  QString data_dir;
  QString password = QStringLiteral("eigenes-konto-42");
  std::unique_ptr<testing::FtpTestServer> ftp;
};

TEST_F(CliPublishTest, PublishAndRestoreWithThePasswordFromStandardInput) {
  const QString title = Title();
  const CliRun publish = Cli({QStringLiteral("publish")}, password.toUtf8() + '\n');
  ASSERT_EQ(publish.exit_code, 0) << publish.err.toStdString();
  EXPECT_TRUE(publish.out.contains(QStringLiteral("Alle Seiten wurden übertragen")));
  EXPECT_TRUE(publish.err.contains(QStringLiteral("Bitte geben Sie das FTP-Passwort")));
  for (const char* status :
       {"Baue Verbindung auf...", "Übertrage Start", "Übertrage Neuwagen", "Übertrage Bilder",
        "Erzeuge Datensicherung", "Übertrage Datensicherung", "Übertragung beendet"}) {
    EXPECT_TRUE(publish.err.contains(QString::fromUtf8(status) + QLatin1Char('\n'))) << status;
  }
  EXPECT_TRUE(publish.err.contains(QStringLiteral(" %\n")));  // the progress line
  EXPECT_FALSE((publish.out + publish.err).contains(password));
  EXPECT_TRUE(QFileInfo::exists(Remote(QStringLiteral("index.php"))));
  EXPECT_TRUE(QFileInfo::exists(Remote(QStringLiteral("mobil/neu1.php"))));
  EXPECT_TRUE(QFileInfo::exists(Remote(QStringLiteral("images/restore.zip"))));

  SetTitle(QStringLiteral("lokal geändert"));
  // Without --yes the question keeps its default answer and nothing is fetched.
  const CliRun asked = Cli({QStringLiteral("restore")}, password.toUtf8() + '\n');
  EXPECT_EQ(asked.exit_code, 1);
  EXPECT_TRUE(
      asked.err.contains(QStringLiteral("Wollen Sie wirklich eine Datensicherung empfangen?")));
  EXPECT_EQ(Title(), QStringLiteral("lokal geändert"));

  const CliRun restore =
      Cli({QStringLiteral("restore"), QStringLiteral("--yes")}, password.toUtf8() + '\n');
  ASSERT_EQ(restore.exit_code, 0) << restore.err.toStdString();
  EXPECT_TRUE(restore.out.contains(QStringLiteral("Datensicherung wurde eingespielt.")));
  EXPECT_TRUE(restore.err.contains(QStringLiteral("Hole Datensicherung\n")));
  EXPECT_FALSE((restore.out + restore.err).contains(password));
  EXPECT_EQ(Title(), title);
}

// Typed at a terminal, the password does not show: the terminal does not echo it back.
TEST_F(CliPublishTest, PasswordTypedAtATerminalIsNotEchoed) {
  std::vector<QByteArray> args{QByteArrayLiteral(KARVISTA_CLI), QByteArrayLiteral("--data-dir"),
                               data_dir.toLocal8Bit(), QByteArrayLiteral("publish")};
  std::vector<char*> argv;
  for (QByteArray& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    unsetenv("KARVISTA_HOME");
    execv(argv[0], argv.data());
    _exit(127);
  }
  QByteArray seen;
  bool typed = false;
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 120000) <= 0) break;  // a hung program ends the test instead of hanging it
    char buffer[4096];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // the program ended and closed the terminal
    seen.append(buffer, qsizetype(n));
    if (!typed && seen.contains("FTP-Passwort")) {
      typed = true;
      const QByteArray line = password.toUtf8() + '\n';
      ASSERT_EQ(write(master, line.constData(), size_t(line.size())), line.size());
    }
  }
  close(master);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(typed);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen.toStdString();
  EXPECT_TRUE(QString::fromUtf8(seen).contains(QStringLiteral("Alle Seiten wurden übertragen")));
  EXPECT_FALSE(seen.contains(password.toUtf8())) << seen.toStdString();
}

TEST_F(CliPublishTest, SampleContactAddressStopsBeforeAnyConnection) {
  {
    store::Connection c(data_dir + QStringLiteral("/10001/"));
    c.Connect();
    c.Execute(QStringLiteral("UPDATE kontakt SET Email = :m"),
              {{QStringLiteral("m"), store::SampleContactAddresses().at(1)}});
  }
  const CliRun publish = Cli({QStringLiteral("publish")}, password.toUtf8() + '\n');
  EXPECT_EQ(publish.exit_code, 1);
  EXPECT_TRUE(publish.err.contains(
      QStringLiteral("Bitte geben Sie auf der Karteikarte Kontakt eine gültige Mailadresse ein.")));
  EXPECT_FALSE(QFileInfo::exists(temp.File(QStringLiteral("ftp.log"))) &&
               QFileInfo(temp.File(QStringLiteral("ftp.log"))).size() > 0);
  EXPECT_FALSE(QFileInfo::exists(Remote(QStringLiteral("index.php"))));
}

// A site without its address would name "http:///" in its redirects and sitemap: with
// neither the branch's address nor the own account's, nothing is sent.
TEST_F(CliPublishTest, NoSiteAddressStopsBeforeAnyConnection) {
  {
    base::IniFile settings(data_dir + QStringLiteral("/Qel.dat"));
    settings.WriteString(QStringLiteral("Allgemein"), QStringLiteral("url1"), QString());
    settings.WriteString(QStringLiteral("Konto"), QStringLiteral("URL"), QString());
  }
  const CliRun publish = Cli({QStringLiteral("publish")}, password.toUtf8() + '\n');
  EXPECT_EQ(publish.exit_code, 1);
  EXPECT_TRUE(publish.err.contains(QStringLiteral("Einstellung „URL“ des eigenen Kontos")))
      << publish.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(Remote(QStringLiteral("index.php"))));
}

// The own account's address stands in for a branch without one.
TEST_F(CliPublishTest, OwnAccountAddressServesABranchWithoutOne) {
  {
    base::IniFile settings(data_dir + QStringLiteral("/Qel.dat"));
    settings.WriteString(QStringLiteral("Allgemein"), QStringLiteral("url1"), QString());
  }
  const CliRun publish = Cli({QStringLiteral("publish")}, password.toUtf8() + '\n');
  ASSERT_EQ(publish.exit_code, 0) << publish.err.toStdString();
  QFile page(Remote(QStringLiteral("mobil/index.php")));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  EXPECT_TRUE(page.readAll().contains(
      "<link rel=\"canonical\" href=\"https://www.sonnental.example/index.php\">"));
}

}  // namespace
}  // namespace karvista::publish
