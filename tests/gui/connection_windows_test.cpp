#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "base/ini_file.h"
#include "base/interaction.h"
#include "connection/memory_passwords.h"
#include "gui/app/options_dialog.h"
#include "gui/connection/connection_window.h"
#include "gui/connection/proxy_settings_dialog.h"
#include "gui/connection/tonline_dialog.h"
#include "support/temp_dir.h"

namespace karvista::gui {
namespace {

using base::ScriptedInteraction;
using connection::TransferMode;

class ConnectionWindowsTest : public ::testing::Test {
 protected:
  ConnectionWindowsTest() : settings_(dir_.File(QStringLiteral("Qel.dat"))) {}
  QByteArray File() const { return dir_.Read(QStringLiteral("Qel.dat")); }

  karvista::testing::TempDir dir_;
  base::IniFile settings_;
  ScriptedInteraction interaction_;
  connection::NoDialUpService none_;
  karvista::testing::MemoryPasswords keyring_;
};

TEST_F(ConnectionWindowsTest, ModeOneOffersTheTransferOptionsModeTwoDoesNot) {
  ConnectionWindow send(TransferMode::kPublish, settings_, interaction_, none_);
  EXPECT_EQ(send.windowTitle(), "Internetverbindung");
  EXPECT_EQ(send.start_button()->text(), "Daten senden");
  EXPECT_EQ(send.status_label()->text(), "Daten senden");
  EXPECT_TRUE(send.safe_mode_box()->isEnabled());
  EXPECT_TRUE(send.fast_transfer_box()->isEnabled());
  EXPECT_EQ(send.entry_list()->currentText(), "Keine Wählverbindung!");
  EXPECT_TRUE(send.manual_box()->isChecked());
  EXPECT_FALSE(send.entry_list()->isEnabled());
  EXPECT_FALSE(send.hang_up_button()->isEnabled());
  EXPECT_EQ(send.property("helpContext").toInt(), 100);

  ConnectionWindow restore(TransferMode::kRestore, settings_, interaction_, none_);
  EXPECT_EQ(restore.start_button()->text(), "Empfangen");
  EXPECT_EQ(restore.status_label()->text(), "Datensicherung empfangen");
  EXPECT_FALSE(restore.safe_mode_box()->isEnabled());
  EXPECT_FALSE(restore.fast_transfer_box()->isEnabled());
  // Loading the values wrote nothing.
  EXPECT_TRUE(File().isEmpty());
}

TEST_F(ConnectionWindowsTest, BoxesStoreWhenClickedAndTheListFollowsTheManualBox) {
  ConnectionWindow w(TransferMode::kPublish, settings_, interaction_, none_);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QTest::mouseClick(w.manual_box(), Qt::LeftButton, {}, QPoint(4, w.manual_box()->height() / 2));
  EXPECT_FALSE(settings_.ReadBool("Verbindung", "Manuell", true));
  EXPECT_TRUE(w.entry_list()->isEnabled());
  QTest::mouseClick(w.fast_transfer_box(), Qt::LeftButton, {},
                    QPoint(4, w.fast_transfer_box()->height() / 2));
  EXPECT_TRUE(settings_.ReadBool("Verbindung", "sTransfer", false));
  EXPECT_EQ(settings_.ReadInteger("Verbindung", "sTransferCount", 0), 3);
  // Without dial-up networking the start stops at the entry's data and runs nothing.
  bool ran = false;
  w.SetTransfer([&] { return ran = true; });
  QTest::mouseClick(w.start_button(), Qt::LeftButton);
  EXPECT_FALSE(ran);
  ASSERT_EQ(interaction_.texts().size(), 1);
  EXPECT_TRUE(interaction_.texts()[0].startsWith("Wähldaten holen fehlgeschlagen: "));
  EXPECT_TRUE(w.start_button()->isEnabled());
  EXPECT_TRUE(w.isVisible());
}

TEST_F(ConnectionWindowsTest, FailureKeepsTheWindowOpenSuccessEndsWithFertig) {
  ConnectionWindow w(TransferMode::kPublish, settings_, interaction_, none_);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  bool ok = false;
  w.SetTransfer([&] {
    w.SetMaximum(4);
    w.Step(3);
    EXPECT_EQ(w.progress_bar()->value(), 3);
    return ok;
  });
  QTest::mouseClick(w.start_button(), Qt::LeftButton);
  EXPECT_EQ(w.status_label()->text(), "Übertragung fehlgeschlagen");
  EXPECT_EQ(w.cancel_button()->text(), "Abbrechen");
  EXPECT_TRUE(w.start_button()->isEnabled());
  EXPECT_TRUE(w.isVisible());
  ok = true;
  QTest::mouseClick(w.start_button(), Qt::LeftButton);
  EXPECT_EQ(w.status_label()->text(), "Übertragung beendet");
  EXPECT_EQ(w.cancel_button()->text(), "Fertig");
  EXPECT_FALSE(w.start_button()->isEnabled());
  QTest::mouseClick(w.cancel_button(), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_TRUE(settings_.ReadBool("Verbindung", "Manuell", false));
}

TEST_F(ConnectionWindowsTest, ProxySettingsCheckTheFieldsAndKeepTheOtherKeys) {
  settings_.WriteInteger("Optionen", "FTPS", 2);
  settings_.WriteString("Optionen", "FTPSZertifikat", "/etc/hoster.pem");
  const QByteArray before = File();
  ProxySettingsDialog d(settings_, interaction_, none_, &keyring_);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  EXPECT_EQ(d.windowTitle(), "Proxyeinstellungen");
  EXPECT_FALSE(d.host_edit()->isEnabled());
  EXPECT_TRUE(d.passive_box()->isChecked());
  QTest::mouseClick(d.proxy_box(), Qt::LeftButton, {}, QPoint(4, d.proxy_box()->height() / 2));
  EXPECT_TRUE(d.host_edit()->isEnabled());
  QTest::keyClicks(d.host_edit(), "proxy.firma.de");
  QTest::mouseClick(d.ok_button(), Qt::LeftButton);
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(interaction_.texts(),
            QStringList{"Wenn Sie 'Proxy' gewählt haben, müssen Sie alle Felder im \r\n"
                        "Proxy-Bereich ausfüllen."});
  QTest::keyClicks(d.port_edit(), "70000");
  QTest::mouseClick(d.ok_button(), Qt::LeftButton);
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(File(), before);
  d.port_edit()->setText("3128");
  QTest::mouseClick(d.ok_button(), Qt::LeftButton);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(settings_.ReadString("Optionen", "PPort", ""), "3128");
  EXPECT_EQ(settings_.ReadString("Optionen", "PIP1", ""), "proxy.firma.de");
  EXPECT_TRUE(settings_.ReadBool("Optionen", "Proxy", false));
  EXPECT_EQ(settings_.ReadInteger("Optionen", "FTPS", 0), 2);
  EXPECT_EQ(settings_.ReadString("Optionen", "FTPSZertifikat", ""), "/etc/hoster.pem");
}

TEST_F(ConnectionWindowsTest, TOnlineDialogKeepsItsFieldsAndThePasswordInTheKeyring) {
  TOnlineDialog d(settings_, interaction_, none_, &keyring_);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  EXPECT_EQ(d.windowTitle(), "T-Online Einstellungen");
  QTest::keyClicks(d.number_edit(), "123456");
  QTest::keyClicks(d.line_edit(), "000111222333");
  QTest::keyClicks(d.password_edit(), "kennwort-9");
  QTest::mouseClick(d.ok_button(), Qt::LeftButton);
  // No dial-up networking here: the entry is not made, the data are kept.
  EXPECT_EQ(interaction_.texts(),
            QStringList{"Verbindung erstellen fehlgeschlagen. Fehlercode 13"});
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(settings_.ReadString("DFU", "TONR", ""), "123456####");
  EXPECT_EQ(settings_.ReadString("DFU", "ANNR", ""), "000111222333");
  EXPECT_FALSE(File().contains("kennwort-9"));
  TOnlineDialog again(settings_, interaction_, none_, &keyring_);
  EXPECT_EQ(again.password_edit()->text(), "kennwort-9");
}

TEST_F(ConnectionWindowsTest, OptionsHoldTheEncryptionAndTheOwnAccount) {
  OptionsDialog d(settings_, interaction_, nullptr, &keyring_);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  EXPECT_EQ(d.ftps_choice()->currentIndex(), 1);
  EXPECT_EQ(d.ftps_choice()->count(), 3);
  d.ftps_choice()->setCurrentIndex(2);
  QTest::keyClicks(d.server_edit(), "ftp.hoster.de");
  QTest::mouseClick(d.ok_button(), Qt::LeftButton);
  EXPECT_TRUE(d.isVisible());  // a server without a user is refused
  EXPECT_EQ(interaction_.shown().size(), 1);
  QTest::keyClicks(d.user_edit(), "web42");
  QTest::keyClicks(d.folder_edit(), "htdocs");
  QTest::keyClicks(d.password_edit(), "ftp-geheim-1");
  QTest::mouseClick(d.ok_button(), Qt::LeftButton);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(settings_.ReadInteger("Optionen", "FTPS", 0), 2);
  EXPECT_EQ(settings_.ReadString("Konto", "FTPServer", ""), "ftp.hoster.de");
  EXPECT_EQ(settings_.ReadString("Konto", "FTPUser", ""), "web42");
  EXPECT_EQ(settings_.ReadString("Konto", "FTPVz", ""), "htdocs");
  EXPECT_EQ(keyring_.stored.value("ftp.hoster.de|web42"), "ftp-geheim-1");
  EXPECT_FALSE(File().contains("ftp-geheim-1"));
}

}  // namespace
}  // namespace karvista::gui
