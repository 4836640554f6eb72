#include "base/german_number.h"

#include <QStringList>

namespace karvista::base {
namespace {

bool IsSpace(QChar c) {
  return c.isSpace() || c == QChar(0x00a0) || c == QChar(0x202f) || c == QChar(0x2009);
}

QString WithoutSpaces(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text)
    if (!IsSpace(c)) out += c;
  return out;
}

bool AllDigits(const QString& text) {
  if (text.isEmpty()) return false;
  for (QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// Removes a currency word at the start or the end (any case).
QString WithoutCurrency(QString text) {
  for (const QString& unit : {QStringLiteral("EUR"), QStringLiteral("Euro"), QStringLiteral("€")}) {
    if (text.endsWith(unit, Qt::CaseInsensitive)) return text.chopped(unit.size());
    if (text.startsWith(unit, Qt::CaseInsensitive)) return text.mid(unit.size());
  }
  return text;
}

}  // namespace

GermanNumber ReadGermanNumber(const QString& typed, bool amount) {
  GermanNumber out;
  QString text = WithoutSpaces(typed);
  if (amount) text = WithoutCurrency(text);
  if (text.isEmpty()) return out;  // kEmpty (also a lone "EUR")
  out.status = GermanNumber::Status::kInvalid;
  bool negative = false;
  if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
    negative = text.startsWith(QLatin1Char('-'));
    text.remove(0, 1);
  }
  if (amount) {
    // "24.900,-" and "24.900,--": the dash stands for no cents.
    for (const QString& dash : {QStringLiteral(",--"), QStringLiteral(",-"), QStringLiteral(",–")})
      if (text.endsWith(dash)) {
        text.chop(dash.size());
        break;
      }
  }
  const QStringList parts = text.split(QLatin1Char(','));
  if (parts.size() > 2) return out;
  QString whole = parts.at(0);
  if (whole.isEmpty()) return out;
  if (whole.contains(QLatin1Char('.'))) {
    // Thousands points: 1 to 3 digits, then groups of exactly three.
    const QStringList groups = whole.split(QLatin1Char('.'));
    if (groups.at(0).size() > 3) return out;
    for (int i = 0; i < groups.size(); ++i) {
      if (!AllDigits(groups.at(i))) return out;
      if (i > 0 && groups.at(i).size() != 3) return out;
    }
    whole = groups.join(QString());
  }
  if (!AllDigits(whole)) return out;
  // Leading zeros do not count; more digits than any field holds is no number here.
  while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
  if (whole.size() > 15) return out;
  if (parts.size() == 2) {
    const QString fraction = parts.at(1);
    if (!fraction.isEmpty() && !AllDigits(fraction)) return out;
    for (QChar c : fraction)
      if (c != QLatin1Char('0')) {
        out.status = GermanNumber::Status::kFraction;
        return out;
      }
  }
  out.value = whole.toLongLong() * (negative ? -1 : 1);
  out.status = GermanNumber::Status::kOk;
  return out;
}

QString FormatGermanNumber(qint64 value) {
  QString digits = QString::number(value < 0 ? -value : value);
  for (int i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char('.'));
  return value < 0 ? QStringLiteral("-") + digits : digits;
}

}  // namespace karvista::base
