#include "campaign_test_service.h"

#include <gtest/gtest.h>

namespace karvista::testing {

CampaignTestService::CampaignTestService(const QString& config_file) {
  process_ = std::make_unique<QProcess>();
  process_->start(
      QStringLiteral(KARVISTA_CAMPAIGN_SERVICE),
      {QStringLiteral("--config"), config_file, QStringLiteral("--port"), QStringLiteral("0")});
  if (!process_->waitForStarted(10000)) {
    ADD_FAILURE() << "campaign service did not start";
    return;
  }
  QByteArray seen;
  while (!seen.contains('\n') && process_->waitForReadyRead(15000))
    seen += process_->readAllStandardOutput();
  const QByteArray line = seen.left(seen.indexOf('\n')).trimmed();
  if (!line.startsWith("PORT ")) {
    ADD_FAILURE() << "campaign service did not listen: " << seen.constData()
                  << process_->readAllStandardError().constData();
    return;
  }
  port_ = line.mid(5).toInt();
}

CampaignTestService::~CampaignTestService() { Stop(); }

void CampaignTestService::Stop() {
  if (process_ && process_->state() != QProcess::NotRunning) {
    process_->terminate();
    if (!process_->waitForFinished(5000)) {
      process_->kill();
      process_->waitForFinished(5000);
    }
  }
}

}  // namespace karvista::testing
