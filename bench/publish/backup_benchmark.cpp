// The backup of a branch's table set: one run zips the table set of BRANCH_DIR into OUT.zip
// at level 9 and prints its size and seconds. With --cache DIR the compressed tables are kept
// there for the next run (a second run with nothing changed copies them); --old zips every
// table on one thread as earlier releases did, for comparison. --stream DIR makes the archive
// as a publication sends it, from the entries cached in DIR, and reads it to nowhere; OUT.zip
// is then only the file it falls back to.
// Time whole runs from outside (/usr/bin/time -v), several of each, and quote medians.
//
//   bench_backup_archive BRANCH_DIR OUT.zip [--cache DIR | --old | --stream DIR]

#include <zip.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "base/error.h"
#include "publish/backup_archive.h"

namespace {

// The single-threaded level-9 zip of every table, as the backup was made before.
void OldZip(const QString& directory, const QString& zip_path) {
  int error = 0;
  zip_t* z = zip_open(QFile::encodeName(zip_path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!z) throw karvista::Error(QStringLiteral("zip_open"));
  for (const QString& name : karvista::publish::TableSetFiles(directory)) {
    const QByteArray path = QFile::encodeName(QDir(directory).filePath(name));
    zip_source_t* source = zip_source_file(z, path.constData(), 0, -1);
    const zip_int64_t index = zip_file_add(z, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE);
    zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
  }
  if (zip_close(z) != 0) throw karvista::Error(QString::fromUtf8(zip_strerror(z)));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: %s BRANCH_DIR OUT.zip [--cache DIR | --old | --stream DIR]\n",
                 argv[0]);
    return 2;
  }
  QElapsedTimer timer;
  timer.start();
  try {
    if (args.size() >= 4 && args[3] == QStringLiteral("--old")) {
      OldZip(args[1], args[2]);
    } else if (args.size() >= 5 && args[3] == QStringLiteral("--stream")) {
      karvista::publish::BackupArchiveStream stream(args[1], args[4], args[2]);
      QByteArray buffer(1 << 16, Qt::Uninitialized);  // what libcurl asks for at a time
      qint64 total = 0;
      for (qint64 n; (n = stream.Read(buffer.data(), buffer.size())) != 0; total += n)
        if (n < 0) throw karvista::Error(stream.error());
      std::printf("%lld bytes streamed (%s) in %.3f s\n", static_cast<long long>(total),
                  stream.from_cache() ? "cached entries" : "plain archive",
                  double(timer.nsecsElapsed()) / 1e9);
      return 0;
    } else {
      karvista::publish::ZipTableSet(
          args[1], args[2],
          args.size() >= 5 && args[3] == QStringLiteral("--cache") ? args[4] : QString());
    }
  } catch (const karvista::Error& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    return 1;
  }
  std::printf("%lld bytes in %.3f s\n", static_cast<long long>(QFileInfo(args[2]).size()),
              double(timer.nsecsElapsed()) / 1e9);
  return 0;
}
