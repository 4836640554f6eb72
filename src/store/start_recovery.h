#pragma once

#include <QString>
#include <QStringList>

#include "base/ini_file.h"

namespace karvista::store {

// What a start of either program puts right before any table opens, after a process was
// killed:
// - a restore of a backup cut off during its swap: the previous tables come back complete
//   (the journal in temp/restore/ holds them; it is never deleted before they are back);
// - leftovers: temporary copies of the settings file ("Qel.dat.XXXXXX"), SQLite super-journals
//   no table journal waits for ("ads_err.adt-mjXXXXXXXX"), the run marks temp/upgrade.adi and
//   temp/restore.adi nobody holds, and backup.zip, res.txt of an unfinished backup or restore.
// Returns the files it removed (for the log of a test). Throws karvista::Error with the German
// text when the previous tables cannot be put back; they then stay in the journal.
QStringList RecoverAfterCrash(const QString& program_directory, const base::IniFile& settings);

}  // namespace karvista::store
