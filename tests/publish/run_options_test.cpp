#include <gtest/gtest.h>

#include "base/ini_file.h"
#include "generator/generation_context.h"
#include "publish/preview_runner.h"
#include "support/temp_dir.h"

namespace karvista::publish {
namespace {

// The preview takes the run options from the same place as the command line and publishing:
// the map service, its account and the test account's web root of section "Optionen".
TEST(PreviewRunSettingsTest, TakeTheRunOptionsOfTheSettings) {
  testing::TempDir temp;
  base::IniFile settings(temp.File(QStringLiteral("Qel.dat")));
  settings.WriteInteger(QStringLiteral("Allgemein"), QStringLiteral("Letzte Filiale"), 1);
  settings.WriteString(QStringLiteral("Allgemein"), QStringLiteral("SN1"), QStringLiteral("12345"));
  settings.WriteString(QStringLiteral("Allgemein"), QStringLiteral("Karte1"),
                       QStringLiteral("4711"));
  settings.WriteString(QStringLiteral("Optionen"), QStringLiteral("KartenDienst"),
                       QStringLiteral("https://karten.example/"));
  settings.WriteString(QStringLiteral("Optionen"), QStringLiteral("KartenKonto"),
                       QStringLiteral("konto-7"));
  settings.WriteString(QStringLiteral("Optionen"), QStringLiteral("TestkontoPfad"),
                       QStringLiteral("/test/web/"));
  generator::GenerationHost generation;
  BranchPreviewHost host(settings, generation);
  const generator::SiteRunSettings run = host.RunSettings();

  generator::SiteRunSettings expected;
  generator::ReadRunOptions(settings, expected);
  EXPECT_EQ(run.map_service_url, QStringLiteral("https://karten.example/"));
  EXPECT_EQ(run.map_account, QStringLiteral("konto-7"));
  EXPECT_EQ(run.test_account_path, QStringLiteral("/test/web"));
  EXPECT_EQ(run.map_service_url, expected.map_service_url);
  EXPECT_EQ(run.map_account, expected.map_account);
  EXPECT_EQ(run.test_account_path, expected.test_account_path);
  EXPECT_EQ(run.map_location, QStringLiteral("4711"));
  EXPECT_TRUE(run.preview_mode);
}

}  // namespace
}  // namespace karvista::publish
