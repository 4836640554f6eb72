#include "base/encoding.h"

#include <gtest/gtest.h>

namespace karvista::base {
namespace {

TEST(EncodingTest, Windows1252RoundTripAndReferences) {
  EXPECT_EQ(ToWindows1252(QStringLiteral("ä")), QByteArray("\xE4"));
  EXPECT_EQ(ToWindows1252(QStringLiteral("€ß")), QByteArray("\x80\xDF"));
  // Outside the code page: a numeric character reference, nothing lost.
  EXPECT_EQ(ToWindows1252(QStringLiteral("a\u0142b\U0001F697")), QByteArray("a&#322;b&#128663;"));
  EXPECT_EQ(FromWindows1252(QByteArray("Gr\xFC\xDF \x80")), QStringLiteral("Grüß €"));
  EXPECT_EQ(FromWindows1252(QByteArray("\x81")), QString(QChar(0x81)));
  EXPECT_TRUE(FitsWindows1252(QStringLiteral("Öl „Zitat“")));
  EXPECT_FALSE(FitsWindows1252(QStringLiteral("\u0142")));
}

}  // namespace
}  // namespace karvista::base
