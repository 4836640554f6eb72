#include "platform/rights.h"

#include <gtest/gtest.h>

#include <ostream>

namespace karvista::platform {
namespace {

struct RightsCase {
  int windows_major;
  bool admin;
  bool noadmin_switch;
  bool missing;
};
void PrintTo(const RightsCase& c, std::ostream* os) {
  *os << "windows " << c.windows_major << (c.admin ? " admin" : "")
      << (c.noadmin_switch ? " /debug:noadmin" : "");
}

class RightsTest : public ::testing::TestWithParam<RightsCase> {};

TEST_P(RightsTest, OnlyRelease6WithoutAdministratorOrTheSwitchRefuses) {
  const RightsCase& c = GetParam();
  EXPECT_EQ(RightsMissing({c.windows_major, c.admin}, c.noadmin_switch), c.missing);
}

INSTANTIATE_TEST_SUITE_P(
    Systems, RightsTest,
    ::testing::Values(RightsCase{6, false, false, true}, RightsCase{6, true, false, false},
                      RightsCase{10, false, false, false}, RightsCase{0, false, false, false},
                      RightsCase{0, true, true, true}, RightsCase{10, true, true, true}));

TEST(RightsTest, ThisSystemNeverDemandsAdministratorRights) {
  EXPECT_FALSE(RightsMissing(CurrentSystemRights(), false));
}

}  // namespace
}  // namespace karvista::platform
