#include "publish/branch_publication.h"

#include "base/paths.h"
#include "generator/picture_scaler.h"
#include "store/site_data_module.h"

namespace karvista::publish {
BranchPublication::BranchPublication(store::SiteDataModule& data, Parts parts)
    : data_(data),
      parts_(parts),
      own_host_(data),
      // The logo is scaled to its height in a publishing run too; the cache is the preview's.
      scaler_(generator::MakeImagingScaler(base::ThumbnailCacheDirectory(data.CustomerNumber()),
                                           generator::kThumbnailCacheBytes)),
      generation_(data, parts.generation_host ? *parts.generation_host : own_host_, parts.progress,
                  scaler_.get()),
      tables_(data) {
  context_ = std::make_unique<PublishContext>(PublishContext{
      data.settings(), parts.interaction, parts.progress, generation_, tables_, parts.connection,
      parts.passwords, BranchIdentityOf(data), ReportEnvironment()});
  publisher_ = std::make_unique<SitePublisher>(*context_);
}

BranchPublication::~BranchPublication() = default;

bool BranchPublication::CheckBeforePublishing() {
  const PublishCheckResult result = publish::CheckBeforePublishing(data_);
  if (result.check == PublishCheck::kOk) return true;
  parts_.interaction.Warning(QStringLiteral("Karvista"), result.message);
  return false;
}

bool BranchPublication::Publish() {
  // The identity and report values as they stand now: a restore or a branch switch may have
  // changed them since this object was made.
  context_->branch = BranchIdentityOf(data_);
  context_->environment = ReportEnvironmentOf(data_);
  return publisher_->PublishSite();
}

bool BranchPublication::Restore() {
  context_->branch = BranchIdentityOf(data_);
  context_->environment = ReportEnvironmentOf(data_);
  return publisher_->RestoreBackup();
}

}  // namespace karvista::publish
