#include "base/german_number.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>

namespace karvista::base {
namespace {

using Status = GermanNumber::Status;

struct Case {
  const char* typed;
  bool amount;
  Status status;
  qint64 value;
};

// What a dealer types into a price or number field, and what it means.
const Case kCases[] = {
    {"24.900", true, Status::kOk, 24900},
    {"24900,00", true, Status::kOk, 24900},
    {"24.900,-", true, Status::kOk, 24900},
    {"24.900,--", true, Status::kOk, 24900},
    {"24.900,00 EUR", true, Status::kOk, 24900},
    {"24.900,- €", true, Status::kOk, 24900},
    {"€ 24.900", true, Status::kOk, 24900},
    {"24 900 Euro", true, Status::kOk, 24900},
    {" 24900 ", true, Status::kOk, 24900},
    {"1.234.567", true, Status::kOk, 1234567},
    {"0", true, Status::kOk, 0},
    {"", true, Status::kEmpty, 0},
    {"  ", true, Status::kEmpty, 0},
    {"EUR", true, Status::kEmpty, 0},
    {"24.900,50", true, Status::kFraction, 0},
    {"24900,5", true, Status::kFraction, 0},
    {"24900.50", true, Status::kInvalid, 0},  // a point is never a decimal separator
    {"24.90", true, Status::kInvalid, 0},
    {"2490.0", true, Status::kInvalid, 0},
    {"1234.567", true, Status::kInvalid, 0},
    {"24,900,00", true, Status::kInvalid, 0},
    {"ca. 25.000", true, Status::kInvalid, 0},
    {"VB", true, Status::kInvalid, 0},
    {"24.900,-", false, Status::kInvalid, 0},  // the dash belongs to prices
    {"24.900 EUR", false, Status::kInvalid, 0},
    {"140", false, Status::kOk, 140},
    {"1.968", false, Status::kOk, 1968},
    {"-5", false, Status::kOk, -5},  // a number; the field's range decides
    {"+7", false, Status::kOk, 7},
    {"12.5k", false, Status::kInvalid, 0},
    {"12.5", false, Status::kInvalid, 0},
    {"12x500", false, Status::kInvalid, 0},
    {"1e5", false, Status::kInvalid, 0},
    {"-", false, Status::kInvalid, 0},
    {"--5", false, Status::kInvalid, 0},
    {"007", false, Status::kOk, 7},
    {"9999999999999999", false, Status::kInvalid, 0},
};

void ExpectAllCases() {
  for (const Case& c : kCases) {
    const GermanNumber n = ReadGermanNumber(QString::fromUtf8(c.typed), c.amount);
    EXPECT_EQ(n.status, c.status) << c.typed;
    if (c.status == Status::kOk) {
      EXPECT_EQ(n.value, c.value) << c.typed;
    }
  }
}

TEST(GermanNumberTest, ReadsGermanNotationUnderTheCLocale) {
  QLocale::setDefault(QLocale::c());
  std::setlocale(LC_ALL, "C");
  ExpectAllCases();
}

TEST(GermanNumberTest, ReadsGermanNotationUnderTheGermanLocale) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // The C library's German locale is used where the machine has it.
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  ExpectAllCases();
  std::setlocale(LC_ALL, "C");
  QLocale::setDefault(QLocale::c());
}

TEST(GermanNumberTest, FormatsWithThousandsPoints) {
  EXPECT_EQ(FormatGermanNumber(0), QStringLiteral("0"));
  EXPECT_EQ(FormatGermanNumber(999), QStringLiteral("999"));
  EXPECT_EQ(FormatGermanNumber(24900), QStringLiteral("24.900"));
  EXPECT_EQ(FormatGermanNumber(1234567), QStringLiteral("1.234.567"));
  EXPECT_EQ(FormatGermanNumber(-1500), QStringLiteral("-1.500"));
  // What it writes, it reads back.
  for (qint64 v : {0LL, 7LL, 24900LL, 99999999LL})
    EXPECT_EQ(ReadGermanNumber(FormatGermanNumber(v), true).value, v);
}

}  // namespace
}  // namespace karvista::base
