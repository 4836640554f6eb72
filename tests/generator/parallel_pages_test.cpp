#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "base/error.h"
#include "generator/mobile_vehicle_pages.h"
#include "generator/site_builders.h"
#include "generator/vehicle_pages.h"
#include "generator/writer_run.h"

namespace karvista::generator {
namespace {

using testing::TestPicture;
using testing::WriterRun;

// Long enough that the items of a test spread over the threads.
void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }

TEST(ParallelPagesTest, ItemsNoteTheirFilesInTheOrderOfTheItems) {
  const MemorySiteSource source;
  WriterRun run(source, false);
  GenerationContext& ctx = *run.ctx;
  ctx.OutputPath(QStringLiteral("index.php"));
  constexpr int kItems = 48;
  std::atomic<int> claims[4] = {};
  std::mutex threads_mutex;
  QSet<std::thread::id> threads;
  ctx.ForEachInParallel(kItems, [&](GenerationContext& worker, int i) {
    {
      std::lock_guard lock(threads_mutex);
      threads.insert(std::this_thread::get_id());
    }
    Pause();
    worker.OutputPath(QStringLiteral("seite%1.php").arg(i));
    // A file that several items want: one of them writes it.
    if (!worker.ClaimOutputPath(QStringLiteral("images/logo%1.png").arg(i % 4)).isEmpty())
      ++claims[i % 4];
    worker.OutputPath(QStringLiteral("index.php"));
    // A worker's own state stays in its copy.
    worker.area = QStringLiteral("gesichert/");
    worker.share.description = QStringLiteral("Seite %1").arg(i);
  });
  QStringList expected{QStringLiteral("index.php")};
  for (int i = 0; i < kItems; ++i) {
    expected << QStringLiteral("seite%1.php").arg(i);
    if (i < 4) expected << QStringLiteral("images/logo%1.png").arg(i);
  }
  EXPECT_EQ(ctx.written_files(), expected);
  for (const std::atomic<int>& c : claims) EXPECT_EQ(c.load(), 1);
  EXPECT_TRUE(ctx.area.isEmpty());
  EXPECT_TRUE(ctx.share.description.isEmpty());
  if (std::thread::hardware_concurrency() > 1) {
    EXPECT_GT(threads.size(), 1);
  }
  // After the items the run notes as before.
  ctx.OutputPath(QStringLiteral("z.php"));
  EXPECT_EQ(ctx.written_files().last(), QStringLiteral("z.php"));
}

TEST(ParallelPagesTest, TheFirstFailingItemIsReportedAndEveryItemBeforeItRan) {
  const MemorySiteSource source;
  WriterRun run(source, false);
  GenerationContext& ctx = *run.ctx;
  constexpr int kItems = 40;
  std::atomic<int> after_second_failure = 0;
  try {
    ctx.ForEachInParallel(kItems, [&](GenerationContext& worker, int i) {
      if (i == 25) throw Error(QStringLiteral("Seite 25 ließ sich nicht schreiben."));
      if (i > 25) ++after_second_failure;
      Pause();
      if (i == 9) throw Error(QStringLiteral("Seite 9 ließ sich nicht schreiben."));
      worker.OutputPath(QStringLiteral("seite%1.php").arg(i));
    });
    FAIL() << "no failure reported";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Seite 9 ließ sich nicht schreiben."));
  }
  for (int i = 0; i < 9; ++i)
    EXPECT_TRUE(ctx.written_files().contains(QStringLiteral("seite%1.php").arg(i))) << i;
  // Items after the failure are not begun once it is known (a few were under way).
  EXPECT_LT(after_second_failure.load(), kItems - 26);
}

TEST(ParallelPagesTest, PageHeadsOfTheWorkersReachTheRunsProgress) {
  const MemorySiteSource source;
  WriterRun run(source, false);
  run.ctx->ForEachInParallel(12, [](GenerationContext& worker, int) {
    Pause();
    worker.PageHeadWritten();
  });
  EXPECT_EQ(run.progress.calls().count(QStringLiteral("step 1")), 12);
}

// Many vehicles, each with its own pictures, some parked: the sections and pages made side
// by side come out as one vehicle after the other would give them.
MemorySiteSource ManyUsedCars(int count) {
  MemorySiteSource s;
  testing::AddDealerRecords(s, QStringLiteral("Modern Normal"));
  testing::AddStandardMenu(s, {0, 16, 17, 18, 19, 20, 35}, false);
  s.SetSingle("allgemein", {{"TopUfHeader", "Unfallwagen"}});
  for (int i = 1; i <= count; ++i) {
    const qint64 id = s.Add("geb", {{"Hersteller", "VW"},
                                    {"Bezeichnung", QStringLiteral("Golf %1").arg(i)},
                                    {"Preis", 1000 * i},
                                    {"Geparkt", i % 7 == 0},
                                    {"Bild", TestPicture(120, 90, "PNG", i)},
                                    {"Bild-Pfad", "golf.png"},
                                    {"Breite", 120},
                                    {"Hoehe", 90}});
    s.Add("wgeb", {{"MID", id},
                   {"Bild", TestPicture(100, 75, "PNG", 1000 + i)},
                   {"Bild-Pfad", "innen.png"},
                   {"Breite", 100},
                   {"Hoehe", 75}});
  }
  return s;
}

TEST(ParallelPagesTest, VehiclePagesMadeSideBySideKeepTheVehiclesOrder) {
  constexpr int kCars = 60;
  const MemorySiteSource source = ManyUsedCars(kCars);
  WriterRun run(source, false);
  const store::VehicleGroup& group = *store::FindVehicleGroup(store::page::kUsedCars);
  WriteVehiclePage(*run.ctx, group);
  WriteMobileVehiclePages(*run.ctx, group);
  const QString page = run.Text("geb.php");
  static const QRegularExpression heading("<h2 class=\"u2\">VW Golf (\\d+)</h2>");
  QList<int> shown;
  for (const QRegularExpressionMatch& m : heading.globalMatch(page)) shown << m.captured(1).toInt();
  QList<int> expected;
  for (int i = 1; i <= kCars; ++i)
    if (i % 7 != 0) expected << i;
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(page.count("<hr />"), expected.size() - 1);
  for (int i = 1; i <= kCars; ++i) {
    const QString mobile = QStringLiteral("mobil/geb%1.php").arg(i);
    if (i % 7 == 0) {
      EXPECT_FALSE(run.Exists(mobile)) << i;
      EXPECT_FALSE(run.Exists(QStringLiteral("images/geb-%1.png").arg(i))) << i;
      continue;
    }
    EXPECT_TRUE(run.Text(mobile).contains(QStringLiteral("<h1>VW Golf %1</h1>").arg(i))) << i;
    EXPECT_EQ(run.Bytes(QStringLiteral("images/geb-%1.png").arg(i)), TestPicture(120, 90, "PNG", i))
        << i;
    EXPECT_EQ(run.Bytes(QStringLiteral("images/geb-%1-1.png").arg(i)),
              TestPicture(100, 75, "PNG", 1000 + i))
        << i;
  }
  // Every file once, the pages in the order of the vehicles.
  const QStringList& files = run.ctx->written_files();
  EXPECT_EQ(QSet<QString>(files.begin(), files.end()).size(), files.size());
  int last = -1;
  for (int i = 1; i <= kCars; ++i) {
    const int at = files.indexOf(QStringLiteral("mobil/geb%1.php").arg(i));
    if (at < 0) continue;
    EXPECT_GT(at, last) << i;
    last = at;
  }
}

}  // namespace
}  // namespace karvista::generator
