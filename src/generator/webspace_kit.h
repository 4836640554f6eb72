#pragma once

#include <QString>
#include <QStringList>

namespace karvista::generator {

// The fixed support files of the generated site (style sheets, scripts, fix/ pictures, PHP
// hooks), delivered with the program in share/webspace/. The kit mirrors the site: a kit
// file lies at the path below the site directory where the pages look for it.
QString WebspaceKitDirectory();

// The kit files a site needs, relative to the kit folder, sorted. A preview opens pages from
// disk and never runs PHP, so it gets only css/, js/ and fix/; a publishing run gets the PHP
// files as well. The kit's own tooling (node_modules/, tools/, package files, README.md) and
// the sample mail configuration never reach a site.
QStringList WebspaceKitFiles(const QString& kit_directory, bool preview);

struct WebspaceKitCopy {
  bool kit_found = false;  // false: the kit folder is missing, nothing was copied
  int copied = 0;          // files written now
  int kept = 0;            // files that were up to date already
  int skipped = 0;         // kit paths that a generation run wrote: those stay untouched
};

// Copies the kit files the site needs into site_directory where they are missing or older
// than the kit's. A file that the last generation run wrote (listed in `generated`, relative
// to the site folder) is never overwritten. The copies are not entered in the site folder's
// run record: they are the program's files, not the dealer's pages, so ClearSiteDirectory
// leaves them for the next preview, and an up-to-date copy is not written again.
// A file that cannot be written throws karvista::Error; the files copied before stay.
WebspaceKitCopy CopyWebspaceKit(const QString& site_directory, bool preview,
                                const QStringList& generated = {},
                                const QString& kit_directory = WebspaceKitDirectory());

}  // namespace karvista::generator
