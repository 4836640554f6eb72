#include "base/release.h"

#include <gtest/gtest.h>

namespace karvista::base {
namespace {

struct ReleaseCase {
  int release;
  const char* text;
  const char* short_text;
};

class ReleaseTest : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(ReleaseTest, TextsKeepTheTwoDigitsOfTheMinorRelease) {
  const ReleaseCase& c = GetParam();
  EXPECT_EQ(ReleaseText(c.release), QString::fromLatin1(c.text));
  EXPECT_EQ(ShortReleaseText(c.release), QString::fromLatin1(c.short_text));
}

INSTANTIATE_TEST_SUITE_P(Releases, ReleaseTest,
                         ::testing::Values(ReleaseCase{3080, "3.08.0", "3.08"},
                                           ReleaseCase{3051, "3.05.1", "3.05"},
                                           ReleaseCase{3125, "3.12.5", "3.12"},
                                           ReleaseCase{4000, "4.00.0", "4.00"}));

}  // namespace
}  // namespace karvista::base
