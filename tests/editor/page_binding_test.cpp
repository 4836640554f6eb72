#include "editor/page_binding.h"

#include <gtest/gtest.h>

namespace karvista::editor {
namespace {

struct BindingCase {
  int nr;
  RecordCommands commands;
  MoveTarget move;
  PicturePanel panel;
  bool pictures, files, expose;
  const char* main_table;
  int picture_group, file_group;
};

class BindingTest : public ::testing::TestWithParam<BindingCase> {};

TEST_P(BindingTest, FollowsTheTable) {
  const BindingCase& c = GetParam();
  const PageBinding b = BindingFor(c.nr);
  EXPECT_EQ(b.record_commands, c.commands);
  EXPECT_EQ(b.move, c.move);
  EXPECT_EQ(b.picture_panel, c.panel);
  EXPECT_EQ(b.pictures, c.pictures);
  EXPECT_EQ(b.files, c.files);
  EXPECT_EQ(b.expose, c.expose);
  EXPECT_EQ(b.main_table, QString::fromLatin1(c.main_table));
  EXPECT_EQ(b.picture_group, c.picture_group);
  EXPECT_EQ(b.file_group, c.file_group);
}

using RC = RecordCommands;
using MT = MoveTarget;
using PP = PicturePanel;
INSTANTIATE_TEST_SUITE_P(
    Table, BindingTest,
    ::testing::Values(
        BindingCase{-7, RC::kDisabled, MT::kNone, PP::kHidden, false, false, false, "", -1, -1},
        BindingCase{37, RC::kDisabled, MT::kNone, PP::kHidden, false, false, false, "", -1, -1},
        BindingCase{-6, RC::kBrowseOnly, MT::kNone, PP::kHidden, false, false, false, "TableAC", -1,
                    -1},
        BindingCase{-4, RC::kDisabled, MT::kNone, PP::kShown, false, false, false, "", -1, -1},
        BindingCase{-3, RC::kDisabled, MT::kMenuRows, PP::kHidden, false, false, false, "TableMenu",
                    -1, -1},
        BindingCase{-2, RC::kFocusedList, MT::kRecords, PP::kShown, false, false, false,
                    "TableTeaserLinks", -1, -1},
        BindingCase{0, RC::kEnabled, MT::kRecords, PP::kShown, true, false, false, "TableHome", 22,
                    -1},
        BindingCase{1, RC::kDisabled, MT::kNone, PP::kShown, false, false, false, "", -1, -1},
        BindingCase{2, RC::kEnabled, MT::kRecords, PP::kHidden, false, false, false, "TableG", -1,
                    -1},
        BindingCase{23, RC::kEnabled, MT::kRecords, PP::kHidden, false, false, false,
                    "TableBetreff", -1, -1},
        BindingCase{4, RC::kEnabled, MT::kRecords, PP::kShown, false, false, false, "TableTeam", -1,
                    -1},
        BindingCase{6, RC::kEnabled, MT::kRecords, PP::kShown, true, true, true, "TableTop1", 6, 0},
        BindingCase{41, RC::kEnabled, MT::kRecords, PP::kShown, true, true, true, "TableTop14", 19,
                    13},
        BindingCase{22, RC::kEnabled, MT::kRecords, PP::kShown, true, true, true, "TableTopsec1",
                    20, 14},
        BindingCase{35, RC::kEnabled, MT::kRecords, PP::kShown, true, false, true, "TableNz", 4,
                    -1},
        BindingCase{34, RC::kEnabled, MT::kRecords, PP::kViewOnly, true, false, false, "TableBG1",
                    21, -1}));

TEST(PageBinding, DetailTablesQuickListsAndPictureBounds) {
  EXPECT_EQ(BindingFor(17).detail_tables, QStringList{"wgeb"});
  EXPECT_EQ(BindingFor(15).detail_tables, (QStringList{"wtop10", "dtop10"}));
  EXPECT_EQ(BindingFor(22).detail_tables, (QStringList{"wtops1", "dtops1"}));
  EXPECT_EQ(BindingFor(16).quick_titles, (QStringList{"Hersteller", "Bezeichnung"}));
  EXPECT_EQ(BindingFor(0).quick_titles, QStringList{"Untertitel"});
  EXPECT_EQ(BindingFor(-2).quick_titles, QStringList{"Überschrift"});
  EXPECT_EQ(BindingFor(5).second_quick_fields, QStringList{"Text"});
  EXPECT_TRUE(BindingFor(1).quick_fields.isEmpty());
  EXPECT_EQ(BindingFor(1).quick_caption, "Anfahrtskizze");
  EXPECT_EQ(BindingFor(23).quick_caption, "Kontakt");
  EXPECT_EQ(BindingFor(-2).max_picture_width, 300);
  EXPECT_EQ(BindingFor(21).max_picture_width, 200);
  EXPECT_EQ(BindingFor(-5).max_picture_width, 1920);
  EXPECT_EQ(BindingFor(-5).max_picture_height, 200);
  EXPECT_EQ(BindingFor(3).max_picture_width, 800);
  EXPECT_EQ(BindingFor(1).picture_table, "TableAnfahrt");
}

}  // namespace
}  // namespace karvista::editor
