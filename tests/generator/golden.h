#pragma once

#include <gtest/gtest.h>

#include <QString>

namespace karvista::generator::testing {

// Compares a generated site folder with the golden site tests/fixtures/sites/<name>/:
// files.txt lists every file of the site; every page, style sheet and server file is
// kept there and compared byte for byte, with the run's site folder written as "@SITE@/"
// (preview pages carry absolute file addresses). A difference fails with a unified diff of
// the first differing file. KARVISTA_UPDATE_GOLDEN=1 rewrites the golden site instead
// (tests/fixtures/sites/update does that for every case); read every changed file before
// keeping it.
::testing::AssertionResult MatchesGoldenSite(const QString& site_dir, const QString& name);

}  // namespace karvista::generator::testing
