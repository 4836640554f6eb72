#include "app/shell_lifecycle.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "app/generated_files.h"
#include "base/error.h"
#include "base/ini_file.h"
#include "base/paths.h"
#include "generator/site_generator.h"
#include "platform/registry_store.h"
#include "support/temp_dir.h"

namespace karvista::app {
namespace {

using base::ScriptedInteraction;
using karvista::testing::TempDir;

// Stands in for the data module, which is not part of the shell: it logs each call the shell
// makes, so the order of the start and end paths can be checked.
class LoggingDataModule : public DataModuleHooks {
 public:
  explicit LoggingDataModule(QStringList& log) : log_(log) {}
  bool IsConnected() const override { return connected; }
  QString MenuLabel(int nr) const override {
    return nr >= 16 && nr <= 19 ? QStringLiteral("Label%1").arg(nr) : QString();
  }
  void PostPendingEdits() override {
    log_ << "post";
    if (!post_error.isEmpty()) throw Error(post_error);
  }
  void PackAllTables(base::Progress& progress) override {
    progress.Step(1);
    log_ << "pack";
  }
  void CloseAllTables() override { log_ << "close tables"; }

  bool connected = true;
  QString post_error;

 private:
  QStringList& log_;
};

// The WaitWindow of the tests: records its calls and its opening and closing.
class LoggingWait : public base::RecordingProgress {
 public:
  explicit LoggingWait(QStringList& log) : log_(log) { log_ << "wait open"; }
  ~LoggingWait() override {
    log_ << QStringLiteral("wait closed: ") + calls().join(QStringLiteral(", "));
  }

 private:
  QStringList& log_;
};

class ShellLifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base::SetProgramDirectory(dir_.path());
    lifecycle_ = std::make_unique<ShellLifecycle>(ParseStartupArguments({}), interaction_);
    lifecycle_->Create();
    lifecycle_->SetDataModule(&data_);
    lifecycle_->SetMenuEditorWriter([this] { log_ << "menu editor"; });
    lifecycle_->SetSiteCleaner([this] { log_ << "clear site"; });
    lifecycle_->SetWaitWindowOpener([this] { return std::make_unique<LoggingWait>(log_); });
  }

  // The end as the program runs it: close, data module, main window.
  void EndProgram() {
    lifecycle_->OnWindowClosing();
    lifecycle_->OnDataModuleDestroyed();
    lifecycle_->OnMainWindowDestroyed();
  }

  QString registry() const { return dir_.File(QStringLiteral("registry.ini")); }

  TempDir dir_;
  ScriptedInteraction interaction_;
  QStringList log_;
  LoggingDataModule data_{log_};
  std::unique_ptr<ShellLifecycle> lifecycle_;
};

TEST_F(ShellLifecycleTest, NormalEndPostsWritesRegistryPacksClosesAndClearsInOrder) {
  EndProgram();
  EXPECT_EQ(log_, (QStringList{"menu editor", "post", "wait open", "pack", "close tables",
                               "wait closed: caption Karvista wird beendet, max 60, pos 0, step 1",
                               "clear site"}));
  const platform::RegistryStore store(registry());
  const QString key = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Mereon\\Karvista");
  const QString dir = dir_.path().chopped(1);
  EXPECT_EQ(store.ReadString(key, "Pfad"), dir);
  EXPECT_EQ(store.ReadString(key, "REPDOCImport"), dir + QStringLiteral("/repdoc"));
  EXPECT_EQ(store.ReadString(key, "ExePfad"), QCoreApplication::applicationFilePath());
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(store.ReadString(key, QStringLiteral("Fahrzeugseite%1").arg(i)),
              QStringLiteral("Label%1").arg(15 + i));
  }
  EXPECT_TRUE(interaction_.shown().isEmpty());
}

TEST_F(ShellLifecycleTest, SystemShutdownClosesTablesAndSkipsPackingAndRegistry) {
  int events = 0;
  lifecycle_->OnSystemShutdown([&] {
    ++events;
    log_ << "events";
  });
  EXPECT_TRUE(lifecycle_->system_shutdown());
  EndProgram();
  EXPECT_EQ(events, 1);
  // Nothing after the shutdown answer but the removal of the generated files.
  EXPECT_EQ(log_, (QStringList{"events", "menu editor", "close tables", "clear site"}));
  EXPECT_FALSE(QFileInfo::exists(registry()));
  EXPECT_TRUE(interaction_.shown().isEmpty());
}

TEST_F(ShellLifecycleTest, UnwritableRegistryShowsTheMessageAndTheEndGoesOn) {
  ASSERT_TRUE(QDir().mkpath(registry()));  // a folder where the store's file should be
  EndProgram();
  ASSERT_EQ(interaction_.texts(), QStringList{QString::fromUtf8("Fehler beim \xC3\x96"
                                                                "ffnen des erstellten Schl\xC3\xBC"
                                                                "ssels")});
  EXPECT_TRUE(log_.contains("pack"));
  EXPECT_TRUE(log_.contains("close tables"));
  EXPECT_EQ(log_.last(), QStringLiteral("clear site"));
}

TEST_F(ShellLifecycleTest, ClosedConnectionSkipsRegistryAndPackingButShowsTheWaitWindow) {
  data_.connected = false;
  EndProgram();
  EXPECT_EQ(log_, (QStringList{"menu editor", "post", "wait open",
                               "wait closed: caption Karvista wird beendet, max 60, pos 0",
                               "clear site"}));
  EXPECT_FALSE(QFileInfo::exists(registry()));
}

TEST_F(ShellLifecycleTest, AFailingPostIsShownAndTheProgramStillEnds) {
  data_.post_error = QStringLiteral("Der Datensatz ist gesperrt.");
  EndProgram();
  EXPECT_EQ(interaction_.texts(), QStringList{"Der Datensatz ist gesperrt."});
  EXPECT_TRUE(log_.contains("pack"));
}

TEST(ShellLifecycleNoDataTest, WithoutDataModuleOnlyTheMenuAndTheSiteFilesAreHandled) {
  TempDir dir;
  base::SetProgramDirectory(dir.path());
  ScriptedInteraction interaction;
  ShellLifecycle lifecycle(ParseStartupArguments({"/repdoc"}), interaction);
  lifecycle.Create();
  EXPECT_FALSE(lifecycle.show_release_news());
  EXPECT_FALSE(lifecycle.branch_menu().visible);
  // Creation wrote the engine configuration and nothing else.
  EXPECT_TRUE(QFileInfo::exists(dir.File(QStringLiteral("adslocal.cfg"))));
  EXPECT_FALSE(QFileInfo::exists(dir.File(QStringLiteral("Qel.dat"))));
  int cleared = 0;
  lifecycle.SetSiteCleaner([&] { ++cleared; });
  lifecycle.OnWindowClosing();
  lifecycle.OnDataModuleDestroyed();
  lifecycle.OnMainWindowDestroyed();
  lifecycle.OnMainWindowDestroyed();
  EXPECT_EQ(cleared, 1);
  EXPECT_FALSE(QFileInfo::exists(dir.File(QStringLiteral("registry.ini"))));
}

// The end of the program with the program's own cleaner: pages, PDF pictures and server files
// go, the transfer manifest and the picture cache of a registered branch stay, the cache of a
// branch no longer registered goes, another data directory's cache is not touched.
TEST_F(ShellLifecycleTest, EndOfProgramRemovesGeneratedFilesAndKeepsTheBranchCache) {
  const testing::TempDir cache_home;
  const QByteArray saved = qgetenv("XDG_CACHE_HOME");
  qputenv("XDG_CACHE_HOME", cache_home.path().toUtf8());
  {
    base::IniFile settings(dir_.File(QStringLiteral("Qel.dat")));
    settings.WriteString(QStringLiteral("Allgemein"), QStringLiteral("SN1"),
                         QStringLiteral("12345678901234567"));
  }
  const QString kept = base::ThumbnailCacheDirectory(QStringLiteral("12345"));
  const QString gone = base::ThumbnailCacheDirectory(QStringLiteral("54321"));
  EXPECT_TRUE(kept.startsWith(cache_home.path() + QStringLiteral("karvista/")));
  EXPECT_NE(kept, gone);
  const QString foreign = cache_home.path() + QStringLiteral("karvista/54321-0badf00d/");
  auto write = [](const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
  };
  const QString site = dir_.File(QStringLiteral("site/"));
  const QString temp = dir_.File(QStringLiteral("temp/"));
  write(site + QStringLiteral("index.htm"));
  write(site + QStringLiteral("mobil/index.htm"));
  write(site + generator::kGeneratedFilesRecord);
  {
    QFile record(site + generator::kGeneratedFilesRecord);
    ASSERT_TRUE(record.open(QIODevice::WriteOnly));
    record.write("index.htm\nmobil/index.htm\n");
  }
  write(temp + QStringLiteral("prospekt_1.bmp"));
  write(temp + QStringLiteral("qv2mail.conf.php"));
  write(temp + QStringLiteral("images.htaccess"));
  write(temp + QStringLiteral("vorschaubilder/ab.jpg"));
  write(temp + QStringLiteral("gesendet-12345.idx"));
  write(kept + QStringLiteral("ab.jpg"));
  write(gone + QStringLiteral("ab.jpg"));
  write(foreign + QStringLiteral("ab.jpg"));
  // The sites kept between publications: the registered branch's stays.
  write(temp + QStringLiteral("veroeffentlicht-12345/images/ab.jpg"));
  write(temp + QStringLiteral("veroeffentlicht-54321/images/ab.jpg"));

  lifecycle_->SetSiteCleaner(&ClearGeneratedFiles);
  EndProgram();

  for (const QString& f :
       {site + QStringLiteral("index.htm"), site + QStringLiteral("mobil"),
        temp + QStringLiteral("prospekt_1.bmp"), temp + QStringLiteral("qv2mail.conf.php"),
        temp + QStringLiteral("images.htaccess"), temp + QStringLiteral("vorschaubilder"), gone,
        temp + QStringLiteral("veroeffentlicht-54321")}) {
    SCOPED_TRACE(f.toStdString());
    EXPECT_FALSE(QFileInfo::exists(f));
  }
  for (const QString& f : {temp + QStringLiteral("gesendet-12345.idx"),
                           kept + QStringLiteral("ab.jpg"), foreign + QStringLiteral("ab.jpg"),
                           temp + QStringLiteral("veroeffentlicht-12345/images/ab.jpg")}) {
    SCOPED_TRACE(f.toStdString());
    EXPECT_TRUE(QFileInfo::exists(f));
  }
  if (saved.isNull())
    qunsetenv("XDG_CACHE_HOME");
  else
    qputenv("XDG_CACHE_HOME", saved);
}

}  // namespace
}  // namespace karvista::app
