#include "base/paths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace karvista::base {
namespace {

QString& ProgramDirectoryStorage() {
  static QString dir;
  return dir;
}

QString& SiteDirectoryStorage() {
  static QString dir;
  return dir;
}

// What tells this data directory's cache folders from another's.
QString DataDirectoryTag() {
  const QByteArray hash =
      QCryptographicHash::hash(ProgramDirectory().toUtf8(), QCryptographicHash::Sha1);
  return QString::fromLatin1(hash.toHex().left(8));
}

}  // namespace

QString WithTrailingSeparator(const QString& dir) {
  if (dir.isEmpty() || dir.endsWith(QLatin1Char('/'))) return dir;
  return dir + QLatin1Char('/');
}

QString ProgramDirectory() { return ProgramDirectoryStorage(); }

void SetProgramDirectory(const QString& dir) {
  ProgramDirectoryStorage() =
      WithTrailingSeparator(QDir::cleanPath(QFileInfo(dir).absoluteFilePath()));
}

QString ResolveDataDirectory(const QString& command_line_value) {
  if (!command_line_value.isEmpty()) return WithTrailingSeparator(command_line_value);
  const QString home = qEnvironmentVariable("KARVISTA_HOME");
  if (!home.isEmpty()) return WithTrailingSeparator(home);
  QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
  if (xdg.isEmpty()) xdg = QDir::homePath() + QStringLiteral("/.local/share");
  return WithTrailingSeparator(xdg + QStringLiteral("/karvista"));
}

QString SiteDirectory() {
  if (!SiteDirectoryStorage().isEmpty()) return SiteDirectoryStorage();
  return ProgramDirectory() + QStringLiteral("site/");
}

void SetSiteDirectory(const QString& dir) {
  SiteDirectoryStorage() =
      dir.isEmpty() ? QString()
                    : WithTrailingSeparator(QDir::cleanPath(QFileInfo(dir).absoluteFilePath()));
}

QString BranchDirectory(const QString& customer_number) {
  return ProgramDirectory() + customer_number + QLatin1Char('/');
}

QString ThumbnailCacheRoot() {
  // Only an absolute value counts; a relative one would put the cache wherever the program
  // was started.
  QString root = qEnvironmentVariable("XDG_CACHE_HOME");
  if (root.isEmpty() || QDir::isRelativePath(root))
    root = QDir::homePath() + QStringLiteral("/.cache");
  return WithTrailingSeparator(root) + QStringLiteral("karvista/");
}

QString ThumbnailCacheDirectory(const QString& customer_number) {
  return ThumbnailCacheRoot() + customer_number + QLatin1Char('-') + DataDirectoryTag() +
         QLatin1Char('/');
}

QString TableRowCopyDirectory(const QString& customer_number) {
  return ThumbnailCacheDirectory(customer_number) + QStringLiteral("zeilen/");
}

void PruneThumbnailCaches(const QStringList& customer_numbers) {
  const QString suffix = QLatin1Char('-') + DataDirectoryTag();
  const QDir root(ThumbnailCacheRoot());
  for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
    if (!name.endsWith(suffix)) continue;
    if (customer_numbers.contains(name.chopped(suffix.size()))) continue;
    QDir(root.filePath(name)).removeRecursively();
  }
}

QString ShareDirectory() {
  const QString over = qEnvironmentVariable("KARVISTA_SHARE");
  if (!over.isEmpty()) return WithTrailingSeparator(over);
  // An installed program finds its files next to its bin/ folder.
  if (QCoreApplication::instance()) {
    const QString installed =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/karvista/");
    if (QFileInfo::exists(installed)) return QDir::cleanPath(installed) + QLatin1Char('/');
  }
  return WithTrailingSeparator(QStringLiteral(KARVISTA_SHARE_DIR));
}

}  // namespace karvista::base
