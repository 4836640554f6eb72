#include "base/text_helpers.h"

namespace karvista::base {

QString NthToken(const QString& text, const QString& separator, int n) {
  if (n < 0 || separator.isEmpty()) return n == 0 ? text : QString();
  const QStringList parts = text.split(separator);
  return n < parts.size() ? parts[n] : QString();
}

void SplitToList(const QString& text, const QString& separator, QStringList& list) {
  list.clear();
  if (text.isEmpty()) return;
  if (separator.isEmpty()) {
    list << text;
    return;
  }
  list = text.split(separator);
}

QString ObfuscateMailAddress(const QString& address) {
  QString result = address;
  const int at = result.indexOf(QLatin1Char('@'));
  if (at >= 0) result.insert(at, QStringLiteral("&#8203;"));
  return result;
}

}  // namespace karvista::base
