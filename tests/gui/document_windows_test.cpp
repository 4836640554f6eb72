#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>

#include "app/shell_lifecycle.h"
#include "app/startup.h"
#include "base/paths.h"
#include "base/progress.h"
#include "generator/picture_scaler.h"
#include "generator/site_generator.h"
#include "generator/store_site_source.h"
#include "generator/webspace_kit.h"
#include "gui/app/main_window.h"
#include "gui/dealer_fixture.h"
#include "gui/editor/page_editor.h"
#include "gui/editor/page_widgets.h"
#include "gui/editor/picture_panel.h"
#include "gui/pictures/document_manager_window.h"
#include "gui/pictures/password_window.h"
#include "gui/pictures/picture_commands.h"
#include "gui/toolkit/db_rich_edit.h"
#include "pictures/document_operations.h"
#include "pictures/protected_users.h"
#include "publish/http_client.h"
#include "store/branch_registry.h"
#include "store/connection.h"
#include "store/site_catalogue.h"
#include "store/site_data_module.h"
#include "support/temp_dir.h"

namespace karvista::gui {
namespace {

// The main window with the page editor on a new branch, answering through a script.
class DocumentWindowsTest : public DealerTest {
 protected:
  void SetUp() override {
    DealerTest::SetUp();
    editor_ = std::make_unique<PageEditor>(*window_, *dm_, ui_);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
  void Click(QPushButton* b) {
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled()) << b->text().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
  }
  QString MakeFile(const QString& name, const QByteArray& bytes) {
    QDir().mkpath(dir_.path() + QStringLiteral("Dokumente"));
    const QString path = dir_.path() + QStringLiteral("Dokumente/") + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }

  // The answers these tests queue, under the name they were written with.
  base::ScriptedInteraction& ui_ = interaction_;
};

TEST_F(DocumentWindowsTest, FilesAreLoadedOrderedAndCountedOnTheButton) {
  editor_->ShowPage(store::FreePagePageNumber(1));
  PicturePanel& panel = *editor_->picture_panel();
  const QString a = MakeFile(QStringLiteral("Preisliste März.PDF"), "%PDF a");
  const QString b = MakeFile(QStringLiteral("zubehoer.xls"), "xls b");
  const QString bad = MakeFile(QStringLiteral("seite.PHTML"), "<?php");
  bool ran = false;
  editor_->picture_commands()->document_runner = [&](DocumentManagerWindow& w) {
    ran = true;
    EXPECT_EQ(w.windowTitle(), "+Datei");
    EXPECT_FALSE(w.button(DocumentManagerWindow::Command::kUp)->isEnabled());
    ui_.Queue(a);
    Click(w.button(DocumentManagerWindow::Command::kLoad));
    w.LoadFiles({b, bad});  // as a drop does
    EXPECT_TRUE(ui_.texts().last().contains(QStringLiteral("seite.PHTML")));
    ASSERT_NE(w.path_edit(1), nullptr);
    EXPECT_TRUE(w.path_edit(0)->isReadOnly());
    EXPECT_TRUE(w.path_edit(0)->text().endsWith(QStringLiteral("preisliste_maerz.pdf")));
    // The second is current: up it goes, and the text typed for it goes with it.
    QLineEdit* text = w.text_edit(1);
    text->setFocus();
    EXPECT_EQ(text->text(), "Download");  // what a new document's link says until typed over
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(text, QStringLiteral("Zubehoerliste"));
    Click(w.button(DocumentManagerWindow::Command::kUp));
    QApplication::processEvents();
    EXPECT_TRUE(w.path_edit(0)->text().endsWith(QStringLiteral("zubehoer.xls")));
    EXPECT_EQ(w.text_edit(0)->text(), QStringLiteral("Zubehoerliste"));
    EXPECT_FALSE(w.button(DocumentManagerWindow::Command::kUp)->isEnabled());
    EXPECT_TRUE(w.button(DocumentManagerWindow::Command::kDown)->isEnabled());
  };
  Click(panel.button(PictureCommand::kFiles));
  ASSERT_TRUE(ran);
  EXPECT_EQ(panel.button(PictureCommand::kFiles)->text(), "+Dateien (2)");
  const store::Rows rows = dm_->connection().Query(
      QStringLiteral("SELECT \"Datei-Pfad\" AS p, Text AS t FROM dtop1 ORDER BY rowid"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows[0].String(QStringLiteral("p")).endsWith(QStringLiteral("zubehoer.xls")));
  EXPECT_EQ(rows[0].String(QStringLiteral("t")), QStringLiteral("Zubehoerliste"));
}

TEST_F(DocumentWindowsTest, PasswoerterAddsAUserWhosePasswordFollowsTheRule) {
  editor_->ShowPage(store::page::kProtected);
  QPushButton* open = window_->findChild<QPushButton*>(QStringLiteral("BitBtnTopSec1PWV"));
  bool ran = false;
  editor_->password_runner = [&](PasswordWindow& w) {
    ran = true;
    EXPECT_EQ(w.windowTitle(), "Passwortverwaltung");
    // Refused first: a special character, then a colon in the login.
    ui_.Queue(std::optional<QString>(QStringLiteral("partner")));
    ui_.Queue(std::optional<QString>(QStringLiteral("Sonne-24")));
    Click(w.button(PasswordWindow::Command::kAdd));
    EXPECT_EQ(ui_.texts().last(), pictures::PasswordRuleMessage());
    ui_.Queue(std::optional<QString>(QStringLiteral("a:b")));
    Click(w.button(PasswordWindow::Command::kAdd));
    ui_.Queue(std::optional<QString>(QStringLiteral("partner")));
    ui_.Queue(std::optional<QString>(QStringLiteral("Sonne24")));
    ui_.Queue(std::optional<QString>(QStringLiteral("Sonne24")));
    Click(w.button(PasswordWindow::Command::kAdd));
    ASSERT_EQ(w.grid()->rowCount(), 1);
    EXPECT_EQ(w.grid()->item(0, 0)->text(), "partner");
    EXPECT_EQ(w.grid()->item(0, 1)->text(), pictures::ProtectedUsers::Mask());
    EXPECT_EQ(w.grid()->horizontalHeaderItem(0)->text(), "Benutzername");
  };
  Click(open);
  ASSERT_TRUE(ran);
  EXPECT_FALSE(ui_.answers_left());
  EXPECT_EQ(dm_->connection()
                .Query(QStringLiteral("SELECT COUNT(*) AS n FROM tops1key WHERE Login = 'partner'"))
                .front()
                .Int(QStringLiteral("n")),
            1);
}

// Apache 2.4 with PHP on 127.0.0.1 and a free port, serving one document root with its own
// configuration; stopped when it goes.
class ApacheServer {
 public:
  explicit ApacheServer(const QString& root) : root_(root) {}
  ~ApacheServer() {
    if (process_.state() != QProcess::NotRunning) {
      process_.terminate();
      if (!process_.waitForFinished(10000)) process_.kill();
      process_.waitForFinished(5000);
    }
  }
  QString docroot() const { return root_ + QStringLiteral("site"); }
  int port() const { return port_; }

  // False (with the reason in *why) when Apache cannot run here.
  bool Start(QString* why) {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return *why = "no free port", false;
    port_ = probe.serverPort();
    probe.close();
    const QString modules = QStringLiteral("/usr/lib/apache2/modules/");
    QString config;
    for (const char* m : {"mpm_prefork", "authz_core", "authz_user", "authn_core", "authn_file",
                          "auth_basic", "mime", "dir", "headers"})
      config += QStringLiteral("LoadModule %1_module %2mod_%1.so\n").arg(QLatin1String(m), modules);
    config += QStringLiteral("LoadModule php_module %1libphp8.2.so\n").arg(modules);
    // Apache serves as root only through the web server's user.
    if (geteuid() == 0) config += QStringLiteral("User www-data\nGroup www-data\n");
    config += QStringLiteral(
                  "ServerName 127.0.0.1\nServerRoot %1\nPidFile %1httpd.pid\n"
                  "Listen 127.0.0.1:%2\nErrorLog %1error.log\nTypesConfig /etc/mime.types\n"
                  "DocumentRoot %3\nDirectoryIndex index.php index.html\n"
                  "<Directory />\n  AllowOverride None\n  Require all denied\n</Directory>\n"
                  "<Directory %3>\n  AllowOverride All\n  Require all granted\n</Directory>\n"
                  "<FilesMatch \"^\\.ht\">\n  Require all denied\n</FilesMatch>\n"
                  "<FilesMatch \".+\\.ph(?:ar|p|tml)$\">\n  SetHandler application/x-httpd-php\n"
                  "</FilesMatch>\n")
                  .arg(root_)
                  .arg(port_)
                  .arg(docroot());
    QFile f(root_ + QStringLiteral("httpd.conf"));
    if (!f.open(QIODevice::WriteOnly)) return *why = "config", false;
    f.write(config.toUtf8());
    f.close();
    OpenUp(root_);
    // A session of its own: Apache stops its children by signalling its whole process group,
    // which must not be this test's.
    process_.setChildProcessModifier([] { setsid(); });
    process_.start(QStringLiteral("/usr/sbin/apache2"),
                   {QStringLiteral("-f"), root_ + QStringLiteral("httpd.conf"),
                    QStringLiteral("-DFOREGROUND")});
    if (!process_.waitForStarted(10000)) return *why = "apache2 does not start", false;
    for (int i = 0; i < 200; ++i) {
      QTcpSocket s;
      s.connectToHost(QHostAddress::LocalHost, quint16(port_));
      if (s.waitForConnected(100)) return true;
      if (process_.state() == QProcess::NotRunning) break;
      QTest::qWait(50);
    }
    QFile log(root_ + QStringLiteral("error.log"));
    log.open(QIODevice::ReadOnly);
    *why = QStringLiteral("apache2 stopped: ") +
           QString::fromUtf8(process_.readAllStandardError()) + QString::fromUtf8(log.readAll());
    return false;
  }

  // The server's user reads the site.
  static void OpenUp(const QString& dir) {
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                   QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                   QFileDevice::ExeOther);
    for (const QFileInfo& e :
         QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
      if (e.isDir())
        OpenUp(e.filePath());
      else
        QFile::setPermissions(e.filePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
  }

  long Status(const QString& path, const QString& login = {}, const QString& password = {}) {
    const QString credentials = login.isEmpty()
                                    ? QString()
                                    : QString::fromLatin1(QUrl::toPercentEncoding(login) + ':' +
                                                          QUrl::toPercentEncoding(password) + '@');
    const publish::HttpReply reply =
        publish::HttpClient({}, 20).Get(QStringLiteral("http://") + credentials +
                                        QStringLiteral("127.0.0.1:%1/%2").arg(port_).arg(path));
    EXPECT_TRUE(reply.reached) << reply.error.toStdString();
    return reply.status;
  }

 private:
  QString root_;
  int port_ = 0;
  QProcess process_;
};

// A user added in "Passwortverwaltung" logs in on the published protected page: the table
// keeps the hash, the generator writes it unchanged into the server's user list, and the web
// server checks the password against it.
TEST_F(DocumentWindowsTest, AUserAddedInPasswortverwaltungLogsInOnThePublishedSite) {
  if (!QFileInfo::exists(QStringLiteral("/usr/sbin/apache2")))
    GTEST_FAIL() << "Apache 2.4 with PHP is missing: scripts/setup installs it";
  // The protected page is published with a record of its own.
  store::RecordSet& page = dm_->Table(QStringLiteral("TableTopsec1"));
  page.Append();
  page.SetValue(QStringLiteral("Titel"), QStringLiteral("Händlerbereich"));
  ASSERT_TRUE(page.Post());
  dm_->connection().Execute(QStringLiteral("UPDATE menu SET aktiv = 1 WHERE nr = :n"),
                            {{QStringLiteral("n"), store::page::kProtected}});
  editor_->ShowPage(store::page::kProtected);
  QPushButton* open = window_->findChild<QPushButton*>(QStringLiteral("BitBtnTopSec1PWV"));
  ASSERT_NE(open, nullptr);
  editor_->password_runner = [&](PasswordWindow& w) {
    ui_.Queue(std::optional<QString>(QStringLiteral("werkstatt")));
    ui_.Queue(std::optional<QString>(QStringLiteral("Sonne24")));
    ui_.Queue(std::optional<QString>(QStringLiteral("Sonne24")));
    Click(w.button(PasswordWindow::Command::kAdd));
    ASSERT_EQ(w.grid()->rowCount(), 1);
    // The Info is typed into its cell.
    w.grid()->item(0, 2)->setText(QStringLiteral("Werkstatt Süd, Herr Kramer"));
    QApplication::processEvents();
    Click(w.button(PasswordWindow::Command::kDone));
  };
  Click(open);
  EXPECT_FALSE(ui_.answers_left());
  const store::Rows users = dm_->connection().Query(
      QStringLiteral("SELECT Passwort AS p, Info AS i FROM tops1key WHERE Login = 'werkstatt'"));
  ASSERT_EQ(users.size(), 1u);
  EXPECT_TRUE(pictures::IsPasswordHash(users[0].String(QStringLiteral("p"))));
  EXPECT_EQ(users[0].String(QStringLiteral("i")), QStringLiteral("Werkstatt Süd, Herr Kramer"));

  // The publishing form of the site, as the web space holds it after "Senden".
  const QString root = dir_.path() + QStringLiteral("web/");
  ApacheServer apache(root);
  generator::SiteRunSettings run;
  run.preview_mode = false;
  run.site_directory = apache.docroot() + QLatin1Char('/');
  run.current_site_url = QStringLiteral("www.autohaus.example");
  run.customer_number = QStringLiteral("00000");  // the test account: its root is our docroot
  run.test_account_path = apache.docroot();
  run.link_templates_path = dir_.path() + QStringLiteral("ablink.dat");
  dm_->PostPendingEditsResult();
  const generator::StoreSiteSource source(dm_->connection().directory());
  generator::GenerationHost host;
  base::NullProgress progress;
  auto scaler = generator::MakeImagingScaler(QString(), 0);
  const generator::GenerationResult result =
      generator::GenerateSite(source, host, progress, scaler.get(), run, QStringLiteral("index"));
  ASSERT_TRUE(result.written_files.contains(QStringLiteral("gesichert/index.php")))
      << result.written_files.join(QLatin1Char(' ')).toStdString();
  generator::CopyWebspaceKit(run.site_directory, false, result.written_files);
  for (const char* name : {"htaccess", "htpasswd"})
    ASSERT_TRUE(QFile::rename(run.site_directory + QStringLiteral("gesichert/sec.") + name,
                              run.site_directory + QStringLiteral("gesichert/.") + name));
  // The server's user passes through the test's folder to the site.
  QFile::setPermissions(
      dir_.path(), QFile::permissions(dir_.path()) | QFileDevice::ExeOther | QFileDevice::ExeGroup);
  QString why;
  ASSERT_TRUE(apache.Start(&why)) << why.toStdString();

  EXPECT_EQ(apache.Status(QStringLiteral("gesichert/index.php")), 401);
  EXPECT_EQ(apache.Status(QStringLiteral("gesichert/index.php"), QStringLiteral("werkstatt"),
                          QStringLiteral("Sonne24")),
            200);
  EXPECT_EQ(apache.Status(QStringLiteral("gesichert/index.php"), QStringLiteral("werkstatt"),
                          QStringLiteral("Sonne25")),
            401);
  EXPECT_EQ(apache.Status(QStringLiteral("index.php")), 200);
}

}  // namespace
}  // namespace karvista::gui
