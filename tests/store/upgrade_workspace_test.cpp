#include "store/upgrade_workspace.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/error.h"
#include "support/temp_dir.h"
#include "upgrade_fixture.h"

namespace karvista::store {
namespace {

using testing::LegacyInstallation;

const QString kSection = QStringLiteral("Allgemein");

void Overwrite(const QString& path, const QByteArray& content) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  f.write(content);
}

// Stands for what the steps do to the copies: one table changed, one renamed, one new.
void ChangeCopies(const UpgradeWorkspace& ws) {
  for (const StagedDirectory& d : ws.directories()) {
    Overwrite(d.work + QStringLiteral("lay.adt"), "upgraded");
    ASSERT_TRUE(
        QFile::rename(d.work + QStringLiteral("top.adt"), d.work + QStringLiteral("top1.adt")));
    if (d.index > 0) Overwrite(d.work + QStringLiteral("termin.adt"), "distributed");
  }
}

std::vector<StagedDirectory> Directories(LegacyInstallation& inst) {
  return ListDataDirectories(inst.program_directory(), inst.settings());
}

TEST(UpgradeWorkspaceTest, ListsTheProgramDirectoryAndEachBranchOnce) {
  karvista::testing::TempDir dir;
  base::IniFile settings(dir.File(QStringLiteral("Qel.dat")));
  settings.WriteInteger(kSection, QStringLiteral("Anzahl"), 4);
  settings.WriteString(kSection, QStringLiteral("SN1"), QStringLiteral("10001HAUPTSITZ001"));
  // SN2 missing: it would name the program directory a second time.
  settings.WriteString(kSection, QStringLiteral("SN3"), QStringLiteral("20002NORD"));
  settings.WriteString(kSection, QStringLiteral("SN4"), QStringLiteral("10001ZWEITER00004"));
  const std::vector<StagedDirectory> dirs = ListDataDirectories(dir.path(), settings);
  ASSERT_EQ(dirs.size(), 3u);
  EXPECT_EQ(dirs[0].index, 0);
  EXPECT_EQ(dirs[0].original, dir.path());
  EXPECT_EQ(dirs[1].index, 1);
  EXPECT_EQ(dirs[1].original, dir.path() + QStringLiteral("10001/"));
  EXPECT_EQ(dirs[2].index, 3);
  EXPECT_EQ(dirs[2].original, dir.path() + QStringLiteral("20002/"));
}

TEST(UpgradeWorkspaceTest, RefusesAnIdentifierThatLeadsOutOfTheProgramDirectory) {
  karvista::testing::TempDir dir;
  base::IniFile settings(dir.File(QStringLiteral("Qel.dat")));
  settings.WriteInteger(kSection, QStringLiteral("Anzahl"), 1);
  settings.WriteString(kSection, QStringLiteral("SN1"), QStringLiteral("../../etc/xxxxxxxx"));
  try {
    ListDataDirectories(dir.path(), settings);
    FAIL() << "listed";
  } catch (const Error& e) {
    EXPECT_TRUE(
        e.message().startsWith(QStringLiteral("Die Kennung „../../etc/xxxxxxxx“ der "
                                              "Filiale 1 in Qel.dat ist ungültig")))
        << e.message().toStdString();
  }
}

TEST(UpgradeWorkspaceTest, SwapPutsTheCopiesInPlaceAndCommitRemovesTheRest) {
  LegacyInstallation inst({.version = 304});
  {
    UpgradeWorkspace ws(inst.program_directory(), Directories(inst));
    base::NullProgress progress;
    ws.Stage(progress);
    ChangeCopies(ws);
    ws.Swap();
    ws.Commit();
  }
  for (int b : {1, 2}) {
    const QString dir = inst.branch_directory(b);
    EXPECT_EQ(QFile(dir + QStringLiteral("lay.adt")).size(), 8);
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("top.adt")));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("top1.adt")));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("termin.adt")));
  }
  EXPECT_FALSE(QFileInfo::exists(UpgradeWorkspace::StagingFolder(inst.program_directory())));
}

struct SwapFailure {
  const char* name;
  // Blocks one move in the second branch after the others have happened.
  std::function<void(LegacyInstallation&, const QString& staging)> block;
};

class SwapFailureTest : public ::testing::TestWithParam<SwapFailure> {};

TEST_P(SwapFailureTest, PutsEveryOriginalBack) {
  LegacyInstallation inst({.version = 304});
  const auto before = inst.Snapshot();
  {
    UpgradeWorkspace ws(inst.program_directory(), Directories(inst));
    base::NullProgress progress;
    ws.Stage(progress);
    ChangeCopies(ws);
    GetParam().block(inst, UpgradeWorkspace::StagingFolder(inst.program_directory()));
    EXPECT_THROW(ws.Swap(), Error);
  }
  QDir(inst.branch_directory(2) + QStringLiteral("termin.adt")).removeRecursively();
  EXPECT_EQ(inst.Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, SwapFailureTest,
    ::testing::Values(
        // Moving the originals out: the backup folder of branch 2 cannot be made.
        SwapFailure{"originals_out",
                    [](LegacyInstallation&, const QString& staging) {
                      Overwrite(staging + QStringLiteral("backup-2"), "in the way");
                    }},
        // Moving the copies in: a folder stands where the new table of branch 2 goes.
        SwapFailure{"copies_in",
                    [](LegacyInstallation& inst, const QString&) {
                      QDir().mkpath(inst.branch_directory(2) + QStringLiteral("termin.adt"));
                    }}),
    [](const ::testing::TestParamInfo<SwapFailure>& info) { return std::string(info.param.name); });

TEST(UpgradeWorkspaceTest, UndoAfterACompletedSwapBringsTheOriginalsBack) {
  LegacyInstallation inst({.version = 304});
  const auto before = inst.Snapshot();
  {
    UpgradeWorkspace ws(inst.program_directory(), Directories(inst));
    base::NullProgress progress;
    ws.Stage(progress);
    ChangeCopies(ws);
    ws.Swap();
    ws.Undo();
  }
  EXPECT_EQ(inst.Snapshot(), before);
}

class InterruptedSwapTest : public ::testing::TestWithParam<bool> {};

// A crash after the swap: before `Version` was raised the originals come back at the next
// start, afterwards the upgraded tables stay.
TEST_P(InterruptedSwapTest, IsPutRightAtTheNextStart) {
  const bool version_written = GetParam();
  LegacyInstallation inst({.version = 304});
  const auto before = inst.Snapshot();
  {
    auto ws = std::make_unique<UpgradeWorkspace>(inst.program_directory(), Directories(inst));
    base::NullProgress progress;
    ws->Stage(progress);
    ChangeCopies(*ws);
    ws->Swap();
    // The process ends here without any clean-up.
    (void)ws.release();
  }
  if (version_written)
    inst.settings().WriteInteger(kSection, QStringLiteral("Version"), kSchemaVersion);
  RecoverInterruptedUpgrade(inst.program_directory(), inst.settings());
  EXPECT_FALSE(QFileInfo::exists(UpgradeWorkspace::StagingFolder(inst.program_directory())));
  auto after = inst.Snapshot();
  if (version_written) {
    EXPECT_EQ(after.value(QStringLiteral("10002/lay.adt")), QByteArray("upgraded"));
    EXPECT_FALSE(after.contains(QStringLiteral("10002/top.adt")));
  } else {
    EXPECT_EQ(after, before);
  }
}

INSTANTIATE_TEST_SUITE_P(Version, InterruptedSwapTest, ::testing::Bool());

}  // namespace
}  // namespace karvista::store
