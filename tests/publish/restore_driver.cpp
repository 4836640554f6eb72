// Runs one restore of a downloaded archive into a branch directory, as the publishing code
// does, so that a test can kill it at a chosen system call: restore_driver ZIP BRANCH TEMP.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "base/error.h"
#include "publish/backup_archive.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 4) return 2;
  QTextStream err(stderr);
  try {
    karvista::publish::RestoreTableSet(args[1], args[2], args[3], {[] {}, [] {}});
  } catch (const karvista::Error& e) {
    err << e.message() << "\n";
    return 1;
  }
  return 0;
}
