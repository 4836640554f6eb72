#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>

#include "base/ini_file.h"
#include "publish/backup_archive.h"
#include "publish/table_fixtures.h"
#include "support/temp_dir.h"

namespace karvista::publish {
namespace {

using Files = QMap<QString, QByteArray>;

const QString kBranch = QStringLiteral("10001");

Files TableFiles(const QString& dir) {
  Files out;
  for (const QFileInfo& f : QDir(dir).entryInfoList(QDir::Files | QDir::Hidden)) {
    QFile file(f.absoluteFilePath());
    file.open(QIODevice::ReadOnly);
    out.insert(f.fileName(), file.readAll());
  }
  return out;
}

struct ProcessRun {
  int exit_code = -1;
  bool killed = false;
  QString err;
};

ProcessRun Start(const QString& program, const QStringList& args, const QString& inject = {}) {
  QProcess p;
  p.setProcessChannelMode(QProcess::SeparateChannels);
  if (inject.isEmpty()) {
    p.start(program, args);
  } else {
    // The kill comes at the entry of the chosen call, before it does anything.
    p.start(QStringLiteral("strace"),
            QStringList{QStringLiteral("-f"), QStringLiteral("--seccomp-bpf"),
                        QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                        QStringLiteral("-e"), inject, program} +
                args);
  }
  EXPECT_TRUE(p.waitForFinished(60000));
  ProcessRun r;
  r.exit_code = p.exitCode();
  // strace reports a tracee killed by a signal with 128 + the signal.
  r.killed = p.exitStatus() == QProcess::CrashExit || p.exitCode() == 128 + 9;
  r.err = QString::fromLocal8Bit(p.readAllStandardError());
  return r;
}

// A data directory of the current release with one branch holding the old table set.
class RestoreKillTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    old_ = {{QStringLiteral("home.adt"), TableBytes(QStringLiteral("home"), 1)},
            {QStringLiteral("neu.adt"), TableBytes(QStringLiteral("neu"), 2)},
            {QStringLiteral("home.adt-journal"), QByteArray()},
            {QStringLiteral("notiz.txt"), "bleibt"}};
    new_ = {{QStringLiteral("home.adt"), TableBytes(QStringLiteral("home"), 4)},
            {QStringLiteral("neu.adt"), TableBytes(QStringLiteral("neu"), 5)},
            {QStringLiteral("team.adt"), TableBytes(QStringLiteral("team"), 2)},
            {QStringLiteral("notiz.txt"), "bleibt"}};
    zip_ = temp_.File(QStringLiteral("restore.zip"));
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(zip_).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const char* file : {"home.adt", "neu.adt", "team.adt"}) {
      const QString name = QString::fromLatin1(file);
      const QByteArray& data = new_[name];
      void* copy = malloc(size_t(data.size()));
      memcpy(copy, data.constData(), size_t(data.size()));
      zip_file_add(z, name.toUtf8().constData(),
                   zip_source_buffer(z, copy, zip_uint64_t(data.size()), 1), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
    damaged_ = temp_.File(QStringLiteral("damaged.zip"));
    temp_.Write(QStringLiteral("damaged.zip"), "PK\x03\x04 not an archive");
  }

  void Fresh() {
    QDir(Data()).removeRecursively();
    QDir().mkpath(Data() + kBranch);
    base::IniFile settings(Data() + QStringLiteral("Qel.dat"));
    settings.WriteInteger(QStringLiteral("Allgemein"), QStringLiteral("Version"), 3090);
    settings.WriteString(QStringLiteral("Allgemein"), QStringLiteral("SN1"),
                         QStringLiteral("10001ABCDEFGHIJKL"));
    settings.WriteString(QStringLiteral("Allgemein"), QStringLiteral("Name1"),
                         QStringLiteral("Autohaus"));
    for (auto it = old_.cbegin(); it != old_.cend(); ++it)
      temp_.Write(QStringLiteral("daten/") + kBranch + QLatin1Char('/') + it.key(), it.value());
  }

  QString Data() const { return temp_.File(QStringLiteral("daten/")); }
  QStringList RestoreArgs(const QString& zip) const {
    return {zip, Data() + kBranch, Data() + QStringLiteral("temp")};
  }

  karvista::testing::TempDir temp_;
  Files old_, new_;
  QString zip_, damaged_;
};

const QString kDriver = QStringLiteral(KARVISTA_BINARY_DIR "/tests/publish/restore_driver");
const QString kCli = QStringLiteral(KARVISTA_BINARY_DIR "/src/cli/karvista-cli");

// The restore is killed at its n-th call of the given kind, for every n until it runs
// through. Whatever n, the next start of the program finds the old or the new table set,
// complete, and a next restore (even of a damaged archive) never loses the old one.
TEST_P(RestoreKillTest, EveryKillLeavesTheOldOrTheNewTableSet) {
  const QString calls = QString::fromLatin1(GetParam());
  int kills = 0, old_sets = 0, new_sets = 0;
  for (int n = 1; n < 200; ++n) {
    SCOPED_TRACE(n);
    const QString inject = QStringLiteral("inject=%1:signal=SIGKILL:when=%2").arg(calls).arg(n);
    // 1. Killed, then the next start of the command-line program puts it right.
    Fresh();
    const ProcessRun run = Start(kDriver, RestoreArgs(zip_), inject);
    if (!run.killed) {
      ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
      EXPECT_EQ(TableFiles(Data() + kBranch), new_);
      break;
    }
    ++kills;
    const ProcessRun start =
        Start(kCli, {QStringLiteral("--data-dir"), Data(), QStringLiteral("upgrade")});
    ASSERT_EQ(start.exit_code, 0) << start.err.toStdString();
    const Files after = TableFiles(Data() + kBranch);
    EXPECT_TRUE(after == old_ || after == new_)
        << QStringList(after.keys()).join(' ').toStdString();
    (after == old_ ? old_sets : new_sets)++;
    EXPECT_FALSE(QFileInfo::exists(Data() + QStringLiteral("temp/restore")));
    EXPECT_FALSE(QFileInfo::exists(Data() + QStringLiteral("temp/restore.adi")));

    // 2. Killed, then the next thing is a restore of a damaged archive: refused, and the old
    // tables are back whole (the journal of the killed run is the only copy of some).
    Fresh();
    ASSERT_TRUE(Start(kDriver, RestoreArgs(zip_), inject).killed);
    const ProcessRun refused = Start(kDriver, RestoreArgs(damaged_));
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_TRUE(refused.err.startsWith(QStringLiteral("Datensicherung beschädigt")));
    const Files kept = TableFiles(Data() + kBranch);
    EXPECT_TRUE(kept == old_ || kept == new_);

    // 3. Killed, then restored again: the new set, complete.
    Fresh();
    ASSERT_TRUE(Start(kDriver, RestoreArgs(zip_), inject).killed);
    ASSERT_EQ(Start(kDriver, RestoreArgs(zip_)).exit_code, 0);
    EXPECT_EQ(TableFiles(Data() + kBranch), new_);
  }
  // Every rename of the swap was a kill point; the figures go to the test log.
  std::printf("kills at %s: %d (then %d times the old set, %d times the new one)\n", GetParam(),
              kills, old_sets, new_sets);
  EXPECT_GE(kills, 1);
}

INSTANTIATE_TEST_SUITE_P(Calls, RestoreKillTest,
                         ::testing::Values("rename,renameat,renameat2", "unlink,unlinkat,rmdir"),
                         [](const auto& info) {
                           return std::string(info.index == 0 ? "Renames" : "Removals");
                         });

}  // namespace
}  // namespace karvista::publish
