// A generation run on a large branch: every page active, 50 entries on every content page,
// 6 further pictures per home entry. Preview cold (empty thumbnail cache), preview warm
// (cache filled by an earlier run) and publishing. Peak memory is the process's maximum
// resident size after the run (run one benchmark per process for a clean figure).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "base/progress.h"
#include "generator/picture_scaler.h"
#include "generator/site_builders.h"
#include "generator/site_generator.h"

namespace {

using karvista::generator::GenerateSite;
using karvista::generator::GenerationHost;
using karvista::generator::MemorySiteSource;
using karvista::generator::SiteRunSettings;

const MemorySiteSource& Branch() {
  static const MemorySiteSource branch = karvista::generator::testing::LargeBranch(50, 6);
  return branch;
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

void Run(benchmark::State& state, bool preview, bool warm) {
  const MemorySiteSource& branch = Branch();
  QTemporaryDir work;
  const QString cache = work.path() + QStringLiteral("/cache/");
  int files = 0;
  if (warm) {
    auto scaler = karvista::generator::MakeImagingScaler(cache, 1LL << 32);
    SiteRunSettings s;
    s.preview_mode = true;
    s.site_directory = work.path() + QStringLiteral("/prime/");
    GenerationHost host;
    karvista::base::NullProgress progress;
    GenerateSite(branch, host, progress, scaler.get(), s, QStringLiteral("index"));
  }
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QString site = work.path() + QStringLiteral("/site%1/").arg(round);
    const QString run_cache = warm ? cache : work.path() + QStringLiteral("/cold%1/").arg(round);
    ++round;
    auto scaler = karvista::generator::MakeImagingScaler(run_cache, 1LL << 32);
    SiteRunSettings s;
    s.preview_mode = preview;
    s.site_directory = site;
    GenerationHost host;
    karvista::base::NullProgress progress;
    state.ResumeTiming();
    files = GenerateSite(branch, host, progress, scaler.get(), s, QStringLiteral("index"))
                .written_files.size();
    state.PauseTiming();
    QDir(site).removeRecursively();
    state.ResumeTiming();
  }
  state.counters["files"] = files;
  state.counters["peak_MB"] = PeakMegabytes();
}

void BM_PreviewCold(benchmark::State& state) { Run(state, true, false); }
void BM_PreviewWarm(benchmark::State& state) { Run(state, true, true); }
void BM_Publish(benchmark::State& state) { Run(state, false, false); }

BENCHMARK(BM_PreviewCold)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PreviewWarm)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Publish)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
