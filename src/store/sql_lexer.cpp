#include "store/sql_lexer.h"

namespace karvista::store {

namespace {

bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Reads a quoted run starting at text[i] == quote; doubled quotes stand for one.
bool ReadQuoted(const QString& text, int& i, QChar quote, QChar close, QString& out) {
  ++i;
  while (i < text.size()) {
    if (text[i] == close) {
      if (close == quote && i + 1 < text.size() && text[i + 1] == close) {
        out.append(close);
        i += 2;
        continue;
      }
      ++i;
      return true;
    }
    out.append(text[i++]);
  }
  return false;
}

}  // namespace

std::vector<SqlToken> Tokenize(const QString& text) {
  std::vector<SqlToken> out;
  int i = 0;
  const int n = static_cast<int>(text.size());
  while (i < n) {
    const QChar c = text[i];
    if (c.isSpace()) {
      ++i;
    } else if (c == QLatin1Char('-') && i + 1 < n && text[i + 1] == QLatin1Char('-')) {
      while (i < n && text[i] != QLatin1Char('\n')) ++i;
    } else if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
      const int e = text.indexOf(QStringLiteral("*/"), i + 2);
      i = e < 0 ? n : e + 2;
    } else if (c == QLatin1Char('\'')) {
      QString s;
      const bool ok = ReadQuoted(text, i, c, c, s);
      out.push_back({ok ? SqlToken::kString : SqlToken::kBad, s});
    } else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
      QString s;
      const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
      const bool ok = ReadQuoted(text, i, c, close, s);
      out.push_back({ok ? SqlToken::kQuotedIdentifier : SqlToken::kBad, s});
    } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && text[i + 1].isDigit())) {
      const int start = i;
      while (i < n && (text[i].isDigit() || text[i] == QLatin1Char('.'))) ++i;
      if (i < n && IsWordChar(text[i])) {  // "12abc" is no number
        while (i < n && IsWordChar(text[i])) ++i;
        out.push_back({SqlToken::kBad, text.mid(start, i - start)});
      } else {
        out.push_back({SqlToken::kNumber, text.mid(start, i - start)});
      }
    } else if (IsWordChar(c)) {
      const int start = i;
      while (i < n && IsWordChar(text[i])) ++i;
      out.push_back({SqlToken::kIdentifier, text.mid(start, i - start)});
    } else if ((c == QLatin1Char(':') || c == QLatin1Char('@')) && i + 1 < n &&
               IsWordChar(text[i + 1])) {
      const int start = ++i;
      while (i < n && IsWordChar(text[i])) ++i;
      out.push_back({SqlToken::kParameter, text.mid(start, i - start)});
    } else {
      static const QString two[] = {QStringLiteral("<>"), QStringLiteral("<="),
                                    QStringLiteral(">="), QStringLiteral("!="),
                                    QStringLiteral("||")};
      bool matched = false;
      for (const QString& t : two) {
        if (text.mid(i, 2) == t) {
          out.push_back({SqlToken::kSymbol, t});
          i += 2;
          matched = true;
          break;
        }
      }
      if (!matched) out.push_back({SqlToken::kSymbol, QString(text[i++])});
    }
  }
  return out;
}

}  // namespace karvista::store
