#include "generator/site_generator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

#include "base/error.h"
#include "generator/classic_site.h"
#include "generator/contact_pages.h"
#include "generator/content_pages.h"
#include "generator/mobile_site.h"
#include "generator/server_files.h"
#include "generator/style_sheets.h"
#include "generator/vehicle_pages.h"

namespace karvista::generator {
namespace {

// The PageExtension is program-wide state: a classic run keeps the value of the last
// modern run (".htm" at program start).
QString& LastPageExtension() {
  static QString extension = QStringLiteral(".htm");
  return extension;
}

QStringList ReadRecord(const QString& site_directory) {
  QFile file(site_directory + kGeneratedFilesRecord);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Notes the files a run wrote. After a complete run the record is that run's list alone
// (the files of earlier runs it did not write are gone, RemoveUnwritten); a broken run adds
// its files to what the record held, so that ClearSiteDirectory still finds every one.
void WriteRecord(const QString& site_directory, const QStringList& written, bool complete) {
  QStringList all = complete ? QStringList() : ReadRecord(site_directory);
  QSet<QString> known(all.cbegin(), all.cend());
  for (const QString& f : written) {
    if (!known.contains(f)) {
      known.insert(f);
      all << f;
    }
  }
  PageFile::WriteWholeFile(site_directory + kGeneratedFilesRecord,
                           all.join(QLatin1Char('\n')).toUtf8() + '\n');
}

// Deletes the listed files (relative to site_directory) and the folders they leave empty.
// Only plain files inside the folder: a record edited by hand cannot reach outside it.
void RemoveFiles(const QString& site_directory, const QStringList& relatives) {
  const QString root_path = QDir::cleanPath(QDir(site_directory).absolutePath());
  const QString canonical_root = QFileInfo(root_path).canonicalFilePath();
  if (canonical_root.isEmpty()) return;
  QSet<QString> folders;
  for (const QString& relative : relatives) {
    const QString path = QDir::cleanPath(root_path + QLatin1Char('/') + relative);
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || info.isSymLink() || !info.isFile()) continue;
    if (!canonical.startsWith(canonical_root + QLatin1Char('/'))) continue;
    QFile::remove(canonical);
    for (QString dir = QFileInfo(canonical).absolutePath();
         dir.startsWith(canonical_root + QLatin1Char('/')); dir = QFileInfo(dir).absolutePath())
      folders.insert(dir);
  }
  QStringList sorted(folders.cbegin(), folders.cend());
  std::sort(sorted.begin(), sorted.end(),
            [](const QString& a, const QString& b) { return a.size() > b.size(); });
  for (const QString& dir : sorted) QDir().rmdir(dir);  // only empty folders go
}

// A run over the files of an earlier one leaves what it wrote again where it was (an
// identical file is not even rewritten) and removes the rest, so that the folder ends as a
// run into an empty one would leave it: the page of a vehicle sold since goes.
void RemoveUnwritten(const QString& site_directory, const QStringList& written) {
  const QSet<QString> kept(written.cbegin(), written.cend());
  QStringList gone;
  for (const QString& relative : ReadRecord(site_directory))
    if (!kept.contains(relative)) gone << relative;
  RemoveFiles(site_directory, gone);
}

}  // namespace

QStringList ReadGeneratedFilesRecord(const QString& site_directory) {
  return ReadRecord(site_directory);
}

void WriteGeneratedFilesRecord(const QString& site_directory, const QStringList& files,
                               bool replace) {
  WriteRecord(site_directory, files, replace);
}

QList<int> CountedPageNumbers() {
  QList<int> numbers;
  for (const store::SitePage* p : store::PagesInRunOrder()) numbers << p->nr;
  return numbers;
}

GenerationRunGuard::GenerationRunGuard(GenerationContext& ctx, GenerationHost& host)
    : ctx_(ctx), host_(host) {
  ctx_.generating = true;
  host_.BeginRun();
  host_.SuspendDisplay();
}

GenerationRunGuard::~GenerationRunGuard() {
  host_.ResumeDisplay();
  host_.EndRun();
  ctx_.generating = false;
}

void RunModernSiteGenerator(GenerationContext& ctx, GenerationHost& host) {
  if (host.PostPendingEdits() != 6) return;
  ctx.page_extension = ctx.preview_mode ? QStringLiteral(".htm") : QStringLiteral(".php");
  LastPageExtension() = ctx.page_extension;
  ctx.link_prefix = ctx.preview_mode ? FileLinkPrefix(ctx.site_directory) : QString();
  GenerationRunGuard guard(ctx, host);
  host.SweepEmptyRecords();
  ctx.LoadSiteRecords();

  int count = 0;
  for (int nr : CountedPageNumbers())
    if (ctx.IsPageActive(nr)) ++count;
  ctx.progress.SetCaption(QStringLiteral("Webseiten werden erzeugt"));
  ctx.progress.SetMaximum(count + 6);
  ctx.progress.SetPosition(0);
  ctx.keywords.clear();

  if (!ctx.preview_mode) WriteSitemapStart(ctx);
  WriteHomePage(ctx);
  for (const OptionalPage& page : ActiveOptionalPages(ctx)) {
    switch (page.kind) {
      case OptionalPage::Kind::kDirections:
        WriteDirectionsPage(ctx);
        break;
      case OptionalPage::Kind::kHaus:
        WriteHausPage(ctx);
        break;
      case OptionalPage::Kind::kTeam:
        WriteTeamPage(ctx);
        break;
      case OptionalPage::Kind::kService:
        WriteServicePage(ctx);
        break;
      case OptionalPage::Kind::kWarranty:
        WriteWarrantyPage(ctx);
        break;
      case OptionalPage::Kind::kFree:
        WriteFreePage(ctx, page.number);
        break;
      case OptionalPage::Kind::kGallery:
        WriteGalleryPage(ctx, page.number);
        break;
      case OptionalPage::Kind::kVehicles:
        WriteVehiclePage(ctx, *page.vehicle);
        break;
      case OptionalPage::Kind::kLinks:
        WriteLinksPage(ctx);
        break;
    }
  }
  WriteContactPages(ctx);
  WriteImprintPage(ctx);
  WritePrivacyPage(ctx);
  WriteErrorPage(ctx);
  if (!ctx.preview_mode) WriteProtectedAreaFiles(ctx);
  if (!ctx.preview_mode) WriteSitemapEnd(ctx);
  RunMobileSiteGenerator(ctx);
  WriteLayoutStyleSheet(ctx);
  SaveBackgroundPictures(ctx);
  WriteSitemapPage(ctx);
  host.EnablePublishing();
  ctx.keywords.clear();
}

GenerationResult GenerateSite(const SiteSource& source, GenerationHost& host,
                              base::Progress& progress, PictureScaler* scaler,
                              const SiteRunSettings& settings, const QString& page_name) {
  if (settings.site_directory.isEmpty())
    throw Error(QStringLiteral("Es ist kein Zielordner für die Webseiten angegeben."));
  host.FlushMenuEditor();
  GenerationContext ctx(source, settings, progress, scaler);
  ctx.mobile_link_prefix =
      ctx.preview_mode ? FileLinkPrefix(ctx.site_directory) : QStringLiteral("../");
  ctx.LoadSiteRecords();
  GenerationResult result;
  try {
    if (ctx.IsClassic()) {
      ctx.page_extension = LastPageExtension();
      ctx.link_prefix = ctx.preview_mode ? FileLinkPrefix(ctx.site_directory) : QString();
      RunClassicSiteGenerator(ctx, host, page_name);
      result.open_file = ctx.site_directory + QStringLiteral("index") + ctx.page_extension;
    } else {
      RunModernSiteGenerator(ctx, host);
      result.open_file = ctx.site_directory + page_name + ctx.page_extension;
    }
    ctx.FinishPictures();
  } catch (...) {
    // What was written stays; the record lets ClearSiteDirectory remove it later. The
    // run's own error is the one to report, so a failing record is passed over.
    try {
      WriteRecord(ctx.site_directory, ctx.written_files(), false);
    } catch (const Error&) {
    }
    throw;
  }
  RemoveUnwritten(ctx.site_directory, ctx.written_files());
  WriteRecord(ctx.site_directory, ctx.written_files(), true);
  result.written_files = ctx.written_files();
  return result;
}

void ClearSiteDirectory(const QString& site_directory) {
  if (site_directory.isEmpty()) return;
  const QString canonical_root =
      QFileInfo(QDir::cleanPath(QDir(site_directory).absolutePath())).canonicalFilePath();
  if (canonical_root.isEmpty()) return;
  RemoveFiles(site_directory, ReadRecord(site_directory));
  QFile::remove(canonical_root + QLatin1Char('/') + kGeneratedFilesRecord);
}

}  // namespace karvista::generator
