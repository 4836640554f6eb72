#include <gtest/gtest.h>

#include "base/colour.h"
#include "base/interaction.h"
#include "base/paths.h"
#include "base/text_helpers.h"

namespace karvista::base {
namespace {

TEST(TextHelpersTest, NthToken) {
  struct Case {
    const char* text;
    const char* sep;
    int n;
    const char* expected;
  } cases[] = {
      {"a;b;c", ";", 0, "a"}, {"a;b;c", ";", 2, "c"}, {"a;b;c", ";", 3, ""},  {"a;;c", ";", 1, ""},
      {"", ";", 0, ""},       {"a||b", "||", 1, "b"}, {"abc", ";", 0, "abc"}, {"abc", ";", -1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NthToken(QString::fromUtf8(c.text), QString::fromUtf8(c.sep), c.n),
              QString::fromUtf8(c.expected))
        << c.text << " " << c.n;
  }
}

TEST(TextHelpersTest, SplitToListClearsAndSplits) {
  QStringList list{QStringLiteral("alt")};
  SplitToList(QStringLiteral("x,y,,z"), QStringLiteral(","), list);
  EXPECT_EQ(list, (QStringList{QStringLiteral("x"), QStringLiteral("y"), QString(),
                               QStringLiteral("z")}));
  SplitToList(QString(), QStringLiteral(","), list);
  EXPECT_TRUE(list.isEmpty());
}

TEST(TextHelpersTest, ObfuscateMailAddress) {
  EXPECT_EQ(ObfuscateMailAddress(QStringLiteral("info@autohaus.de")),
            QStringLiteral("info&#8203;@autohaus.de"));
  EXPECT_EQ(ObfuscateMailAddress(QStringLiteral("keine Adresse")), QStringLiteral("keine Adresse"));
}

TEST(ColourTest, ColourToHtmlUsesRedInLowestByte) {
  EXPECT_EQ(ColourToHtml(0x0000ff), QStringLiteral("#ff0000"));
  EXPECT_EQ(ColourToHtml(0xff0000), QStringLiteral("#0000ff"));
  EXPECT_EQ(ColourToHtml(MakeColour(0x12, 0xab, 0x0c)), QStringLiteral("#12ab0c"));
  EditorColour c = 0;
  ASSERT_TRUE(HtmlToColour(QStringLiteral("#12ab0c"), &c));
  EXPECT_EQ(c, MakeColour(0x12, 0xab, 0x0c));
  EXPECT_FALSE(HtmlToColour(QStringLiteral("12ab0c"), &c));
}

TEST(ColourTest, ContrastTextColourAtTheThreshold) {
  const EditorColour black = MakeColour(0, 0, 0), white = MakeColour(255, 255, 255);
  EXPECT_EQ(ContrastTextColour(MakeColour(255, 255, 255)), black);
  EXPECT_EQ(ContrastTextColour(MakeColour(0, 0, 0)), white);
  // 174 * 188 = 32712 < 32768; with red 1: 32773 >= 32768.
  EXPECT_EQ(ContrastTextColour(MakeColour(0, 188, 0)), white);
  EXPECT_EQ(ContrastTextColour(MakeColour(1, 188, 0)), black);
}

TEST(PathsTest, DataDirectoryOrder) {
  qputenv("KARVISTA_HOME", "/tmp/kv-home");
  EXPECT_EQ(ResolveDataDirectory(QStringLiteral("/x/y")), QStringLiteral("/x/y/"));
  EXPECT_EQ(ResolveDataDirectory(QString()), QStringLiteral("/tmp/kv-home/"));
  qunsetenv("KARVISTA_HOME");
  qputenv("XDG_DATA_HOME", "/tmp/xdg");
  EXPECT_EQ(ResolveDataDirectory(QString()), QStringLiteral("/tmp/xdg/karvista/"));
  qunsetenv("XDG_DATA_HOME");
  SetProgramDirectory(QStringLiteral("/tmp/kv"));
  EXPECT_EQ(ProgramDirectory(), QStringLiteral("/tmp/kv/"));
  EXPECT_EQ(SiteDirectory(), QStringLiteral("/tmp/kv/site/"));
  EXPECT_EQ(BranchDirectory(QStringLiteral("12345")), QStringLiteral("/tmp/kv/12345/"));
}

TEST(ScriptedInteractionTest, RecordsTextsAndAnswersInOrder) {
  ScriptedInteraction ui;
  ui.Queue(Button::kYes);
  ui.Queue(std::optional<QString>(QStringLiteral("Eingabe")));
  ui.Info(QStringLiteral("T"), QStringLiteral("Hallo"));
  EXPECT_EQ(ui.Ask(QStringLiteral("T"), QStringLiteral("Frage?"), {Button::kYes, Button::kNo},
                   Icon::kQuestion, Button::kNo),
            Button::kYes);
  EXPECT_EQ(ui.InputText(QStringLiteral("T"), QStringLiteral("Name"), {}, false),
            std::optional<QString>(QStringLiteral("Eingabe")));
  EXPECT_EQ(ui.texts(), (QStringList{QStringLiteral("Hallo"), QStringLiteral("Frage?"),
                                     QStringLiteral("Name")}));
  EXPECT_ANY_THROW(ui.Ask(QStringLiteral("T"), QStringLiteral("Noch eine?"), {Button::kOk},
                          Icon::kQuestion, Button::kOk));
}

}  // namespace
}  // namespace karvista::base
