#include "e2e/publish/test_servers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcessEnvironment>

namespace karvista::testing {
namespace {

// Reads "PORT <n>" from the first line the server prints.
int WaitForPort(QProcess& process) {
  QByteArray seen;
  while (!seen.contains('\n')) {
    if (!process.waitForReadyRead(15000)) break;
    seen += process.readAllStandardOutput();
  }
  const QByteArray line = seen.left(seen.indexOf('\n')).trimmed();
  if (!line.startsWith("PORT ")) {
    ADD_FAILURE() << "server did not start: " << seen.constData()
                  << process.readAllStandardError().constData();
    return 0;
  }
  return line.mid(5).toInt();
}

}  // namespace

FtpTestServer::FtpTestServer(Options options) : options_(std::move(options)) {
  QDir().mkpath(options_.root);
  QStringList args{QStringLiteral(KARVISTA_SOURCE_DIR "/tests/e2e/servers/ftp_server.py"),
                   QStringLiteral("--root"), options_.root, QStringLiteral("--user"),
                   options_.user};
  if (!options_.cert.isEmpty()) {
    args << QStringLiteral("--cert") << options_.cert << QStringLiteral("--key") << options_.key;
    if (options_.tls_required) args << QStringLiteral("--tls-required");
  }
  if (options_.die_after_stor >= 0) {
    args << QStringLiteral("--die-after-stor") << QString::number(options_.die_after_stor);
  }
  if (!options_.die_at.isEmpty()) args << QStringLiteral("--die-at") << options_.die_at;
  if (options_.max_connections_per_ip > 0)
    args << QStringLiteral("--max-cons-per-ip") << QString::number(options_.max_connections_per_ip);
  if (!options_.log.isEmpty()) args << QStringLiteral("--log") << options_.log;
  process_ = std::make_unique<QProcess>();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("FTP_TEST_PASSWORD"), options_.password);
  process_->setProcessEnvironment(env);
  process_->setProcessChannelMode(QProcess::SeparateChannels);
  process_->start(QStringLiteral("/usr/bin/python3"), args);
  if (!process_->waitForStarted(10000)) {
    ADD_FAILURE() << "python3 did not start";
    return;
  }
  port_ = WaitForPort(*process_);
}

bool FtpTestServer::running() const { return process_ && process_->state() == QProcess::Running; }

void FtpTestServer::Stop() {
  if (!process_) return;
  if (process_->state() != QProcess::NotRunning) {
    process_->terminate();
    if (!process_->waitForFinished(5000)) {
      process_->kill();
      process_->waitForFinished(5000);
    }
  }
  process_.reset();
}

FtpTestServer::~FtpTestServer() { Stop(); }

AccountTestService::AccountTestService(const QString& config_file) {
  process_ = std::make_unique<QProcess>();
  process_->start(
      QStringLiteral(KARVISTA_ACCOUNT_SERVICE),
      {QStringLiteral("--config"), config_file, QStringLiteral("--port"), QStringLiteral("0")});
  if (!process_->waitForStarted(10000)) {
    ADD_FAILURE() << "account service did not start";
    return;
  }
  port_ = WaitForPort(*process_);
}

AccountTestService::~AccountTestService() {
  if (process_ && process_->state() != QProcess::NotRunning) {
    process_->terminate();
    if (!process_->waitForFinished(5000)) {
      process_->kill();
      process_->waitForFinished(5000);
    }
  }
}

bool MakeTestCertificate(const QString& cert_path, const QString& key_path) {
  QProcess openssl;
  openssl.start(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                 QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                 QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                 QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                 QStringLiteral("-keyout"), key_path, QStringLiteral("-out"), cert_path});
  return openssl.waitForFinished(60000) && openssl.exitStatus() == QProcess::NormalExit &&
         openssl.exitCode() == 0;
}

}  // namespace karvista::testing
