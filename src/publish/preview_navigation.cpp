#include "publish/preview_navigation.h"

#include <QDir>

#include "generator/mobile_page_writer.h"
#include "richtext/embed_hosts.h"

namespace karvista::publish {

QStringList PreviewPassingHosts() { return {richtext::kVideoHost, richtext::kSocialNetworkHost}; }

bool IsMobilePreviewTarget(const QString& address) {
  if (address.contains(QStringLiteral("mobil"), Qt::CaseInsensitive) ||
      address.contains(QStringLiteral("javascript"), Qt::CaseInsensitive))
    return true;
  for (const QString& host : PreviewPassingHosts())
    if (address.contains(host, Qt::CaseInsensitive)) return true;
  return false;
}

NavigationVerdict DecideNavigation(const QString& address, bool main_frame) {
  if (IsMobilePreviewTarget(address)) return NavigationVerdict::kAllow;
  return main_frame ? NavigationVerdict::kReplace : NavigationVerdict::kRefuse;
}

QUrl SiteFileUrl(const QString& site_directory, const QString& relative) {
  return QUrl::fromLocalFile(QDir::cleanPath(site_directory + QLatin1Char('/') + relative));
}

QUrl NoExternUrl(const QString& site_directory) {
  return SiteFileUrl(site_directory, kNoExternPage);
}

bool ShouldReplaceLoadedPage(const QUrl& url, const QString& body_text,
                             const QString& site_directory) {
  if (body_text.contains(generator::kMobileVersionSentence)) return false;
  const QUrl no_extern = NoExternUrl(site_directory);
  return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment) != no_extern;
}

bool AddressHistory::Record(const QString& address) {
  if (address.isEmpty() || entries_.contains(address)) return false;
  entries_ << address;
  return true;
}

}  // namespace karvista::publish
