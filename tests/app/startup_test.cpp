#include "app/startup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "base/error.h"
#include "base/ini_file.h"
#include "base/paths.h"
#include "platform/rights.h"
#include "support/temp_dir.h"

namespace karvista::app {
namespace {

using base::Button;
using base::ScriptedInteraction;
using karvista::testing::TempDir;

struct SwitchCase {
  QStringList arguments;
  bool debug_noadmin;
  bool repdoc;
};
void PrintTo(const SwitchCase& c, std::ostream* os) {
  *os << '[' << c.arguments.join(' ').toStdString() << ']';
}

class SwitchTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchTest, OnlyTheFirstArgumentCountsWithoutRegardToCase) {
  const SwitchCase& c = GetParam();
  const StartupArguments args = ParseStartupArguments(c.arguments);
  EXPECT_EQ(args.debug_noadmin, c.debug_noadmin) << c.arguments.join(' ').toStdString();
  EXPECT_EQ(args.repdoc, c.repdoc) << c.arguments.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, SwitchTest,
    ::testing::Values(SwitchCase{{}, false, false}, SwitchCase{{"/debug:noadmin"}, true, false},
                      SwitchCase{{"/DEBUG:NoAdmin"}, true, false},
                      SwitchCase{{"repdoc"}, false, true}, SwitchCase{{"-REPDOC"}, false, true},
                      SwitchCase{{"/RepDoc"}, false, true},
                      SwitchCase{{"--data-dir", "/tmp/x", "/repdoc"}, false, true},
                      SwitchCase{{"/repdoc", "/debug:noadmin"}, false, true},
                      SwitchCase{{"x", "/repdoc"}, false, false},
                      SwitchCase{{"repdoc2"}, false, false},
                      SwitchCase{{"/debug:noadmin2"}, false, false}));

TEST(StartupArgumentsTest, DataDirAndInternalFlagAreTakenOutWherevertheyStand) {
  const StartupArguments args = ParseStartupArguments(
      {"--exit-when-shown", "/debug:noadmin", "--data-dir", "/srv/daten", "weiter"});
  EXPECT_EQ(args.data_dir, QStringLiteral("/srv/daten"));
  EXPECT_TRUE(args.exit_when_shown);
  EXPECT_EQ(args.rest, (QStringList{"/debug:noadmin", "weiter"}));
  EXPECT_TRUE(args.debug_noadmin);
  EXPECT_EQ(ParseStartupArguments({"--data-dir=/a b"}).data_dir, QStringLiteral("/a b"));
  EXPECT_THROW(ParseStartupArguments({"--data-dir"}), Error);
}

TEST(StartupArgumentsTest, PrepareDataDirectoryCreatesAMissingDirectory) {
  TempDir dir;
  const QString target = dir.File(QStringLiteral("neu/daten"));
  PrepareDataDirectory(target);
  EXPECT_TRUE(QFileInfo(target).isDir());
  EXPECT_EQ(base::ProgramDirectory(), target + QLatin1Char('/'));

  dir.Write(QStringLiteral("datei"), "x");
  EXPECT_THROW(PrepareDataDirectory(dir.File(QStringLiteral("datei/unter"))), Error);
}

const QString kExpectedRightsText = QString::fromUtf8(
    "Dieses Programm kann unter Windows Vista/Windows 7 nur mit Administrator-Rechten gestartet "
    "werden.\r\n\r\n\xC3\x9C"
    "ber den OK-Button erhalten Sie eine Anleitung, wie Sie das "
    "Programm mit Administratorrechten starten.");

TEST(RightsCheckTest, NoAdminSwitchAsksWithTheExactTextAndShowsTheGuideOnOk) {
  ScriptedInteraction interaction;
  interaction.Queue(Button::kOk);
  int guides = 0;
  const bool go_on =
      CheckRightsAtStart(ParseStartupArguments({"/Debug:NoAdmin"}), platform::CurrentSystemRights(),
                         interaction, [&] { ++guides; });
  EXPECT_FALSE(go_on);
  EXPECT_EQ(guides, 1);
  ASSERT_EQ(interaction.shown().size(), 1);
  const auto& shown = interaction.shown().first();
  EXPECT_EQ(shown.kind, ScriptedInteraction::Kind::kQuestion);
  EXPECT_EQ(shown.caption, QString::fromUtf8("Ungen\xC3\xBCgende Rechte"));
  EXPECT_EQ(shown.text, kExpectedRightsText);
  EXPECT_EQ(shown.buttons, (QList<Button>{Button::kOk, Button::kCancel}));
  EXPECT_EQ(shown.icon, base::Icon::kError);
}

TEST(RightsCheckTest, CancelEndsWithoutGuideAndRightsPresentAskNothing) {
  ScriptedInteraction interaction;
  interaction.Queue(Button::kCancel);
  int guides = 0;
  EXPECT_FALSE(CheckRightsAtStart(ParseStartupArguments({"/debug:noadmin"}), {0, true}, interaction,
                                  [&] { ++guides; }));
  EXPECT_EQ(guides, 0);

  interaction.Clear();
  EXPECT_TRUE(CheckRightsAtStart(ParseStartupArguments({"/repdoc"}), {10, false}, interaction,
                                 [&] { ++guides; }));
  EXPECT_TRUE(interaction.shown().isEmpty());
}

TEST(EngineConfigurationTest, WritesWhatIsMissingOrWrong) {
  TempDir dir;
  dir.Write(QStringLiteral("adslocal.cfg"),
            "[SETTINGS]\r\nERROR_ASSERT_LOGS=C:\\alt\\\r\nANSI_CHAR_SET=USA\r\nFLUSH_FREQUENCY="
            "20000\r\n");
  EXPECT_TRUE(EnsureEngineConfiguration(dir.path()));
  const QByteArray expected = "[SETTINGS]\r\nERROR_ASSERT_LOGS=" + dir.path().toUtf8() +
                              "\r\nANSI_CHAR_SET=German\r\nFLUSH_FREQUENCY=20000\r\n";
  EXPECT_EQ(dir.Read(QStringLiteral("adslocal.cfg")), expected);

  TempDir empty;
  EXPECT_TRUE(EnsureEngineConfiguration(empty.path()));
  base::IniFile config(empty.File(QStringLiteral("adslocal.cfg")));
  EXPECT_EQ(config.ReadString("settings", "error_assert_logs", {}), empty.path());
  EXPECT_EQ(config.ReadString("SETTINGS", "ANSI_CHAR_SET", {}), QStringLiteral("German"));
}

TEST(EngineConfigurationTest, ARightFileStaysByteForByteAndKeepsItsTime) {
  TempDir dir;
  // Odd spacing, a comment, lower-case names and no final line break: all of it must stay.
  const QByteArray content =
      "; Engine\r\n[settings]\r\nansi_char_set = German\r\n"
      "Error_Assert_Logs=" +
      dir.path().toUtf8() + "\r\nX=1";
  dir.Write(QStringLiteral("adslocal.cfg"), content);
  const QString path = dir.File(QStringLiteral("adslocal.cfg"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  const QDateTime old_time = QDateTime::currentDateTime().addSecs(-3600);
  ASSERT_TRUE(file.setFileTime(old_time, QFileDevice::FileModificationTime));
  file.close();

  EXPECT_FALSE(EnsureEngineConfiguration(dir.path()));
  EXPECT_EQ(dir.Read(QStringLiteral("adslocal.cfg")), content);
  EXPECT_EQ(QFileInfo(path).lastModified().toSecsSinceEpoch(), old_time.toSecsSinceEpoch());
}

struct BranchCase {
  QByteArray settings;
  QStringList captions;
  bool visible;
};
void PrintTo(const BranchCase& c, std::ostream* os) {
  *os << '[' << c.captions.join('|').toStdString() << (c.visible ? "] shown" : "] hidden");
}

class BranchMenuTest : public ::testing::TestWithParam<BranchCase> {};

TEST_P(BranchMenuTest, ItemsFromNamesAndHiddenOnlyForExactlyOne) {
  TempDir dir;
  dir.Write(QStringLiteral("Qel.dat"), GetParam().settings);
  const BranchMenu menu = ReadBranchMenu(base::IniFile(dir.File(QStringLiteral("Qel.dat"))));
  EXPECT_EQ(menu.captions, GetParam().captions);
  EXPECT_EQ(menu.visible, GetParam().visible);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, BranchMenuTest,
    ::testing::Values(
        BranchCase{"", {""}, false},  // no Anzahl: one branch, the menu stays hidden
        BranchCase{"[Allgemein]\nAnzahl=0\nName1=Alt\n", {}, true},
        BranchCase{"[Allgemein]\nAnzahl=1\nName1=Autohaus Nord\n", {"Autohaus Nord"}, false},
        BranchCase{"[Allgemein]\nAnzahl=2\nName1=Nord\nName2=S\xC3\xBC"
                   "d\nName3=Ost\n",
                   {"Nord", QString::fromUtf8("S\xC3\xBC"
                                              "d")},
                   true},
        BranchCase{"[Allgemein]\nAnzahl=3\nName1=Nord\nName3=Ost\n", {"Nord", "", "Ost"}, true}));

TEST(ReleaseNewsTest, ShownUntilFinishedUnlessRepdocAndKeptWhenAskedAgain) {
  TempDir dir;
  base::IniFile settings(dir.File(QStringLiteral("Qel.dat")));
  EXPECT_TRUE(ShouldShowReleaseNews(settings, ParseStartupArguments({})));
  EXPECT_FALSE(ShouldShowReleaseNews(settings, ParseStartupArguments({"/REPDOC"})));

  FinishReleaseNews(settings, true);
  EXPECT_FALSE(QFileInfo::exists(settings.path()));
  EXPECT_TRUE(ShouldShowReleaseNews(settings, ParseStartupArguments({})));

  FinishReleaseNews(settings, false);
  EXPECT_EQ(settings.ReadInteger("Allgemein", "VersionTip", 0), 3090);
  EXPECT_FALSE(ShouldShowReleaseNews(settings, ParseStartupArguments({})));

  settings.WriteInteger("Allgemein", "VersionTip", 3079);
  EXPECT_TRUE(ShouldShowReleaseNews(settings, ParseStartupArguments({})));
  EXPECT_FALSE(ReleaseNews().isEmpty());
}

TEST(CaptionTest, ReleaseNumberAndBranch) {
  EXPECT_EQ(MainWindowCaption(), QStringLiteral("Karvista 3.09.0"));
  EXPECT_EQ(MainWindowCaption("12345ABCDEFGHIJKL", "Autohaus Nord"),
            QStringLiteral("Karvista 3.09.0 : 12345ABCDEFGHIJKL Autohaus Nord"));
}

}  // namespace
}  // namespace karvista::app
