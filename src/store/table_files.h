#pragma once

#include <QString>
#include <QStringList>

namespace karvista::store {

// A table x is the group of files x.* (x.adt, x.adi, ...) of one directory. These
// operations act on the whole group and throw with a German message when a file cannot
// be handled; a copy never overwrites an existing file unless told to.

QStringList TableFiles(const QString& directory, const QString& table);  // full paths
bool TableFileExists(const QString& directory, const QString& table);
// Copies every x.* of from_dir into to_dir; existing files are kept unless overwrite.
void CopyTable(const QString& from_dir, const QString& to_dir, const QString& table,
               bool overwrite = false);
// Renames x.ext to y.ext for every file of the group.
void RenameTable(const QString& directory, const QString& from, const QString& to);
void DeleteTable(const QString& directory, const QString& table);
// Copies every table file (*.adt and companions) of from_dir into to_dir, leaving out the
// engine's own error logs (ads_err.*).
void CopyTableSet(const QString& from_dir, const QString& to_dir, bool overwrite = false);

}  // namespace karvista::store
