// Time from "Vorschau" to the written site: PreviewRunner::Generate with the support files,
// for the sample dealership (read from its tables on disk) and for the large branch of the
// generation benchmark (50 entries on every page, 6 further pictures per home entry).
// Cold: empty site folder and thumbnail cache; warm: the folder and cache of an earlier run,
// as when the dealer presses "Vorschau" a second time.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "base/ini_file.h"
#include "base/interaction.h"
#include "base/paths.h"
#include "generator/picture_scaler.h"
#include "generator/site_builders.h"
#include "generator/site_generator.h"
#include "publish/preview_runner.h"
#include "sample/demo_site.h"

namespace {

using karvista::publish::PreviewRunner;

class LargeHost : public karvista::publish::PreviewHost {
 public:
  LargeHost(QString site, QString cache) : site_(std::move(site)), cache_(std::move(cache)) {}
  karvista::generator::SiteRunSettings RunSettings() override {
    karvista::generator::SiteRunSettings s;
    s.site_directory = site_;
    return s;
  }
  std::unique_ptr<karvista::generator::SiteSource> OpenSource() override {
    static const karvista::generator::MemorySiteSource branch =
        karvista::generator::testing::LargeBranch(50, 6);
    return std::make_unique<karvista::generator::MemorySiteSource>(branch);
  }
  karvista::generator::GenerationHost& Generation() override { return host_; }
  karvista::generator::PictureScaler* Scaler() override {
    if (!scaler_) scaler_ = karvista::generator::MakeImagingScaler(cache_, 1LL << 32);
    return scaler_.get();
  }

 private:
  QString site_;
  QString cache_;
  karvista::generator::GenerationHost host_;
  std::unique_ptr<karvista::generator::PictureScaler> scaler_;
};

// The sample dealership in a data directory of its own, created once per process.
const QString& DemoDirectory() {
  static QTemporaryDir dir;
  static const QString path = [] {
    const QString p = dir.path() + QStringLiteral("/");
    karvista::base::ScriptedInteraction interaction;
    karvista::sample::CreateDemoDealership(p, interaction);
    return p;
  }();
  return path;
}

void RunDemo(benchmark::State& state, bool warm) {
  const QString data = DemoDirectory();
  karvista::base::SetProgramDirectory(data);
  karvista::base::SetSiteDirectory(QString());
  const QString site = karvista::base::SiteDirectory();
  // The run's picture cache lies beside the sample, not in the user's cache directory.
  const QString cache = data + QStringLiteral("cache/");
  qputenv("XDG_CACHE_HOME", cache.toUtf8());
  karvista::base::IniFile settings(data + QStringLiteral("Qel.dat"));
  karvista::base::ScriptedInteraction interaction;
  karvista::generator::GenerationHost generation;
  auto fresh = [&] {
    karvista::generator::ClearSiteDirectory(site);
    QDir(cache).removeRecursively();
  };
  fresh();
  int files = 0;
  std::unique_ptr<karvista::publish::BranchPreviewHost> host;
  if (warm) {
    host = std::make_unique<karvista::publish::BranchPreviewHost>(settings, generation);
    PreviewRunner(*host, interaction).Generate(0);
  }
  for (auto _ : state) {
    state.PauseTiming();
    if (!warm) {
      fresh();
      host = std::make_unique<karvista::publish::BranchPreviewHost>(settings, generation);
    }
    PreviewRunner runner(*host, interaction);
    state.ResumeTiming();
    const auto target = runner.Generate(0);
    if (!target) state.SkipWithError("preview failed");
    files = target ? target->written_files : 0;
  }
  fresh();
  state.counters["files"] = files;
}

void RunLarge(benchmark::State& state, bool warm) {
  QTemporaryDir work;
  const QString site = work.path() + QStringLiteral("/site/");
  const QString cache = work.path() + QStringLiteral("/cache/");
  karvista::base::ScriptedInteraction interaction;
  std::unique_ptr<LargeHost> host;
  if (warm) {
    host = std::make_unique<LargeHost>(site, cache);
    PreviewRunner(*host, interaction).Generate(0);
  }
  int files = 0;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!warm) {
      const QString cold = work.path() + QStringLiteral("/cold%1/").arg(round++);
      host = std::make_unique<LargeHost>(cold + QStringLiteral("site/"),
                                         cold + QStringLiteral("cache/"));
    }
    PreviewRunner runner(*host, interaction);
    state.ResumeTiming();
    const auto target = runner.Generate(0);
    if (!target) state.SkipWithError("preview failed");
    files = target ? target->written_files : 0;
  }
  state.counters["files"] = files;
}

void BM_DemoPreviewCold(benchmark::State& s) { RunDemo(s, false); }
void BM_DemoPreviewWarm(benchmark::State& s) { RunDemo(s, true); }
void BM_LargePreviewCold(benchmark::State& s) { RunLarge(s, false); }
void BM_LargePreviewWarm(benchmark::State& s) { RunLarge(s, true); }

BENCHMARK(BM_DemoPreviewCold)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DemoPreviewWarm)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LargePreviewCold)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LargePreviewWarm)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
