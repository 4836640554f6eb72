#pragma once

#include <QString>

namespace karvista::publish {

// The publishing form of a branch's site between two publications. After a publication its
// generated files leave the site folder (it ends empty, as always) but are kept, moved by
// rename, in keep_directory; the next publication moves them back and generates over them,
// so that what did not change is neither written nor read again. The kept files are only a
// head start: the generation compares every file it writes and removes what it did not
// write, so a damaged or stale kept file costs a rewrite, never a wrong site.

// Moves the files of site_directory's run record (with the record) into keep_directory,
// which holds nothing else afterwards; a file that cannot be moved is deleted. The folders
// left empty in site_directory go.
void PutSiteAside(const QString& site_directory, const QString& keep_directory);

// Moves the kept files back where site_directory has no file of the name and adds them to
// its run record; keep_directory is removed.
void TakeSiteBack(const QString& keep_directory, const QString& site_directory);

}  // namespace karvista::publish
