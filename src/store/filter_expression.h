#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace karvista::store {

// A record filter such as "kg = 7", "typ <> 0" or "MID = 12 AND Geparkt = false", turned
// into a parameterised SQL condition. Only field names of the table, comparisons, literal
// numbers, quoted strings, true/false, IS [NOT] NULL, AND, OR, NOT and parentheses are
// accepted; anything else is an error, never part of a statement.
struct FilterCondition {
  QString sql;          // with '?' placeholders
  QVariantList values;  // bound in order
};

FilterCondition ParseFilter(const QString& expression, const QStringList& field_names);

}  // namespace karvista::store
