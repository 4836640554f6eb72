#include "store/collation.h"

#include <sqlite3.h>

#include "store/schema.h"

namespace karvista::store {

namespace {

// The primary key of a string: lower case, base letters, "ß" spelled out.
QString PrimaryKey(const QString& s) {
  QString out;
  out.reserve(s.size());
  for (QChar c : s) {
    if (c.unicode() < 0x80) {
      out.append(c.toLower());
      continue;
    }
    if (c == QChar(0x00DF)) {
      out.append(QStringLiteral("ss"));
      continue;
    }
    const QString d = c.decomposition();
    if (!d.isEmpty() && c.decompositionTag() == QChar::Canonical)
      out.append(d.at(0).toLower());
    else
      out.append(c.toLower());
  }
  return out;
}

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

int Collate(void*, int la, const void* a, int lb, const void* b) {
  // Plain ASCII without letters differing in case is by far the common case; compare bytes.
  const QString sa = QString::fromUtf8(static_cast<const char*>(a), la);
  const QString sb = QString::fromUtf8(static_cast<const char*>(b), lb);
  return CompareGerman(sa, sb);
}

}  // namespace

int CompareGerman(const QString& a, const QString& b) {
  if (a == b) return 0;
  const int primary = PrimaryKey(a).compare(PrimaryKey(b));
  if (primary != 0) return Sign(primary);
  const int folded = a.compare(b, Qt::CaseInsensitive);
  if (folded != 0) return Sign(folded);
  return Sign(a.compare(b));
}

void RegisterGermanCollation(sqlite3* db) {
  sqlite3_create_collation(db, kGermanCollation, SQLITE_UTF8, nullptr, &Collate);
}

}  // namespace karvista::store
