#include "app/generated_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "base/ini_file.h"
#include "base/paths.h"
#include "generator/site_generator.h"
#include "store/branch_registry.h"

namespace karvista::app {
namespace {

// Files of temp/ that a run writes and nothing reads again: the rendered PDF pages and the
// server files a publication sends.
const QStringList kTemporaryPatterns{QStringLiteral("*.bmp"), QStringLiteral("qv2mail.conf.php"),
                                     QStringLiteral("images.htaccess")};

void ClearTempFolder(const QString& temp) {
  const QDir dir(temp);
  if (!dir.exists()) return;
  for (const QFileInfo& info : dir.entryInfoList(kTemporaryPatterns, QDir::Files)) {
    if (!info.isSymLink()) QFile::remove(info.absoluteFilePath());
  }
  QDir(temp + QStringLiteral("vorschaubilder")).removeRecursively();
}

QStringList RegisteredCustomerNumbers() {
  const base::IniFile settings(base::ProgramDirectory() + QStringLiteral("Qel.dat"));
  QStringList numbers;
  const int count = store::RegisteredBranchCount(settings);
  for (int i = 1; i <= count; ++i) numbers << store::ReadBranch(settings, i).CustomerNumber();
  return numbers;
}

}  // namespace

void ClearGeneratedFiles() {
  generator::ClearSiteDirectory(base::SiteDirectory());
  const QString program = base::ProgramDirectory();
  if (program.isEmpty()) return;
  ClearTempFolder(program + QStringLiteral("temp/"));
  // Without a settings file nothing says which branches exist; the caches stay then.
  if (QFileInfo::exists(program + QStringLiteral("Qel.dat"))) {
    const QStringList registered = RegisteredCustomerNumbers();
    base::PruneThumbnailCaches(registered);
    // The sites kept between publications, like the picture caches, only of branches that
    // are still registered.
    const QString prefix = QStringLiteral("veroeffentlicht-");
    const QDir temp(program + QStringLiteral("temp"));
    for (const QString& name : temp.entryList(
             {prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
      if (!registered.contains(name.mid(prefix.size())))
        QDir(temp.filePath(name)).removeRecursively();
    }
  }
}

}  // namespace karvista::app
