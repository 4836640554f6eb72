#pragma once

#include <gtest/gtest.h>

#include <QString>

namespace karvista::generator::testing {

// Compares a generated site folder with the golden site tests/fixtures/sites/<name>/:
// files.txt lists every file of the site; every page, style sheet and server file is
// kept there and compared byte for byte, with the run's site folder written as "@SITE@/"
// (preview pages carry absolute file addresses). KARVISTA_UPDATE_GOLDEN=1 rewrites the
// golden site instead; read every changed file before keeping it.
::testing::AssertionResult MatchesGoldenSite(const QString& site_dir, const QString& name);

}  // namespace karvista::generator::testing
