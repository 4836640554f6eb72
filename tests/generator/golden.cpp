#include "generator/golden.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <string>
#include <vector>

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

// The lines of a text without their line ends; a final line end opens no line.
QList<QByteArray> Lines(const QByteArray& text) {
  QList<QByteArray> lines = text.split('\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

QByteArray Shown(QByteArray line) {
  if (line.endsWith('\r')) line.chop(1);
  return line;
}

// A unified diff of two texts with three lines of context, cut after kMaxLines lines, so that
// a failure shows what changed instead of only where.
std::string UnifiedDiff(const QByteArray& want, const QByteArray& got, const std::string& want_name,
                        const std::string& got_name) {
  constexpr int kContext = 3;
  constexpr int kMaxLines = 120;
  const QList<QByteArray> a = Lines(want);
  const QList<QByteArray> b = Lines(got);
  const int n = static_cast<int>(a.size());
  const int m = static_cast<int>(b.size());
  int prefix = 0;
  while (prefix < n && prefix < m && a[prefix] == b[prefix]) ++prefix;
  int suffix = 0;
  while (suffix < n - prefix && suffix < m - prefix && a[n - 1 - suffix] == b[m - 1 - suffix])
    ++suffix;

  // The edit script: ' ' both, '-' only expected (index into a), '+' only actual (into b).
  struct Op {
    char kind;
    int a;  // the expected line this op stands at
    int b;  // the actual line
  };
  std::vector<Op> ops;
  for (int i = 0; i < prefix; ++i) ops.push_back({' ', i, i});
  const int rows = n - prefix - suffix;
  const int cols = m - prefix - suffix;
  if (static_cast<qint64>(rows + 1) * (cols + 1) <= 4'000'000) {
    // Longest common subsequence of the differing middle, walked from its start.
    std::vector<int> lcs(static_cast<size_t>(rows + 1) * (cols + 1), 0);
    auto at = [&](int i, int j) -> int& { return lcs[static_cast<size_t>(i) * (cols + 1) + j]; };
    for (int i = rows - 1; i >= 0; --i)
      for (int j = cols - 1; j >= 0; --j)
        at(i, j) = a[prefix + i] == b[prefix + j] ? at(i + 1, j + 1) + 1
                                                  : std::max(at(i + 1, j), at(i, j + 1));
    int i = 0;
    int j = 0;
    while (i < rows || j < cols) {
      if (i < rows && j < cols && a[prefix + i] == b[prefix + j]) {
        ops.push_back({' ', prefix + i++, prefix + j++});
      } else if (i < rows && (j == cols || at(i + 1, j) >= at(i, j + 1))) {
        ops.push_back({'-', prefix + i++, prefix + j});
      } else {
        ops.push_back({'+', prefix + i, prefix + j++});
      }
    }
  } else {
    for (int i = 0; i < rows; ++i) ops.push_back({'-', prefix + i, prefix});
    for (int j = 0; j < cols; ++j) ops.push_back({'+', n - suffix, prefix + j});
  }
  for (int k = 0; k < suffix; ++k) ops.push_back({' ', n - suffix + k, m - suffix + k});

  std::string out = "--- " + want_name + "\n+++ " + got_name + "\n";
  int shown = 0;
  const int count = static_cast<int>(ops.size());
  int k = 0;
  while (k < count) {
    if (ops[k].kind == ' ') {
      ++k;
      continue;
    }
    // One hunk: changes no more than 2 * kContext equal lines apart.
    int end = k;
    for (int next = k; next < count; ++next) {
      if (ops[next].kind == ' ') continue;
      if (next - end > 2 * kContext) break;
      end = next;
    }
    const int first = std::max(0, k - kContext);
    const int last = std::min(count - 1, end + kContext);
    int a_lines = 0;
    int b_lines = 0;
    for (int x = first; x <= last; ++x) {
      if (ops[x].kind != '+') ++a_lines;
      if (ops[x].kind != '-') ++b_lines;
    }
    out += "@@ -" + std::to_string(ops[first].a + (a_lines ? 1 : 0)) + "," +
           std::to_string(a_lines) + " +" + std::to_string(ops[first].b + (b_lines ? 1 : 0)) + "," +
           std::to_string(b_lines) + " @@\n";
    for (int x = first; x <= last; ++x) {
      if (++shown > kMaxLines) return out + "... (diff cut)\n";
      const QByteArray& line = ops[x].kind == '+' ? b[ops[x].b] : a[ops[x].a];
      out += ops[x].kind + Shown(line).toStdString() + "\n";
    }
    k = last + 1;
  }
  if (want.endsWith('\n') != got.endsWith('\n'))
    out += "(one of the files lacks the line end after its last line)\n";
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
  const std::string site = "golden site " + name.toStdString();
  const std::string hint =
      "\nIf the change is meant: tests/fixtures/sites/update, then read every changed file "
      "(tests/fixtures/sites/README.md).";
  if (!QFileInfo::exists(golden + QStringLiteral("files.txt")))
    return ::testing::AssertionFailure()
           << site << ": " << golden.toStdString() << "files.txt does not exist." << hint;
  const QByteArray expected_listing = ReadAll(golden + QStringLiteral("files.txt"));
  if (expected_listing != listing)
    return ::testing::AssertionFailure()
           << site << ": the run writes other files than files.txt lists\n"
           << UnifiedDiff(expected_listing, listing, name.toStdString() + "/files.txt",
                          "written by the run")
           << hint;
  for (const QString& rel : actual) {
    if (!IsTextFile(rel)) continue;
    const QByteArray want = ReadAll(golden + QStringLiteral("site/") + rel);
    const QByteArray got = Normalized(ReadAll(site_dir + rel), site_dir);
    if (want != got) {
      const std::string file = name.toStdString() + "/site/" + rel.toStdString();
      QByteArray want_lf = want;
      QByteArray got_lf = got;
      want_lf.replace("\r", "");
      got_lf.replace("\r", "");
      return ::testing::AssertionFailure()
             << site << ": " << rel.toStdString() << " differs from " << file
             << (want_lf == got_lf ? " only in its line ends (CR LF against LF)" : "") << "\n"
             << UnifiedDiff(want, got, file, "written by the run: " + rel.toStdString()) << hint;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace karvista::generator::testing
