#pragma once

#include <sqlite3.h>
#include <zip.h>

#include <QFile>
#include <QTemporaryDir>

#include "store/collation.h"
#include "store/schema.h"
#include "store/sqlite_db.h"
#include "support/temp_dir.h"

namespace karvista::publish {

// The bytes of a table file of the schema with `rows` records: the same bytes for the same
// arguments, so a test can tell which table set a directory holds.
inline QByteArray TableBytes(const QString& table, int rows = 1) {
  QTemporaryDir dir;
  const QString path = dir.filePath(table + QStringLiteral(".adt"));
  {
    store::Database db;
    db.CreateTable(path, *store::FindTableDef(table));
    for (int i = 0; i < rows; ++i)
      db.Exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table), QString());
  }
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

// A SQLite file built from raw statements (foreign schemas, triggers, views).
inline QByteArray SqlFileBytes(const testing::TempDir& temp, const QStringList& statements) {
  static int n = 0;
  const QString path = temp.File(QStringLiteral("raw%1.sqlite").arg(++n));
  sqlite3* db = nullptr;
  sqlite3_open(QFile::encodeName(path).constData(), &db);
  store::RegisterGermanCollation(db);
  for (const QString& s : statements)
    sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

// Sets the uncompressed size of the first entry in its local header and in the central
// directory, as an archive made to mislead would.
inline void PatchFirstEntrySize(const QString& zip_path, quint32 size) {
  QFile file(zip_path);
  file.open(QIODevice::ReadWrite);
  QByteArray bytes = file.readAll();
  const qsizetype central = bytes.indexOf(QByteArray("PK\x01\x02", 4));
  memcpy(bytes.data() + 22, &size, 4);
  memcpy(bytes.data() + central + 24, &size, 4);
  file.seek(0);
  file.write(bytes);
}

// An archive whose one entry says it unpacks to `size` bytes (up to 4 GiB - 2) of zeros: the
// shape of a zip bomb, without spending the time to deflate gigabytes in a test.
inline void WriteLargeZeroEntry(const QString& zip_path, const QString& name, qint64 size) {
  int error = 0;
  zip_t* z = zip_open(QFile::encodeName(zip_path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  static char zeros[4096] = {};
  zip_source_t* s = zip_source_buffer(z, zeros, sizeof zeros, 0);
  zip_file_add(z, name.toUtf8().constData(), s, ZIP_FL_OVERWRITE);
  zip_close(z);
  PatchFirstEntrySize(zip_path, quint32(std::min<qint64>(size, 0xfffffffeLL)));
}

}  // namespace karvista::publish
