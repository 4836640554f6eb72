#include "imaging/scaled_size.h"

#include <gtest/gtest.h>

namespace karvista::imaging {
namespace {

struct LimitCase {
  int width, height, max_width, max_height, want_width, want_height;
};

class FitIntoLimitsTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(FitIntoLimitsTest, KeepsAspectWithTheRuleOfTheLargerExcess) {
  const LimitCase& c = GetParam();
  EXPECT_EQ(FitIntoLimits(c.width, c.height, c.max_width, c.max_height),
            QSize(c.want_width, c.want_height));
}

INSTANTIATE_TEST_SUITE_P(
    PictureRules, FitIntoLimitsTest,
    ::testing::Values(LimitCase{1600, 1200, 800, 0, 800, 600},     // page picture
                      LimitCase{3000, 400, 1920, 200, 1500, 200},  // logo, height decides
                      LimitCase{4000, 300, 1920, 200, 1920, 144},  // logo, width decides
                      LimitCase{800, 600, 800, 0, 800, 600},       // exactly the limit passes
                      LimitCase{500, 900, 800, 200, 111, 200},     // only the height exceeded
                      LimitCase{1000, 100, 300, 0, 300, 30},       // teaser
                      LimitCase{5000, 5000, 0, 0, 5000, 5000},     // no limits
                      LimitCase{10000, 1, 200, 0, 200, 1}));       // never below one pixel

TEST(ScaledSizeTest, RoundsToTheNearestPixel) {
  EXPECT_EQ(ScaledToWidth(1600, 1200, 800), QSize(800, 600));
  EXPECT_EQ(ScaledToHeight(3000, 400, 200), QSize(1500, 200));
  EXPECT_EQ(ScaledToWidth(4000, 300, 1920), QSize(1920, 144));
  EXPECT_EQ(ScaledToWidth(3, 2, 2), QSize(2, 1));  // 1.333 rounds down
  EXPECT_EQ(ScaledToWidth(4, 3, 2), QSize(2, 2));  // 1.5 rounds up
  EXPECT_EQ(ScaledSize(640, 480, 0, 240), QSize(320, 240));
  EXPECT_EQ(ScaledSize(640, 480, 100, 100), QSize(100, 100));
  EXPECT_EQ(ScaledSize(640, 480, 0, 0), QSize(640, 480));
}

}  // namespace
}  // namespace karvista::imaging
