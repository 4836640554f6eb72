#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "base/progress.h"
#include "generator/generation_context.h"
#include "generator/site_source.h"

namespace karvista::generator {

class PictureScaler;

struct GenerationResult {
  QString open_file;          // the page the caller shows after a preview
  QStringList written_files;  // relative to the site directory, in the order written
};

// The single entry point of site generation: rewrites the whole site into
// settings.site_directory from the tables of `source`. Files an earlier run left there are
// generated over (an identical one is left as it is), and those this run does not write are
// removed at its end, so the folder ends as a run into an empty one would leave it. pageName is the
// base name of the page the caller wants to show afterwards ("start", "neu", ...). A file that
// cannot be written ends the run with karvista::Error; files written before stay in place.
GenerationResult GenerateSite(const SiteSource& source, GenerationHost& host,
                              base::Progress& progress, PictureScaler* scaler,
                              const SiteRunSettings& settings, const QString& page_name);

// The modern run (layouts "Modern ..."), as GenerateSite calls it.
void RunModernSiteGenerator(GenerationContext& ctx, GenerationHost& host);

// The run record of a site folder: the files generation runs wrote there, relative to it.
QStringList ReadGeneratedFilesRecord(const QString& site_directory);
// Adds files to the record (replace: the record lists them alone). Throws karvista::Error.
void WriteGeneratedFilesRecord(const QString& site_directory, const QStringList& files,
                               bool replace);

// Deletes the files that generation runs wrote into site_directory (they are listed in
// the folder's run record), and the folders they leave empty. Nothing else is touched, and
// nothing outside the folder.
void ClearSiteDirectory(const QString& site_directory);

// The page numbers whose pages the runs of both layout kinds count for the WaitWindow.
QList<int> CountedPageNumbers();

// Marks a run as generating and switches the editor's display off for it, and back on
// however the run ends.
class GenerationRunGuard {
 public:
  GenerationRunGuard(GenerationContext& ctx, GenerationHost& host);
  ~GenerationRunGuard();
  GenerationRunGuard(const GenerationRunGuard&) = delete;
  GenerationRunGuard& operator=(const GenerationRunGuard&) = delete;

 private:
  GenerationContext& ctx_;
  GenerationHost& host_;
};

// The run record of a site folder.
inline const QString kGeneratedFilesRecord = QStringLiteral(".karvista-erzeugt");

}  // namespace karvista::generator
