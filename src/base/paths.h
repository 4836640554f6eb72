#pragma once

#include <QString>
#include <QStringList>

namespace karvista::base {

// The data directory ("ProgramDirectory"): settings file, engine configuration,
// ablink.dat, template table set, branch directories and temp/. Always ends in '/'.
QString ProgramDirectory();
void SetProgramDirectory(const QString& dir);

// Picks the data directory: the command-line value, else $KARVISTA_HOME, else
// $XDG_DATA_HOME/karvista/ (~/.local/share/karvista/). Does not create it.
QString ResolveDataDirectory(const QString& command_line_value);

// The folder the site is generated into; site/ of the data directory unless a run
// chose another one. Always ends in '/'.
QString SiteDirectory();
void SetSiteDirectory(const QString& dir);  // empty: back to site/ of the data directory

// ProgramDirectory + customer number + '/'.
QString BranchDirectory(const QString& customer_number);

// The scaled pictures kept between runs of one branch of this data directory:
// $XDG_CACHE_HOME/karvista/ (~/.cache/karvista/), one folder per branch named by its customer
// number and a short hash of the data directory, so two data directories never share one.
QString ThumbnailCacheRoot();
QString ThumbnailCacheDirectory(const QString& customer_number);
// Beside them, in the same branch's folder: the rows of its tables as the last site run read
// them, for the next run (disposable like the thumbnails).
QString TableRowCopyDirectory(const QString& customer_number);
// Removes the cache folders of this data directory whose branch is not in `customer_numbers`.
void PruneThumbnailCaches(const QStringList& customer_numbers);

// Files delivered with the program (share/karvista of the install, share/ of a build tree).
QString ShareDirectory();

// Ensures a trailing '/' on a non-empty directory path.
QString WithTrailingSeparator(const QString& dir);

}  // namespace karvista::base
