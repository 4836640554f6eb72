// "Senden" and "Datensicherung empfangen" from the editor, as a dealer does them: the price of a
// used car typed into its tab, the connection window answered, and the site looked at on a
// real FTP server on loopback whose web space started empty.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include "app/shell_lifecycle.h"
#include "app/startup.h"
#include "base/german_number.h"
#include "base/ini_file.h"
#include "base/paths.h"
#include "connection/memory_passwords.h"
#include "e2e/publish/test_servers.h"
#include "generator/site_builders.h"
#include "generator/vehicle_pages.h"
#include "generator/webspace_kit.h"
#include "gui/app/composition_root.h"
#include "gui/app/main_window.h"
#include "gui/connection/connection_window.h"
#include "gui/connection/send_commands.h"
#include "gui/editor/page_editor.h"
#include "gui/editor/page_widgets.h"
#include "gui/toolkit/data_source.h"
#include "gui/toolkit/db_rich_edit.h"
#include "sample/demo_site.h"
#include "store/branch_registry.h"
#include "store/connection.h"
#include "store/schema.h"
#include "support/temp_dir.h"

namespace karvista::gui {
namespace {

using base::Button;
using base::ScriptedInteraction;

const QString kPassword = QStringLiteral("senden-ftp-3");

// Writes every table of an in-memory branch into the branch's table files, every row dirty
// as after entering it.
void StoreBranch(const generator::MemorySiteSource& source, const QString& dir) {
  store::Connection c(dir);
  c.Connect();
  for (const store::TableDef& def : store::SiteTables()) {
    if (!source.HasTable(def.name) || !c.TableExists(def.name)) continue;
    const QString table = store::QuoteIdentifier(def.name);
    c.Execute(QStringLiteral("DELETE FROM %1").arg(table));
    for (const generator::SiteRow& row : source.Rows(def.name)) {
      QStringList names, marks;
      QVariantMap params;
      int i = 0;
      for (const store::FieldDef& f : def.fields) {
        const bool dirty = f.name.compare(QStringLiteral("dirty"), Qt::CaseInsensitive) == 0;
        if (!dirty && (!row.Has(f.name) || row.IsNull(f.name))) continue;
        names << store::QuoteIdentifier(f.name);
        marks << QStringLiteral(":p%1").arg(i);
        QVariant value = dirty ? QVariant(1) : row.Value(f.name);
        if (f.type == store::FieldType::kBlob) value = source.Blob(def.name, row.key(), f.name);
        params.insert(QStringLiteral("p%1").arg(i), value);
        ++i;
      }
      if (names.isEmpty()) continue;
      c.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                params);
    }
  }
}

// The program's main window with the data module, the editor and its commands on a data
// directory whose own FTP account is an empty web space on the loopback server.
class SendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base::SetProgramDirectory(dir_.File(QStringLiteral("data/")));
    base::SetSiteDirectory(QString());
    QDir().mkpath(dir_.File(QStringLiteral("ftp/www")));
    karvista::testing::FtpTestServer::Options o;
    o.root = dir_.File(QStringLiteral("ftp"));
    o.password = kPassword;
    o.log = dir_.File(QStringLiteral("ftp.log"));
    ftp_ = std::make_unique<karvista::testing::FtpTestServer>(o);
    ASSERT_GT(ftp_->port(), 0);
    keyring_.Store(ftp_->host(), QStringLiteral("web"), kPassword);
  }
  void TearDown() override {
    adapter_.reset();
    window_.reset();
    lifecycle_.reset();
    base::SetSiteDirectory(QString());
  }

  void UseOwnAccount(base::IniFile& s) {
    s.WriteString("Konto", "FTPServer", ftp_->host());
    s.WriteString("Konto", "FTPUser", "web");
    s.WriteString("Konto", "FTPVz", "www");
    // A published site needs its address; the own account names it.
    s.WriteString("Konto", "URL", "www.autohaus-gross.example");
    s.WriteInteger("Optionen", "FTPS", 0);
  }

  // The sample dealership, as a new dealer has it after the first start.
  void OpenDemo() {
    {
      ScriptedInteraction quiet;
      sample::CreateDemoDealership(base::ProgramDirectory(), quiet);
    }
    Open();
  }
  // A branch with many pictures (every page active, several entries each).
  void OpenLarge() {
    base::IniFile s(base::ProgramDirectory() + QStringLiteral("Qel.dat"));
    ScriptedInteraction quiet;
    const QString id = QStringLiteral("20001GROSSHAUS001");
    store::CreateFirstBranch(s, base::ProgramDirectory(), id, QStringLiteral("Autohaus Groß"),
                             quiet);
    StoreBranch(generator::testing::LargeBranch(6, 3),
                store::BranchDirectoryOf(base::ProgramDirectory(), id));
    Open();
  }
  void Open() {
    lifecycle_ =
        std::make_unique<app::ShellLifecycle>(app::ParseStartupArguments({}), interaction_);
    window_ = std::make_unique<MainWindow>(*lifecycle_);
    UseOwnAccount(lifecycle_->settings());
    adapter_ =
        std::make_unique<SiteDataModuleAdapter>(*window_, lifecycle_->settings(), interaction_);
    window_->SetDataModule(adapter_.get());
    send_ = adapter_->send_commands();
    ASSERT_NE(send_, nullptr);
    send_->SetPasswordStore(&keyring_);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
  PageEditor& editor() { return adapter_->editor(); }
  store::SiteDataModule& data() { return adapter_->data(); }
  QString Remote(const QString& path) const { return dir_.File(QStringLiteral("ftp/www/")) + path; }
  QString RemoteText(const QString& path) const {
    QFile f(Remote(path));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  QString Query(const QString& sql) {
    const store::Rows rows = data().connection().Query(sql);
    return rows.empty() ? QString() : rows.front().At(0).toString();
  }
  int DirtyRows() {
    int n = 0;
    for (const store::TableDef& def : store::SiteTables()) {
      bool has = false;
      for (const store::FieldDef& f : def.fields) has |= f.name == QStringLiteral("dirty");
      if (has && data().connection().TableExists(def.name))
        n += Query(QStringLiteral("SELECT count(*) FROM %1 WHERE dirty <> 0")
                       .arg(store::QuoteIdentifier(def.name)))
                 .toInt();
    }
    return n;
  }
  // STOR commands of the site's pictures (the kit's travel under a temporary dot name).
  int PictureStors() const {
    QFile f(dir_.File(QStringLiteral("ftp.log")));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    static const QRegularExpression re(QStringLiteral(R"(^STOR [^.][^/]*\.(jpg|png|gif)$)"));
    int n = 0;
    for (const QByteArray& line : f.readAll().split('\n'))
      n += re.match(QString::fromUtf8(line)).hasMatch() ? 1 : 0;
    return n;
  }
  QStringList RemotePictures() const {
    return QDir(Remote(QStringLiteral("images")))
        .entryList({"*.jpg", "*.png", "*.gif"}, QDir::Files, QDir::Name);
  }
  // Answers the connection window like a dealer: "Daten senden" (or "Empfangen"), then
  // "Fertig" once it is done; what the window showed is kept.
  void AnswerWindow() {
    send_->SetWindowShower([this](ConnectionWindow& w) {
      w.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
      opened_with_ = w.status_label()->text();
      QTest::mouseClick(w.start_button(), Qt::LeftButton);
      ended_with_ = w.status_label()->text();
      closed_with_ = w.cancel_button()->text();
      QTest::mouseClick(w.cancel_button(), Qt::LeftButton);
    });
  }
  // A value posted through the table object, as another window of the program would.
  void SetFirst(const char* table, const char* field, const QVariant& value) {
    store::RecordSet& set = data().Table(QString::fromLatin1(table));
    set.First();
    set.Edit();
    set.SetValue(QString::fromLatin1(field), value);
    ASSERT_TRUE(set.Post());
  }
  QLineEdit* Field(int page, const char* name) {
    return editor().page(page)->findChild<QLineEdit*>(QString::fromLatin1(name));
  }

  karvista::testing::TempDir dir_;
  ScriptedInteraction interaction_;
  karvista::testing::MemoryPasswords keyring_;
  std::unique_ptr<karvista::testing::FtpTestServer> ftp_;
  std::unique_ptr<app::ShellLifecycle> lifecycle_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<SiteDataModuleAdapter> adapter_;
  SendCommands* send_ = nullptr;
  QString opened_with_, ended_with_, closed_with_;
};

TEST_F(SendTest, NewPriceOfAUsedCarReachesAnEmptyWebSpaceWithTheKit) {
  OpenDemo();
  QAction* send = window_->command(Command::kSend);
  ASSERT_TRUE(send->isEnabled());
  EXPECT_EQ(send->toolTip(),
            "Sendet die hier eingegeben Daten ins Internet und aktualisiert damit den "
            "Internetauftritt.");
  editor().ShowPage(17);
  QLineEdit* price = Field(17, "Preis");
  ASSERT_NE(price, nullptr);
  price->setFocus();
  price->selectAll();
  QTest::keyClicks(price, "23456");
  AnswerWindow();
  send->trigger();
  EXPECT_EQ(opened_with_, "Daten senden");
  EXPECT_EQ(ended_with_, "Übertragung beendet");
  EXPECT_EQ(closed_with_, "Fertig");
  EXPECT_EQ(interaction_.texts(), QStringList{"Alle Seiten wurden übertragen"});

  EXPECT_TRUE(RemoteText("geb.php").contains(generator::PriceText("23456")));
  EXPECT_EQ(Query("SELECT Preis FROM geb ORDER BY ID LIMIT 1"), "23456");
  EXPECT_EQ(DirtyRows(), 0);
  // The kit, byte for byte, with its version file and the mail configuration of the branch.
  const QString kit = generator::WebspaceKitDirectory();
  const QStringList kit_files = generator::WebspaceKitFiles(kit, false);
  ASSERT_GT(kit_files.size(), 20);
  for (const QString& file : kit_files) {
    if (file == "mobil/mail.php") continue;  // may be the site's own
    QFile a(kit + file), b(Remote(file));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << file.toStdString();
    EXPECT_EQ(a.readAll(), b.readAll()) << file.toStdString();
  }
  const QString mail = Query("SELECT Email FROM kontakt").trimmed();
  const QString conf = RemoteText("qv2mail.conf.php");
  EXPECT_TRUE(conf.contains(QStringLiteral("'10001' => '%1'").arg(mail))) << conf.toStdString();
  EXPECT_TRUE(QFile::exists(Remote("images/restore.zip")));
  // The editor shows the state after the run, nothing pending.
  EXPECT_EQ(Field(17, "Preis")->text(), "23.456");

  // Nothing changed: pages again, no picture, no kit.
  const int pictures = PictureStors();
  EXPECT_GT(pictures, 0);
  interaction_.Clear();
  send->trigger();
  EXPECT_EQ(ended_with_, "Übertragung beendet");
  EXPECT_EQ(PictureStors(), pictures);
  QFile log(dir_.File(QStringLiteral("ftp.log")));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_EQ(log.readAll().count("STOR .htkv-layout2.css"), 1);
}

TEST_F(SendTest, ReceivedBackupReplacesAChangedTableAndTheEditorShowsIt) {
  OpenDemo();
  AnswerWindow();
  window_->command(Command::kSend)->trigger();
  ASSERT_EQ(ended_with_, "Übertragung beendet");
  const QString published = Query("SELECT Preis FROM geb ORDER BY ID LIMIT 1");
  ASSERT_FALSE(published.isEmpty());
  // Changed and posted, then changed again in the editor and not posted.
  SetFirst("TableGeb", "Preis", 11111);
  editor().ReloadEditor();
  editor().ShowPage(17);
  QLineEdit* price = Field(17, "Preis");
  ASSERT_EQ(price->text(), "11.111");
  price->setFocus();
  price->selectAll();
  QTest::keyClicks(price, "99999");

  interaction_.Clear();
  interaction_.Queue(Button::kYes);
  QAction* receive = window_->receive_backup_action();
  ASSERT_TRUE(receive->isEnabled());
  receive->trigger();
  EXPECT_EQ(opened_with_, "Datensicherung empfangen");
  EXPECT_EQ(ended_with_, "Datenwiederherstellung beendet");
  ASSERT_GE(interaction_.shown().size(), 2);
  EXPECT_TRUE(interaction_.shown()[0].text.startsWith(
      "Wollen Sie wirklich eine Datensicherung empfangen?"));
  EXPECT_EQ(interaction_.texts().last(), "Datensicherung wurde eingespielt.");
  EXPECT_EQ(Query("SELECT Preis FROM geb ORDER BY ID LIMIT 1"), published);
  EXPECT_EQ(Field(17, "Preis")->text(), base::FormatGermanNumber(published.toLongLong()));
  // Nothing old is written over the restored record afterwards.
  editor().FlushAll();
  data().PostPendingEdits();
  EXPECT_EQ(Query("SELECT Preis FROM geb ORDER BY ID LIMIT 1"), published);
}

TEST_F(SendTest, AbbrechenAmongThePicturesKeepsTheDirtyFlagsForTheNextSend) {
  OpenLarge();
  const int dirty = DirtyRows();
  ASSERT_GT(dirty, 20);
  bool cancelled = false;
  send_->SetWindowShower([&](ConnectionWindow& w) {
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QObject::connect(&w, &ConnectionWindow::PositionShown, &w, [&](int position, int) {
      if (cancelled || w.status_label()->text() != "Übertrage Bilder" || position < 9) return;
      cancelled = true;
      EXPECT_TRUE(w.cancel_button()->isEnabled());
      QTest::mouseClick(w.cancel_button(), Qt::LeftButton);
    });
    QTest::mouseClick(w.start_button(), Qt::LeftButton);
    ended_with_ = w.status_label()->text();
    closed_with_ = w.cancel_button()->text();
    EXPECT_TRUE(w.isVisible());
    QTest::mouseClick(w.cancel_button(), Qt::LeftButton);
  });
  window_->command(Command::kSend)->trigger();
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(ended_with_, "Übertragung fehlgeschlagen");
  EXPECT_EQ(closed_with_, "Abbrechen");
  EXPECT_TRUE(interaction_.texts().last().startsWith("Die Übertragung wurde abgebrochen."));
  EXPECT_EQ(DirtyRows(), dirty);
  const QStringList partial = RemotePictures();
  EXPECT_FALSE(QFile::exists(Remote("images/restore.zip")));

  AnswerWindow();
  interaction_.Clear();
  window_->command(Command::kSend)->trigger();
  EXPECT_EQ(ended_with_, "Übertragung beendet");
  EXPECT_EQ(DirtyRows(), 0);
  const QStringList complete = RemotePictures();
  EXPECT_GT(complete.size(), partial.size());
  for (const QString& p : partial) EXPECT_TRUE(complete.contains(p)) << p.toStdString();
  EXPECT_TRUE(QFile::exists(Remote("images/restore.zip")));
}

// The checks before sending: an address the contact forms cannot use, or the sample privacy
// text, opens the tab to mend instead of the connection window.
TEST_F(SendTest, ChecksBeforeSendingSwitchToTheTabToMend) {
  OpenDemo();
  bool window_opened = false;
  send_->SetWindowShower([&](ConnectionWindow&) { window_opened = true; });
  const struct {
    const char* mail;
    bool sample_privacy;
    int tab;
  } kCases[] = {
      {"", false, SendCommands::kContactPage},
      {"info@", false, SendCommands::kContactPage},
      {"info at autohaus.de", false, SendCommands::kContactPage},
      {"verkauf@autohaus-sonnental.example", true, SendCommands::kPrivacyPage},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.mail);
    SetFirst("TableKontakt", "Email", QString::fromUtf8(c.mail));
    SetFirst("TableAllgemein", "ds",
             c.sample_privacy ? QStringLiteral("MUSTERDATENSCHUTZERKLÄRUNG") : QString("Text"));
    editor().ReloadEditor();
    editor().ShowPage(17);
    interaction_.Clear();
    send_->Send();
    EXPECT_FALSE(window_opened);
    ASSERT_EQ(interaction_.shown().size(), 1);
    EXPECT_EQ(interaction_.shown()[0].kind, ScriptedInteraction::Kind::kWarning);
    EXPECT_EQ(editor().current_page(), c.tab);
    if (c.tab == SendCommands::kContactPage) {
      EXPECT_EQ(interaction_.texts()[0],
                "Bitte geben Sie auf der Karteikarte Kontakt eine gültige Mailadresse ein.");
    }
  }
}

}  // namespace
}  // namespace karvista::gui
