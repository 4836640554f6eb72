#include "base/release.h"

namespace karvista::base {

QString ShortReleaseText(int release) {
  return QString::number(ReleaseMajor(release)) + QLatin1Char('.') +
         QStringLiteral("%1").arg(ReleaseMinor(release), 2, 10, QLatin1Char('0'));
}

QString ReleaseText(int release) {
  return ShortReleaseText(release) + QLatin1Char('.') + QString::number(ReleasePatch(release));
}

}  // namespace karvista::base
