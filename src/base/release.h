#pragma once

#include <QString>

#ifndef KARVISTA_RELEASE
#error "KARVISTA_RELEASE is set by the build: see KARVISTA_RELEASE in the top CMakeLists.txt"
#endif

namespace karvista::base {

// The release number of the program, set once in the top CMakeLists.txt: 3080 is release
// 3.08.0 (one digit, two digits, one digit). The project version, the texts below, the
// release news and the tables' schema version all come from it.
inline constexpr int kReleaseNumber = KARVISTA_RELEASE;
static_assert(kReleaseNumber >= 1000 && kReleaseNumber <= 9999,
              "a release number has four digits: major, two of minor, patch");

constexpr int ReleaseMajor(int release = kReleaseNumber) { return release / 1000; }
constexpr int ReleaseMinor(int release = kReleaseNumber) { return release / 10 % 100; }
constexpr int ReleasePatch(int release = kReleaseNumber) { return release % 10; }

// "3.08.0" for 3080: the window caption, the mobile pages' meta elements, --version.
QString ReleaseText(int release = kReleaseNumber);
// "3.08" for 3080: the desktop pages' meta elements.
QString ShortReleaseText(int release = kReleaseNumber);

}  // namespace karvista::base
