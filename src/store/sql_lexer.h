#pragma once

#include <QString>
#include <vector>

namespace karvista::store {

struct SqlToken {
  enum Kind { kIdentifier, kQuotedIdentifier, kString, kNumber, kParameter, kSymbol, kBad };
  Kind kind;
  QString text;  // identifiers and strings unquoted; symbols as written ("<>", "=", "(")
};

// Splits SQL or a filter expression into tokens; comments are dropped. An unterminated
// string or quoted name gives a kBad token.
std::vector<SqlToken> Tokenize(const QString& text);

}  // namespace karvista::store
