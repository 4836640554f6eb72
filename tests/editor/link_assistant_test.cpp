#include "editor/link_assistant.h"

#include <gtest/gtest.h>

#include "base/ini_file.h"
#include "support/temp_dir.h"

namespace karvista::editor {
namespace {

TEST(LinkProviders, ListFromAblinkWithEmptyEntriesSkippedAndSortedOnesLast) {
  karvista::testing::TempDir dir;
  dir.Write("ablink.dat",
            "[General]\r\nCount=5\r\n[Name]\r\n1=Autobörse A\r\n2=\r\n3=Händlergruppe\r\n"
            "4=Rechner\r\n5=Portal\r\n[Sort]\r\n1=3\r\n2=1\r\n");
  base::IniFile ablink(dir.File("ablink.dat"));
  LinkProviders p(ablink);
  EXPECT_EQ(p.count(), 5);
  EXPECT_EQ(p.choice(), (QStringList{"Rechner", "Portal", "Händlergruppe", "Autobörse A"}));
  EXPECT_EQ(p.KeyOf("Portal"), 5);
  EXPECT_EQ(p.KeyOf("Unbekannt"), -1);
  EXPECT_EQ(p.WriteBackKey("Rechner"), 4);
  // round(5 / 2) * 20 + 10, rounding half up; the window 125 more.
  EXPECT_EQ(p.ChoiceHeight(), 70);
  EXPECT_EQ(p.WindowHeight(), 195);
}

TEST(LinkProviders, AMissingFileGivesAnEmptyChoice) {
  karvista::testing::TempDir dir;
  base::IniFile ablink(dir.File("ablink.dat"));
  LinkProviders p(ablink);
  EXPECT_EQ(p.count(), 0);
  EXPECT_TRUE(p.choice().isEmpty());
  EXPECT_EQ(p.ChoiceHeight(), 10);
}

TEST(LinkFields, EachKeyShowsItsFields) {
  using F = LinkField;
  EXPECT_EQ(LinkFieldsFor(19), (QList<F>{F::kUrl, F::kBreite, F::kHoehe}));
  EXPECT_EQ(LinkFieldsFor(20),
            (QList<F>{F::kBenzinpreis, F::kGaspreis, F::kVerbrauch, F::kFahrleistung}));
  EXPECT_EQ(LinkFieldsFor(0), QList<F>{F::kUrl});
  EXPECT_EQ(LinkFieldsFor(21), QList<F>{F::kUrl});
  EXPECT_EQ(LinkFieldsFor(3), QList<F>{F::kKundennummer});
  EXPECT_EQ(LinkUrlFieldWidth(19), 289);
  EXPECT_EQ(LinkUrlFieldWidth(21), 433);
  EXPECT_EQ(LinkFieldLabel(F::kHoehe), "Höhe");
  EXPECT_EQ(LinkFieldLabel(F::kFahrleistung), "Fahrleistung:");
}

}  // namespace
}  // namespace karvista::editor
