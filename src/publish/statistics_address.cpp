#include "publish/statistics_address.h"

#include "publish/account.h"

namespace karvista::publish {
namespace {

int EffectivePort(const QUrl& url) {
  const bool https = url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0;
  return url.port(https ? 443 : 80);
}

bool IsWebScheme(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return scheme == QStringLiteral("http") || scheme == QStringLiteral("https");
}

QString NormalisedPath(const QUrl& url) {
  QString path = url.adjusted(QUrl::NormalizePathSegments).path(QUrl::FullyDecoded);
  if (path.isEmpty()) path = QStringLiteral("/");
  return path;
}

}  // namespace

std::optional<StatisticsStart> StatisticsStartOf(const UploadAccount& account, QString* error) {
  QString address = account.stat_url.trimmed();
  // The service gives the address without scheme; one typed with it is taken as it stands.
  if (!address.contains(QStringLiteral("://"))) address = QStringLiteral("http://") + address;
  const QUrl url(address, QUrl::StrictMode);
  if (account.stat_url.trimmed().isEmpty() || !url.isValid() || url.host().isEmpty() ||
      !IsWebScheme(url)) {
    if (error) {
      *error = account.stat_url.trimmed().isEmpty()
                   ? QStringLiteral(
                         "Für dieses Konto ist keine Statistikadresse hinterlegt, "
                         "deshalb kann keine Statistik angezeigt werden. Bitte wenden "
                         "Sie sich an den Kundendienst.")
                   : QStringLiteral(
                         "Die Statistikadresse „%1“ des Kontos ist ungültig, deshalb "
                         "kann keine Statistik angezeigt werden. Bitte wenden Sie sich "
                         "an den Kundendienst.")
                         .arg(account.stat_url.trimmed());
    }
    return std::nullopt;
  }
  StatisticsStart start;
  start.address = url.adjusted(QUrl::RemoveUserInfo);
  start.user = account.stat_user;
  start.password = account.stat_password;
  return start;
}

QString ShownStatisticsAddress(const QUrl& url) {
  return url.adjusted(QUrl::RemoveUserInfo).toString();
}

StatisticsConfinement::StatisticsConfinement(const QUrl& start)
    : start_(start), host_(start.host().toLower()), port_(EffectivePort(start)) {
  start_path_ = NormalisedPath(start);
  // "/webalizer/index.html" and "/webalizer/" keep to "/webalizer/"; a last part without a
  // dot ("/webalizer") is a folder the server will answer with a redirect to "/webalizer/".
  const int slash = start_path_.lastIndexOf(QLatin1Char('/'));
  const QString last = start_path_.mid(slash + 1);
  folder_ = last.contains(QLatin1Char('.')) ? start_path_.left(slash + 1)
            : last.isEmpty()                ? start_path_
                                            : start_path_ + QLatin1Char('/');
}

bool StatisticsConfinement::Allows(const QUrl& target) const {
  if (host_.isEmpty() || !target.isValid() || !IsWebScheme(target)) return false;
  if (target.host().toLower() != host_) return false;
  // The same server: the port of the start, or the other scheme's standard port when the
  // server moves its statistics to HTTPS.
  const int port = EffectivePort(target);
  const bool default_ports = start_.port() < 0 && target.port() < 0;
  if (port != port_ && !default_ports) return false;
  const QString path = NormalisedPath(target);
  return path == start_path_ || path.startsWith(folder_);
}

bool IsStatisticsPage(const QString& body_text) {
  return body_text.contains(QStringLiteral("Webalizer"));
}

}  // namespace karvista::publish
