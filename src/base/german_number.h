#pragma once

#include <QString>
#include <QtGlobal>

namespace karvista::base {

// A whole number as a German dealer types it, read the same whatever the machine's locale.
struct GermanNumber {
  enum class Status {
    kEmpty,     // nothing typed: the field holds no value
    kOk,        // `value` holds the number
    kFraction,  // a number with a fraction other than zero (",50"): not a whole number
    kInvalid,   // not a number in German notation
  };
  Status status = Status::kEmpty;
  qint64 value = 0;
};

// Reads German notation: thousands points ("24.900"), a decimal comma whose fraction is zero
// ("24900,00"), spaces between the digits, a leading sign. `amount` also takes what a price
// carries: a trailing ",-" or ",--" and the currency "EUR", "Euro" or "€" before or after the
// number. A point is never a decimal separator ("12.5" is no number), so that nothing typed
// is silently read as something else.
GermanNumber ReadGermanNumber(const QString& text, bool amount);

// The number with thousands points: 24900 -> "24.900", -5 -> "-5".
QString FormatGermanNumber(qint64 value);

}  // namespace karvista::base
