#include "publish/kept_site.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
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

// Whether the folder holds the recorded files below it and nothing else: then it moves as a
// whole, one rename instead of one per picture.
bool HoldsOnly(const QString& folder, const QSet<QString>& recorded, const QString& prefix) {
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  qsizetype files = 0;
  while (it.hasNext()) {
    it.next();
    const QFileInfo info = it.fileInfo();
    if (info.isSymLink()) return false;
    if (info.isDir()) continue;
    if (!info.isFile() || !recorded.contains(prefix + QDir(folder).relativeFilePath(it.filePath())))
      return false;
    ++files;
  }
  return files > 0;
}

// Moves the recorded plain files from one folder to the other by rename; returns those
// moved. A file the target already has stays where it is in both folders. A first-level
// folder that holds recorded files alone moves as a whole when the target has none of it.
QStringList MoveRecorded(const QString& from, const QString& to, const QStringList& files) {
  QStringList moved;
  // The recorded files by their first-level folder ("" for the files at the top).
  QHash<QString, QStringList> groups;
  QStringList order;
  for (const QString& relative : files) {
    if (!IsInside(relative)) continue;
    const QString top =
        relative.contains(QLatin1Char('/')) ? relative.section(QLatin1Char('/'), 0, 0) : QString();
    if (!groups.contains(top)) order << top;
    groups[top] << relative;
  }
  QSet<QString> made;
  QSet<QString> left;  // folders of `from` that may be empty now
  for (const QString& top : order) {
    const QStringList& group = groups[top];
    if (!top.isEmpty()) {
      const QString source = from + top;
      const QString target = to + top;
      const QSet<QString> recorded(group.cbegin(), group.cend());
      if (!QFileInfo::exists(target) && QFileInfo(source).isDir() &&
          !QFileInfo(source).isSymLink() && HoldsOnly(source, recorded, top + QLatin1Char('/')) &&
          std::rename(QFile::encodeName(source).constData(),
                      QFile::encodeName(target).constData()) == 0) {
        moved << group;
        continue;
      }
    }
    for (const QString& relative : group) {
      const QString source = from + relative;
      const QFileInfo info(source);
      if (info.isSymLink() || !info.isFile()) continue;
      const QString target = to + relative;
      const QString folder = QFileInfo(target).absolutePath();
      if (!QFileInfo::exists(target) && (made.contains(folder) || QDir().mkpath(folder))) {
        made.insert(folder);
        if (std::rename(QFile::encodeName(source).constData(),
                        QFile::encodeName(target).constData()) == 0)
          moved << relative;
      }
      for (QString dir = QFileInfo(relative).path(); dir != QStringLiteral(".") && !dir.isEmpty();
           dir = QFileInfo(dir).path())
        left.insert(from + dir);
    }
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
