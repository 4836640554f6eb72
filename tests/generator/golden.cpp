#include "generator/golden.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace karvista::generator::testing {
namespace {

bool IsTextFile(const QString& path) {
  for (const char* ext : {".htm", ".php", ".css", ".xml", ".htaccess", ".htpasswd", ".txt"})
    if (path.endsWith(QLatin1String(ext))) return true;
  return false;
}

QStringList Walk(const QString& dir) {
  QStringList files;
  QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString rel = QDir(dir).relativeFilePath(it.next());
    if (rel == QLatin1String(".karvista-erzeugt")) continue;
    files << rel;
  }
  files.sort();
  return files;
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  return f.readAll();
}

QByteArray Normalized(const QByteArray& bytes, const QString& site_dir) {
  QByteArray out = bytes;
  QString dir = site_dir;
  if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  out.replace(dir.toUtf8(), "@SITE@/");
  QString stripped = dir;
  while (stripped.startsWith(QLatin1Char('/'))) stripped.remove(0, 1);
  out.replace(stripped.toUtf8(), "@SITE@/");
  return out;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

}  // namespace

::testing::AssertionResult MatchesGoldenSite(const QString& site_dir, const QString& name) {
  const QString golden = QStringLiteral(TEST_DATA_DIR "/sites/") + name + QLatin1Char('/');
  const QStringList actual = Walk(site_dir);
  const QByteArray listing = actual.join(QLatin1Char('\n')).toUtf8() + '\n';
  if (qEnvironmentVariable("KARVISTA_UPDATE_GOLDEN") == QLatin1String("1")) {
    QDir(golden).removeRecursively();
    WriteFile(golden + QStringLiteral("files.txt"), listing);
    for (const QString& rel : actual) {
      if (IsTextFile(rel))
        WriteFile(golden + QStringLiteral("site/") + rel,
                  Normalized(ReadAll(site_dir + rel), site_dir));
    }
    return ::testing::AssertionSuccess() << "golden site " << name.toStdString() << " rewritten";
  }
  const QByteArray expected_listing = ReadAll(golden + QStringLiteral("files.txt"));
  if (expected_listing != listing)
    return ::testing::AssertionFailure()
           << "file list differs for " << name.toStdString() << "\nexpected:\n"
           << expected_listing.toStdString() << "\nactual:\n"
           << listing.toStdString();
  for (const QString& rel : actual) {
    if (!IsTextFile(rel)) continue;
    const QByteArray want = ReadAll(golden + QStringLiteral("site/") + rel);
    const QByteArray got = Normalized(ReadAll(site_dir + rel), site_dir);
    if (want != got) {
      const QList<QByteArray> a = want.split('\n');
      const QList<QByteArray> b = got.split('\n');
      int line = 0;
      while (line < a.size() && line < b.size() && a[line] == b[line]) ++line;
      return ::testing::AssertionFailure()
             << name.toStdString() << "/" << rel.toStdString() << " differs at line " << line + 1
             << "\nexpected: " << (line < a.size() ? a[line].toStdString() : "<end>")
             << "\nactual:   " << (line < b.size() ? b[line].toStdString() : "<end>");
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace karvista::generator::testing
