#pragma once

#include <QProcess>
#include <QString>
#include <memory>

namespace karvista::testing {

// The campaign stand-in (tools/campaign-service) on 127.0.0.1 and a free port, started for
// one test and stopped with it.
class CampaignTestService {
 public:
  explicit CampaignTestService(const QString& config_file);
  ~CampaignTestService();
  int port() const { return port_; }
  // "http://127.0.0.1:<port>" + path ("/aktionen", "/kaputt/aktionen").
  QString Url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
  }
  void Stop();

 private:
  std::unique_ptr<QProcess> process_;
  int port_ = 0;
};

}  // namespace karvista::testing
