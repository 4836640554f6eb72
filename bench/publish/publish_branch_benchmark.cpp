// Publishing the large branch of the generation benchmark (every page active, 50 entries on
// every content page, 6 further pictures per home entry) to the FTP server on loopback, side
// by side with lftp's "mirror -R" over one connection on the same generated tree.
//
// BM_PublishSite is the whole "Senden": generation, log-in, pages, pictures, backup.
// Its counter transfer_files_per_s covers the transfer alone (from "Baue Verbindung auf..."
// to "Übertragung beendet"), the figure to hold against lftp's files_per_s.
//
//   bench_publish_branch [--benchmark_...]

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "base/ini_file.h"
#include "base/interaction.h"
#include "base/paths.h"
#include "generator/site_builders.h"
#include "generator/site_generator.h"
#include "generator/store_site_source.h"
#include "publish/branch_publication.h"
#include "store/branch_registry.h"
#include "store/connection.h"
#include "store/schema.h"
#include "store/site_data_module.h"

namespace {

const QString kPassword = QStringLiteral("bench-pw-2");
const QString kIdentifier = QStringLiteral("20001BENCHGROSS01");

// The run's clock on the status line: the transfer starts with the connection and ends
// with "Übertragung beendet".
class TimingProgress : public karvista::base::Progress {
 public:
  void SetCaption(const QString&) override {}
  void SetMaximum(int) override {}
  void SetPosition(int) override {}
  void Step(int) override {}
  void SetStatus(const QString& status) override {
    if (status == QStringLiteral("Baue Verbindung auf...")) clock.start();
    if (status == QStringLiteral("Übertragung beendet") && clock.isValid())
      transfer_ms = clock.nsecsElapsed() / 1e6;
  }
  QElapsedTimer clock;
  double transfer_ms = 0;
};

// Writes every table of the in-memory branch into the branch's table files.
void StoreBranch(const karvista::generator::MemorySiteSource& source, const QString& dir) {
  karvista::store::Connection c(dir);
  c.Connect();
  for (const karvista::store::TableDef& def : karvista::store::SiteTables()) {
    if (!source.HasTable(def.name) || !c.TableExists(def.name)) continue;
    const QString table = karvista::store::QuoteIdentifier(def.name);
    c.Execute(QStringLiteral("DELETE FROM %1").arg(table));
    for (const karvista::generator::SiteRow& row : source.Rows(def.name)) {
      QStringList names, marks;
      QVariantMap params;
      int i = 0;
      for (const karvista::store::FieldDef& f : def.fields) {
        const bool dirty = f.name.compare(QStringLiteral("dirty"), Qt::CaseInsensitive) == 0;
        if (!dirty && (!row.Has(f.name) || row.IsNull(f.name))) continue;
        names << karvista::store::QuoteIdentifier(f.name);
        marks << QStringLiteral(":p%1").arg(i);
        QVariant value = dirty ? QVariant(1) : row.Value(f.name);
        if (f.type == karvista::store::FieldType::kBlob)
          value = source.Blob(def.name, row.key(), f.name);
        params.insert(QStringLiteral("p%1").arg(i), value);
        ++i;
      }
      if (names.isEmpty()) continue;
      c.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                params);
    }
  }
}

struct Fixture {
  QTemporaryDir temp;
  QString data;
  QString root;  // served directory
  QString tree;  // the generated publishing tree, for lftp
  QProcess server;
  int port = 0;
  int run = 0;
  int tree_files = 0;
  std::unique_ptr<karvista::base::IniFile> settings;
  std::unique_ptr<karvista::store::SiteDataModule> module;

  Fixture() {
    data = temp.path() + QStringLiteral("/data/");
    root = temp.path() + QStringLiteral("/ftp");
    tree = temp.path() + QStringLiteral("/tree/");
    QDir().mkpath(root);
    karvista::base::SetProgramDirectory(data);
    karvista::base::SetSiteDirectory(QString());
    settings = std::make_unique<karvista::base::IniFile>(data + QStringLiteral("Qel.dat"));
    karvista::base::ScriptedInteraction quiet;
    karvista::store::CreateFirstBranch(*settings, data, kIdentifier,
                                       QStringLiteral("Autohaus Groß"), quiet);
    const QString branch = karvista::store::BranchDirectoryOf(data, kIdentifier);
    StoreBranch(karvista::generator::testing::LargeBranch(50, 6), branch);
    {
      karvista::generator::SiteRunSettings s;
      s.preview_mode = false;
      s.site_directory = tree;
      s.customer_number = kIdentifier.left(5);
      const karvista::generator::StoreSiteSource source(branch);
      karvista::generator::GenerationHost host;
      karvista::base::NullProgress none;
      karvista::generator::GenerateSite(source, host, none, nullptr, s, QStringLiteral("start"));
      QFile::remove(tree + karvista::generator::kGeneratedFilesRecord);
      QDirIterator it(tree, QDir::Files, QDirIterator::Subdirectories);
      while (it.hasNext()) {
        it.next();
        ++tree_files;
      }
    }
    karvista::store::SiteDataModule::Options options;
    options.interaction = &quiet;
    module = std::make_unique<karvista::store::SiteDataModule>(*settings, options);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FTP_TEST_PASSWORD"), kPassword);
    server.setProcessEnvironment(env);
    server.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(KARVISTA_SOURCE_DIR "/tests/e2e/servers/ftp_server.py"),
                  QStringLiteral("--root"), root, QStringLiteral("--user"), QStringLiteral("web")});
    server.waitForStarted(10000);
    QByteArray line;
    while (!line.contains('\n') && server.waitForReadyRead(15000))
      line += server.readAllStandardOutput();
    port = line.startsWith("PORT ") ? line.mid(5).trimmed().toInt() : 0;
    const QString konto = QStringLiteral("Konto");
    settings->WriteString(konto, QStringLiteral("FTPServer"),
                          QStringLiteral("127.0.0.1:%1").arg(port));
    settings->WriteString(konto, QStringLiteral("FTPUser"), QStringLiteral("web"));
    settings->WriteInteger(QStringLiteral("Optionen"), QStringLiteral("FTPS"), 0);
  }
  ~Fixture() {
    module.reset();
    server.terminate();
    if (!server.waitForFinished(5000)) server.kill();
    server.waitForFinished(5000);
  }
  // A fresh web space for one run, with the folders a hoster provides.
  QString FreshTarget() {
    const QString name = QStringLiteral("lauf%1").arg(++run);
    for (const char* d :
         {"mobil/gesichert", "gesichert/images", "gesichert/data", "css", "images", "data"}) {
      QDir().mkpath(root + QLatin1Char('/') + name + QLatin1Char('/') + QString::fromLatin1(d));
    }
    return name;
  }
  int RemoteFiles(const QString& target) const {
    int n = 0;
    QDirIterator it(root + QLatin1Char('/') + target, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      it.next();
      ++n;
    }
    return n;
  }
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

void BM_PublishSite(benchmark::State& state) {
  Fixture& fx = TheFixture();
  if (fx.port == 0) {
    state.SkipWithError("FTP server did not start");
    return;
  }
  double transfer_ms = 0;
  int files = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QString target = fx.FreshTarget();
    fx.settings->WriteString(QStringLiteral("Konto"), QStringLiteral("FTPVz"), target);
    // A first publication: every picture is changed.
    fx.module->MarkAllDirty(false);
    karvista::base::ScriptedInteraction interaction;
    interaction.Queue(std::optional<QString>(kPassword));
    TimingProgress progress;
    state.ResumeTiming();
    karvista::publish::BranchPublication publication(*fx.module, {interaction, progress});
    if (!publication.Publish()) {
      state.SkipWithError(interaction.texts().join(QStringLiteral(" | ")).toStdString().c_str());
      return;
    }
    state.PauseTiming();
    transfer_ms += progress.transfer_ms;
    files = fx.RemoteFiles(target);
    state.ResumeTiming();
  }
  state.counters["files"] = files;
  state.counters["files_per_s"] =
      benchmark::Counter(double(files) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["transfer_files_per_s"] =
      transfer_ms > 0 ? double(files) * double(state.iterations()) / (transfer_ms / 1000.0) : 0;
}

void BM_LftpMirrorReverse(benchmark::State& state) {
  Fixture& fx = TheFixture();
  if (fx.port == 0) {
    state.SkipWithError("FTP server did not start");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    const QString target = fx.FreshTarget();
    state.ResumeTiming();
    QProcess lftp;
    const QString script =
        QStringLiteral(
            "set ftp:ssl-allow no; set net:connection-limit 1; set cmd:fail-exit yes; "
            "mirror -R --parallel=1 %1 /%2; quit")
            .arg(fx.tree, target);
    lftp.start(QStringLiteral("lftp"), {QStringLiteral("-u"), QStringLiteral("web,") + kPassword,
                                        QStringLiteral("-p"), QString::number(fx.port),
                                        QStringLiteral("-e"), script, QStringLiteral("127.0.0.1")});
    lftp.waitForFinished(600000);
    if (lftp.exitStatus() != QProcess::NormalExit || lftp.exitCode() != 0) {
      state.SkipWithError(lftp.readAllStandardError().toStdString().c_str());
      return;
    }
  }
  state.counters["files"] = fx.tree_files;
  state.counters["files_per_s"] = benchmark::Counter(
      double(fx.tree_files) * double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_PublishSite)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LftpMirrorReverse)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
