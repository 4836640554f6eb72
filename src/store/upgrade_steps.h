#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "store/upgrade_operations.h"

namespace karvista::store {

// One release's step of the chain: its WaitWindow caption, the progress maximum and the
// operations it runs.
struct UpgradeStep {
  QString release;  // "3.05"
  QString caption;  // "Updates auf V3.05 werden verarbeitet"
  int maximum = 0;
  std::function<void(UpgradeOperations&)> run;
};

// The steps in their order: 3.05, 3.051, 3.06, 3.07, 3.08, 3.09.
const std::vector<UpgradeStep>& UpgradeSteps();

// The privacy-text paragraph of 3.08 that replaces "Wir verwenden keine Cookies.".
QString CookieParagraph();

}  // namespace karvista::store
