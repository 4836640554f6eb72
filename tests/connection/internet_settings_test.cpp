#include "connection/internet_settings.h"

#include <gtest/gtest.h>

#include "base/ini_file.h"
#include "base/interaction.h"
#include "connection/memory_passwords.h"
#include "publish/password_store.h"
#include "support/temp_dir.h"

namespace karvista::connection {
namespace {

using testing::MemoryPasswords;

TEST(ProxySettingsTest, WhatOkAccepts) {
  const QString fill = QStringLiteral(
      "Wenn Sie 'Proxy' gewählt haben, müssen Sie alle Felder im \r\nProxy-Bereich ausfüllen.");
  const struct {
    bool proxy;
    const char* host;
    const char* port;
    bool accepted;
    bool fill_message;
  } kCases[] = {
      {true, "proxy.firma.de", "8080", true, false},
      {true, "proxy.firma.de", "", false, true},
      {true, "", "8080", false, true},
      {true, "proxy.firma.de", "0", false, false},
      {true, "proxy.firma.de", "65536", false, false},
      {true, "proxy.firma.de", "80a", false, false},
      {true, "10.0.0.1", "65535", true, false},
      {false, "", "", true, false},  // stored as they are, even empty
      {false, "alt", "", true, false},
      {false, "", "abc", false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.host) + ":" + c.port);
    ProxySettings p{c.proxy, QString::fromUtf8(c.host), QString::fromUtf8(c.port), true};
    const std::optional<QString> problem = p.Problem();
    EXPECT_EQ(!problem.has_value(), c.accepted);
    if (c.fill_message) {
      EXPECT_EQ(problem.value_or(QString()), fill);
    } else if (problem) {
      EXPECT_TRUE(problem->contains(QStringLiteral("1 bis 65535"))) << problem->toStdString();
    }
  }
}

TEST(ProxySettingsTest, SavingKeepsTheKeysItDoesNotShow) {
  karvista::testing::TempDir dir;
  base::IniFile s(dir.File(QStringLiteral("Qel.dat")));
  s.WriteInteger("Optionen", "FTPS", 2);
  s.WriteString("Optionen", "FTPSZertifikat", "/etc/ssl/hoster.pem");
  ProxySettings loaded = ProxySettings::Load(s);
  EXPECT_FALSE(loaded.proxy);
  EXPECT_TRUE(loaded.passive);
  ProxySettings{true, " proxy ", "3128", false}.Save(s);
  const ProxySettings back = ProxySettings::Load(s);
  EXPECT_TRUE(back.proxy);
  EXPECT_EQ(back.host, "proxy");
  EXPECT_EQ(back.port, "3128");
  EXPECT_FALSE(back.passive);
  EXPECT_EQ(s.ReadInteger("Optionen", "FTPS", 0), 2);
  EXPECT_EQ(s.ReadString("Optionen", "FTPSZertifikat", ""), "/etc/ssl/hoster.pem");
}

TEST(OwnAccountTest, StoredInKontoAndChecked) {
  karvista::testing::TempDir dir;
  base::IniFile s(dir.File(QStringLiteral("Qel.dat")));
  EXPECT_EQ(LoadFtpsMode(s), 1);
  SaveFtpsMode(s, 0);
  EXPECT_EQ(LoadFtpsMode(s), 0);
  OwnAccountSettings a{"ftp.hoster.de", "www", "web123", "www.autohaus.de"};
  EXPECT_FALSE(a.Problem());
  a.Save(s);
  EXPECT_EQ(s.ReadString("Konto", "FTPServer", ""), "ftp.hoster.de");
  EXPECT_EQ(OwnAccountSettings::Load(s).user, "web123");
  EXPECT_TRUE((OwnAccountSettings{"ftp.hoster.de", "", "", ""}.Problem()));
  EXPECT_TRUE((OwnAccountSettings{"ftp://ftp.hoster.de/www", "", "u", ""}.Problem()));
  EXPECT_FALSE((OwnAccountSettings{}.Problem()));
}

TEST(TOnlineTest, NumberUserAndEntry) {
  EXPECT_EQ(PaddedTOnlineNumber("123456"), "123456####");
  EXPECT_EQ(PaddedTOnlineNumber("123456789012"), "123456789012");
  TOnlineSettings t;
  t.line_id = "000123456789";
  t.number = "123456####";
  EXPECT_EQ(TOnlineUserName(t), "000123456789123456####0001");
  t.dsl = true;
  EXPECT_EQ(TOnlineUserName(t), "000123456789123456####0001@t-online.de");
  EXPECT_EQ(TOnlineEntry(t, {}).phone_number, "0191011");
  t.prefix = "0";
  const PhonebookEntry e = TOnlineEntry(t, {"USB-Modem", "modem"});
  EXPECT_EQ(e.phone_number, "0,0191011");
  EXPECT_EQ(e.name, "Karvista über T-Online");
  EXPECT_EQ(e.device.name, "USB-Modem");
}

TEST(TOnlineTest, CreatingTheEntryPadsTheNumberAndReportsFailures) {
  ScriptedDialUpService dial;
  dial.entries = {"Karvista über T-Online"};
  base::ScriptedInteraction interaction;
  TOnlineSettings t;
  t.number = "123456";
  t.line_id = "0001";
  t.password = "geheim";
  EXPECT_TRUE(CreateTOnlineEntry(dial, interaction, t, {"Modem", "modem"}));
  EXPECT_EQ(t.number, "123456####");
  EXPECT_EQ(dial.calls(),
            (QStringList{"entries", "delete Karvista über T-Online",
                         "create Karvista über T-Online", "setparams Karvista über T-Online"}));
  ASSERT_EQ(dial.stored_params.size(), 1);
  EXPECT_EQ(dial.stored_params[0].user, "0001123456####0001");
  EXPECT_EQ(dial.stored_params[0].password, "geheim");

  dial.set_dial_params_error = 1;
  EXPECT_FALSE(CreateTOnlineEntry(dial, interaction, t, {}));
  EXPECT_EQ(interaction.texts(), QStringList{"Zugangsdaten setzten fehlgeschlagen. Fehlercode 10"});
  NoDialUpService none;
  base::ScriptedInteraction on_linux;
  EXPECT_FALSE(CreateTOnlineEntry(none, on_linux, t, {}));
  EXPECT_EQ(on_linux.texts(), QStringList{"Verbindung erstellen fehlgeschlagen. Fehlercode 13"});
}

TEST(TOnlineTest, PasswordGoesToTheKeyringNeverIntoTheSettingsFile) {
  karvista::testing::TempDir dir;
  const QString path = dir.File(QStringLiteral("Qel.dat"));
  base::IniFile s(path);
  s.WriteString("DFU", "PW", "alt-im-klartext");
  MemoryPasswords keyring;
  TOnlineSettings t;
  t.number = "123456####";
  t.line_id = "0001";
  t.password = "kennwort-42";
  t.modem = "Modem";
  t.prefix = "0";
  t.dsl = true;
  EXPECT_TRUE(t.Save(s, &keyring));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_FALSE(text.contains("kennwort-42"));
  EXPECT_FALSE(text.contains("alt-im-klartext"));
  const TOnlineSettings back = TOnlineSettings::Load(s, &keyring);
  EXPECT_EQ(back.password, "kennwort-42");
  EXPECT_EQ(back.number, "123456####");
  EXPECT_TRUE(back.dsl);
  EXPECT_EQ(back.prefix, "0");
  keyring.available = false;
  EXPECT_FALSE(t.Save(s, &keyring));
  EXPECT_EQ(TOnlineSettings::Load(s, &keyring).line_id, "0001");
}

}  // namespace
}  // namespace karvista::connection
