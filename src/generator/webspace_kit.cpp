#include "generator/webspace_kit.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "base/error.h"
#include "base/paths.h"
#include "generator/page_file.h"

namespace karvista::generator {
namespace {

// Top-level entries of the kit that belong to its build, not to a site.
bool IsKitTooling(const QString& relative) {
  static const QStringList kFolders = {QStringLiteral("node_modules/"), QStringLiteral("tools/")};
  for (const QString& folder : kFolders)
    if (relative.startsWith(folder)) return true;
  static const QSet<QString> kFiles = {
      QStringLiteral("package.json"), QStringLiteral("package-lock.json"),
      QStringLiteral("README.md"),
      // The mail configuration holds the dealer's address and is installed by the publishing
      // tool under its own name, preferably outside the web root.
      QStringLiteral("qv2mail.conf.sample.php")};
  return kFiles.contains(relative);
}

// The hidden files that belong to a site: the server rules of the download folders, which
// switch every script handler off there (a document is refused by its name when it is loaded,
// but a file can still reach data/ by other ways).
bool IsSiteServerRule(const QString& relative) {
  return relative == QStringLiteral("data/.htaccess") ||
         relative == QStringLiteral("gesichert/data/.htaccess") ||
         relative == QStringLiteral("css/.htaccess") || relative == QStringLiteral("js/.htaccess");
}

bool NeededByPreview(const QString& relative) {
  return relative.startsWith(QStringLiteral("css/")) ||
         relative.startsWith(QStringLiteral("js/")) || relative.startsWith(QStringLiteral("fix/"));
}

// A file at least as new as the kit's is kept: it is the copy of an earlier run, or someone
// put it there on purpose.
bool UpToDate(const QFileInfo& kit, const QFileInfo& site) {
  return site.exists() && site.lastModified() >= kit.lastModified();
}

}  // namespace

QString WebspaceKitDirectory() { return base::ShareDirectory() + QStringLiteral("webspace/"); }

QStringList WebspaceKitFiles(const QString& kit_directory, bool preview) {
  const QDir root(kit_directory);
  QStringList files;
  if (!root.exists()) return files;
  const auto take = [&](const QString& path) {
    const QString relative = root.relativeFilePath(path);
    // Hidden entries (.gitignore and the like) stay out, but for the server rules of a site.
    if ((relative.startsWith(QLatin1Char('.')) || relative.contains(QStringLiteral("/."))) &&
        !IsSiteServerRule(relative))
      return;
    if (IsKitTooling(relative)) return;
    if (preview && !NeededByPreview(relative)) return;
    files << relative;
  };
  // Folder by folder of the top level, so that the kit's tooling (its node_modules alone
  // holds more files than a site) is not walked at every run.
  const QFileInfoList top =
      root.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
  for (const QFileInfo& entry : top) {
    if (!entry.isDir()) {
      take(entry.absoluteFilePath());
      continue;
    }
    if (entry.isSymLink()) continue;  // a linked folder is not walked, as below
    const QString folder = entry.fileName() + QLatin1Char('/');
    if (folder.startsWith(QLatin1Char('.')) || IsKitTooling(folder) ||
        (preview && !NeededByPreview(folder)))
      continue;
    QDirIterator it(entry.absoluteFilePath(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) take(it.next());
  }
  files.sort();
  return files;
}

WebspaceKitCopy CopyWebspaceKit(const QString& site_directory, bool preview,
                                const QStringList& generated, const QString& kit_directory) {
  WebspaceKitCopy result;
  if (site_directory.isEmpty())
    throw Error(QStringLiteral("Es ist kein Zielordner für die Webseiten angegeben."));
  const QString site = base::WithTrailingSeparator(site_directory);
  const QString kit = base::WithTrailingSeparator(kit_directory);
  result.kit_found = QFileInfo(kit).isDir();
  if (!result.kit_found) return result;

  const QSet<QString> written(generated.cbegin(), generated.cend());
  for (const QString& relative : WebspaceKitFiles(kit, preview)) {
    if (written.contains(relative)) {
      ++result.skipped;
      continue;
    }
    const QFileInfo source(kit + relative);
    const QFileInfo target(site + relative);
    if (UpToDate(source, target)) {
      ++result.kept;
      continue;
    }
    QFile in(source.absoluteFilePath());
    if (!in.open(QIODevice::ReadOnly))
      throw Error(QStringLiteral("Die Datei %1 des Programms lässt sich nicht lesen (%2). "
                                 "Bitte installieren Sie das Programm neu.")
                      .arg(QDir::toNativeSeparators(source.absoluteFilePath()), in.errorString()));
    PageFile::WriteWholeFile(site + relative, in.readAll());
    ++result.copied;
  }
  return result;
}

}  // namespace karvista::generator
