// Files per second when a whole site tree goes to an FTP server on loopback: our FtpSession
// (one control connection, plain puts and puts under a temporary name plus rename) side by side
// with lftp's "mirror -R" over one connection, on the same tree and the same server.
//
//   bench_publish_upload [--benchmark_...]   (KARVISTA_BENCH_FILES: number of files, 2000)

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "publish/ftp_session.h"

namespace {

const QString kPassword = QStringLiteral("bench-pw-1");

struct Fixture {
  QTemporaryDir temp;
  QString tree;  // local site tree
  QString root;  // served directory
  QProcess server;
  int port = 0;
  int files = 0;
  int run = 0;

  Fixture() {
    tree = temp.path() + QStringLiteral("/site");
    root = temp.path() + QStringLiteral("/ftp");
    QDir().mkpath(root);
    files = qEnvironmentVariableIntValue("KARVISTA_BENCH_FILES");
    if (files <= 0) files = 2000;
    // Like a large branch: pages at the top and in mobil/, most files pictures.
    const QStringList dirs = {QString(), QStringLiteral("mobil"), QStringLiteral("css"),
                              QStringLiteral("images"), QStringLiteral("gesichert/images")};
    for (const QString& d : dirs) QDir().mkpath(tree + QLatin1Char('/') + d);
    for (int i = 0; i < files; ++i) {
      QString dir, name;
      const int kind = i % 10;
      if (kind < 2) {
        dir = QString(), name = QStringLiteral("seite%1.php").arg(i);
      } else if (kind < 3) {
        dir = QStringLiteral("mobil"), name = QStringLiteral("seite%1.php").arg(i);
      } else if (kind < 4 && i % 50 == 3) {
        dir = QStringLiteral("css"), name = QStringLiteral("var%1.css").arg(i);
      } else if (kind < 9) {
        dir = QStringLiteral("images"), name = QStringLiteral("neu-%1.jpg").arg(i);
      } else {
        dir = QStringLiteral("gesichert/images"), name = QStringLiteral("topsec1-%1.jpg").arg(i);
      }
      QFile f(tree + QLatin1Char('/') + dir + QLatin1Char('/') + name);
      f.open(QIODevice::WriteOnly);
      f.write(QByteArray(name.endsWith(QStringLiteral(".jpg")) ? 20000 : 6000, char('a' + i % 26)));
    }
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
  }
  ~Fixture() {
    server.terminate();
    if (!server.waitForFinished(5000)) server.kill();
    server.waitForFinished(5000);
  }
  // A fresh remote folder with the tree's folders, for one run.
  QString FreshTarget() {
    const QString name = QStringLiteral("lauf%1").arg(++run);
    QDirIterator it(tree, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QDir().mkpath(root + QLatin1Char('/') + name);
    while (it.hasNext()) {
      QDir().mkpath(root + QLatin1Char('/') + name + QLatin1Char('/') +
                    QDir(tree).relativeFilePath(it.next()));
    }
    return name;
  }
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

void UploadWithSession(benchmark::State& state, bool replacing) {
  const bool passive = state.range(0) != 0;
  Fixture& fx = TheFixture();
  if (fx.port == 0) {
    state.SkipWithError("FTP server did not start");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    const QString target = fx.FreshTarget();
    state.ResumeTiming();
    karvista::publish::FtpSession session;
    karvista::publish::FtpConfig config;
    config.host = QStringLiteral("127.0.0.1:%1").arg(fx.port);
    config.user = QStringLiteral("web");
    config.password = kPassword;
    config.ftps = karvista::publish::FtpsMode::kOff;
    config.start_directory = target;
    config.passive = passive;
    session.Connect(config);
    session.SetAscii(false);
    QDirIterator dirs(fx.tree, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList all{QString()};
    while (dirs.hasNext()) all << QDir(fx.tree).relativeFilePath(dirs.next());
    for (const QString& dir : all) {
      const QStringList parts = dir.split(QLatin1Char('/'), Qt::SkipEmptyParts);
      for (const QString& p : parts) session.ChangeDirectory(p);
      const QDir local(fx.tree + QLatin1Char('/') + dir);
      for (const QString& file : local.entryList(QDir::Files, QDir::Name)) {
        if (replacing) {
          session.PutReplacing(local.filePath(file), file);
        } else {
          session.Put(local.filePath(file), file);
        }
      }
      for (int i = 0; i < parts.size(); ++i) session.ChangeDirectory(QStringLiteral(".."));
    }
    session.Quit();
  }
  state.counters["files_per_s"] = benchmark::Counter(double(fx.files) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}

void BM_FtpSessionPut(benchmark::State& state) { UploadWithSession(state, false); }
void BM_FtpSessionPutWithRename(benchmark::State& state) { UploadWithSession(state, true); }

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
    if (lftp.exitCode() != 0) {
      state.SkipWithError(lftp.readAllStandardError().toStdString().c_str());
      return;
    }
  }
  state.counters["files_per_s"] = benchmark::Counter(double(fx.files) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}

// Argument: 1 passive, 0 active mode.
BENCHMARK(BM_FtpSessionPut)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FtpSessionPutWithRename)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LftpMirrorReverse)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
