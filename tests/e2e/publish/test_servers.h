#pragma once

#include <QProcess>
#include <QString>
#include <memory>

namespace karvista::testing {

// The FTP server of tests/e2e/servers/ftp_server.py on 127.0.0.1 and a free port, started for
// one test and stopped with it.
class FtpTestServer {
 public:
  struct Options {
    QString root;  // served directory (created)
    QString user = QStringLiteral("web");
    QString password = QStringLiteral("geheim-1234");
    QString cert;  // PEM certificate; empty: no TLS
    QString key;
    bool tls_required = false;
    int die_after_stor = -1;         // stop the server hard at the STOR after that many
    QString die_at;                  // stop the server hard at the STOR of this name
    QString log;                     // command log file
    int max_connections_per_ip = 0;  // 0: no limit
  };

  explicit FtpTestServer(Options options);
  ~FtpTestServer();
  int port() const { return port_; }
  QString host() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
  const Options& options() const { return options_; }
  bool running() const;
  void Stop();

 private:
  Options options_;
  std::unique_ptr<QProcess> process_;
  int port_ = 0;
};

// The stand-in account service (tools/account-service) on 127.0.0.1 and a free port.
class AccountTestService {
 public:
  explicit AccountTestService(const QString& config_file);
  ~AccountTestService();
  int port() const { return port_; }
  QString Url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
  }

 private:
  std::unique_ptr<QProcess> process_;
  int port_ = 0;
};

// A self-signed certificate for 127.0.0.1 made with the openssl command; false on failure.
bool MakeTestCertificate(const QString& cert_path, const QString& key_path);

}  // namespace karvista::testing
