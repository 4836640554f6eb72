#include "publish/kept_site.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cstdio>

#include "base/error.h"
#include "generator/site_generator.h"

namespace karvista::publish {
namespace {

// A record entry that names a file below its folder: no way up or out of it.
bool IsInside(const QString& relative) {
  const QString clean = QDir::cleanPath(relative);
  return !clean.isEmpty() && !QDir::isAbsolutePath(clean) && clean != QStringLiteral("..") &&
         !clean.startsWith(QStringLiteral("../")) && clean == relative;
}

// Moves the recorded plain files from one folder to the other by rename; returns those
// moved. A file the target already has stays where it is in both folders.
QStringList MoveRecorded(const QString& from, const QString& to, const QStringList& files) {
  QStringList moved;
  QSet<QString> made;
  QSet<QString> left;  // folders of `from` that may be empty now
  for (const QString& relative : files) {
    if (!IsInside(relative)) continue;
    const QString source = from + relative;
    const QFileInfo info(source);
    if (info.isSymLink() || !info.isFile()) continue;
    const QString target = to + relative;
    const QString folder = QFileInfo(target).absolutePath();
    bool ok = false;
    if (!QFileInfo::exists(target) && (made.contains(folder) || QDir().mkpath(folder))) {
      made.insert(folder);
      ok = std::rename(QFile::encodeName(source).constData(),
                       QFile::encodeName(target).constData()) == 0;
    }
    if (ok) moved << relative;
    for (QString dir = QFileInfo(relative).path(); dir != QStringLiteral(".") && !dir.isEmpty();
         dir = QFileInfo(dir).path())
      left.insert(from + dir);
  }
  QStringList folders(left.cbegin(), left.cend());
  std::sort(folders.begin(), folders.end(),
            [](const QString& a, const QString& b) { return a.size() > b.size(); });
  for (const QString& dir : folders) QDir().rmdir(dir);  // only empty folders go
  return moved;
}

QString Slash(const QString& dir) {
  return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

}  // namespace

void PutSiteAside(const QString& site_directory, const QString& keep_directory) {
  if (site_directory.isEmpty()) return;
  const QString site = Slash(site_directory);
  if (keep_directory.isEmpty()) return generator::ClearSiteDirectory(site);
  const QString keep = Slash(keep_directory);
  QDir(keep).removeRecursively();
  const QStringList files = generator::ReadGeneratedFilesRecord(site);
  QStringList moved;
  if (QDir().mkpath(keep)) moved = MoveRecorded(site, keep, files);
  try {
    generator::WriteGeneratedFilesRecord(keep, moved, true);
  } catch (const Error&) {
    // Without its record the kept copy is of no use.
    QDir(keep).removeRecursively();
  }
  // What could not be moved goes as it always did.
  generator::ClearSiteDirectory(site);
}

void TakeSiteBack(const QString& keep_directory, const QString& site_directory) {
  if (site_directory.isEmpty() || keep_directory.isEmpty()) return;
  const QString site = Slash(site_directory);
  const QString keep = Slash(keep_directory);
  if (!QFileInfo(keep).isDir()) return;
  const QStringList moved = MoveRecorded(keep, site, generator::ReadGeneratedFilesRecord(keep));
  try {
    generator::WriteGeneratedFilesRecord(site, moved, false);
  } catch (const Error&) {
    // A site folder whose record cannot be written does not keep the files either.
    for (const QString& relative : moved) QFile::remove(site + relative);
  }
  QDir(keep).removeRecursively();
}

}  // namespace karvista::publish
