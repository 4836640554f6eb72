// A branch with 1,000 used cars, each with a main picture and five further pictures (6,000
// photos of 800 x 600 pixels, JPEG), stored in the branch's tables on disk and read through
// the store as the program does. Measures a publishing run, a warm preview (thumbnail cache
// filled by an earlier run) and a cold one, and beside them the time `cp` needs to write
// the same picture bytes: the floor for this job.
//
// The branch is built once into $KARVISTA_BENCH_DIR (default: the system's temporary
// folder) and reused. Peak memory is the process's maximum resident size; run one
// benchmark per process for a clean figure:
//   vehicle_bench --benchmark_filter=BM_Publish
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>

#include "base/progress.h"
#include "generator/picture_scaler.h"
#include "generator/site_generator.h"
#include "generator/store_site_source.h"
#include "store/connection.h"
#include "store/template_set.h"

namespace {

using karvista::generator::GenerateSite;
using karvista::generator::GenerationHost;
using karvista::generator::SiteRunSettings;
using karvista::generator::StoreSiteSource;

constexpr int kVehicles = 1000;
constexpr int kFurther = 5;

QString BenchDir() {
  QString dir = qEnvironmentVariable("KARVISTA_BENCH_DIR");
  if (dir.isEmpty()) dir = QDir::tempPath();
  return dir + QStringLiteral("/karvista-vehicle-bench/");
}
QString BranchDir() { return BenchDir() + QStringLiteral("12345/"); }
QString PicturesDir() { return BenchDir() + QStringLiteral("pictures/"); }

// A photo-like picture: a smooth gradient with some grain, so that it compresses like a
// camera picture rather than like a flat test card.
QByteArray Photo(int seed) {
  QImage image(800, 600, QImage::Format_RGB32);
  QRandomGenerator rng(seed);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int g = int(rng.bounded(24));
      line[x] = qRgb((x / 4 + seed * 7 + g) % 256, (y / 3 + seed * 13 + g) % 256,
                     ((x + y) / 6 + seed * 29 + g) % 256);
    }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG", 75);
  return bytes;
}

void BuildBranchOnce() {
  const QString done = BenchDir() + QStringLiteral("ready");
  if (QFile::exists(done)) return;
  QDir(BenchDir()).removeRecursively();
  QDir().mkpath(PicturesDir());
  karvista::store::CreateTemplateTableSet(BranchDir());
  karvista::store::Connection c(BranchDir());
  c.Connect();
  c.Execute(
      QStringLiteral("INSERT INTO lay (\"layout\", \"logoposition\", \"BreiteLinksAussen\", "
                     "\"BreiteMitteAussen\", \"BreiteRechtsAussen\", \"BreiteLinksInnen\", "
                     "\"BreiteMitteInnen\", \"BreiteRechtsInnen\", \"LogoHoehe\") VALUES "
                     "('Modern Normal', 'Links', 200, 600, 200, 180, 560, 180, 80)"));
  c.Execute(
      QStringLiteral("INSERT INTO allgemein (\"Fenster\", \"TopGHeader\", \"N1L\") VALUES "
                     "('Autohaus Sonnenberg', 'Gebrauchtwagen', 'Autohaus')"));
  c.Execute(
      QStringLiteral("INSERT INTO kontakt (\"Email\", \"Anfrage\") VALUES "
                     "('info@sonnenberg.example', 'Anfrage')"));
  const struct {
    int nr;
    const char* label;
    int typ;
  } menu[] = {{0, "Startseite", 2},
              {17, "Gebrauchtwagen", 1},
              {23, "Kontakt", 2},
              {36, "Impressum", 2},
              {37, "Datenschutz", 2}};
  for (const auto& m : menu)
    c.Execute(QStringLiteral("INSERT INTO menu (\"nr\", \"Org\", \"Neu\", \"aktiv\", \"typ\") "
                             "VALUES (:nr, :l, :l, 1, :t)"),
              {{"nr", m.nr}, {"l", QString::fromLatin1(m.label)}, {"t", m.typ}});
  c.Begin({QStringLiteral("geb"), QStringLiteral("wgeb")});
  int seed = 0;
  auto keep = [&](const QByteArray& bytes) {
    QFile f(PicturesDir() + QStringLiteral("p%1.jpg").arg(seed));
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
  };
  for (int i = 1; i <= kVehicles; ++i) {
    const QByteArray main = Photo(++seed);
    keep(main);
    c.Execute(QStringLiteral(
                  "INSERT INTO geb (\"Hersteller\", \"Bezeichnung\", \"KW\", \"KM\", \"Erst\", "
                  "\"Farbe\", \"Preis\", \"Preis1Bez\", \"bez\", \"preiszusatz\", "
                  "\"Beschreibung\", \"Bild\", \"Bild-Pfad\", \"Breite\", \"Hoehe\", "
                  "\"Geparkt\") VALUES ('VW', :d, 77, 45000, '04/2020', 'silber', :p, "
                  "'Barpreis', 'gemäß § 25a USTG', 'Die Angebote sind freibleibend.', "
                  "'Klimaanlage, Navigation, Sitzheizung', :b, 'C:\\Bilder\\auto.jpg', 800, "
                  "600, 0)"),
              {{"d", QStringLiteral("Golf Variant %1").arg(i)}, {"p", 9000 + 37 * i}, {"b", main}});
    const qint64 id = c.Query(QStringLiteral("SELECT max(\"ID\") AS m FROM geb")).front().Int("m");
    for (int m = 0; m < kFurther; ++m) {
      const QByteArray bytes = Photo(++seed);
      keep(bytes);
      c.Execute(QStringLiteral("INSERT INTO wgeb (\"MID\", \"Bild\", \"Bild-Pfad\", \"Breite\", "
                               "\"Hoehe\") VALUES (:m, :b, 'weitere.jpg', 800, 600)"),
                {{"m", id}, {"b", bytes}});
    }
  }
  c.Commit();
  QFile f(done);
  if (f.open(QIODevice::WriteOnly)) f.write("1");
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

qint64 FolderBytes(const QString& dir) {
  qint64 total = 0;
  for (const QFileInfo& info : QDir(dir).entryInfoList(QDir::Files)) total += info.size();
  return total;
}

void GenerateInto(const QString& site, const QString& cache, bool preview) {
  const StoreSiteSource source(BranchDir());
  auto scaler = karvista::generator::MakeImagingScaler(cache, 1LL << 32);
  SiteRunSettings s;
  s.preview_mode = preview;
  s.site_directory = site;
  s.current_site_url = QStringLiteral("www.sonnenberg.example");
  s.customer_number = QStringLiteral("12345");
  GenerationHost host;
  karvista::base::NullProgress progress;
  GenerateSite(source, host, progress, scaler.get(), s, QStringLiteral("geb"));
}

void Run(benchmark::State& state, bool preview, bool warm) {
  BuildBranchOnce();
  const double setup_mb = PeakMegabytes();
  const QString work = BenchDir() + QStringLiteral("run/");
  QDir(work).removeRecursively();
  const QString cache = work + QStringLiteral("cache/");
  if (warm) GenerateInto(work + QStringLiteral("prime/"), cache, true);
  int round = 0;
  qint64 images = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QString site = work + QStringLiteral("site%1/").arg(round);
    const QString run_cache = warm ? cache : work + QStringLiteral("cold%1/").arg(round);
    ++round;
    state.ResumeTiming();
    GenerateInto(site, run_cache, preview);
    state.PauseTiming();
    images = FolderBytes(site + QStringLiteral("images/"));
    QDir(site).removeRecursively();
    state.ResumeTiming();
  }
  QDir(work).removeRecursively();
  state.counters["images_MB"] = images / 1e6;
  state.counters["setup_peak_MB"] = setup_mb;
  state.counters["peak_MB"] = PeakMegabytes();
}

void BM_Publish(benchmark::State& state) { Run(state, false, false); }
void BM_PreviewWarm(benchmark::State& state) { Run(state, true, true); }
void BM_PreviewCold(benchmark::State& state) { Run(state, true, false); }

// The floor: cp writing the 6,000 stored pictures into a fresh folder.
void BM_CopyPictures(benchmark::State& state) {
  BuildBranchOnce();
  const QString target = BenchDir() + QStringLiteral("copy/");
  for (auto _ : state) {
    state.PauseTiming();
    QDir(target).removeRecursively();
    state.ResumeTiming();
    QProcess cp;
    cp.start(QStringLiteral("cp"), {QStringLiteral("-r"), PicturesDir(), target});
    cp.waitForFinished(-1);
    if (cp.exitCode() != 0) state.SkipWithError("cp failed");
  }
  state.counters["images_MB"] = FolderBytes(target) / 1e6;
  QDir(target).removeRecursively();
}

BENCHMARK(BM_Publish)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PreviewWarm)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PreviewCold)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CopyPictures)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
