// The catalogue may change only together with an upgrade step and a higher schema version:
// the frozen schema of each release (tests/fixtures/schema) is what dealers' data
// directories hold, and the upgrade chain must bring every one of them to the catalogue.

#include <gtest/gtest.h>

#include <QFile>

#include "base/ini_file.h"
#include "base/progress.h"
#include "generator/server_files.h"
#include "richtext/font_conversion.h"
#include "schema_signature.h"
#include "store/schema.h"
#include "store/schema_upgrade.h"
#include "upgrade_fixture.h"

namespace karvista::store::testing {
namespace {

QString Lines(const QStringList& lines) {
  return QStringLiteral("  ") + lines.join(QStringLiteral("\n  "));
}

// Where a failing check leaves the catalogue's tables in fixture form, ready to be read and
// checked in.
QString WriteCatalogueFixture() {
  const QString path =
      QStringLiteral(KARVISTA_BINARY_DIR "/tests/store/schema-%1.txt").arg(kSchemaVersion);
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    f.write(FormatSchemaFixture(kSchemaVersion, SignatureOf(SiteTables())).toUtf8());
  return path;
}

TEST(SchemaFixtureTest, TheCatalogueIsTheFrozenSchemaOfItsVersion) {
  const std::optional<SchemaSignature> frozen = ReadSchemaFixture(kSchemaVersion);
  if (!frozen) {
    FAIL() << "There is no frozen schema of kSchemaVersion " << kSchemaVersion << " ("
           << SchemaFixturePath(kSchemaVersion).toStdString()
           << "). The catalogue's tables are written to " << WriteCatalogueFixture().toStdString()
           << ": read it and check it in there.";
  }
  const QStringList differences =
      SchemaDifferences(*frozen, QStringLiteral("%1.txt").arg(kSchemaVersion),
                        SignatureOf(SiteTables()), QStringLiteral("the catalogue"));
  if (!differences.isEmpty()) {
    ADD_FAILURE() << "The catalogue (src/store/schema.cpp) is not the frozen schema of version "
                  << kSchemaVersion << " (" << SchemaFixturePath(kSchemaVersion).toStdString()
                  << "):\n"
                  << Lines(differences).toStdString()
                  << "\nExisting data directories would miss this. A changed table needs an "
                     "upgrade step and a higher kSchemaVersion with a fixture of its own; the "
                     "catalogue's tables are written to "
                  << WriteCatalogueFixture().toStdString()
                  << " (the fixture's header says how a release adds it).";
  }
}

// The tables of each frozen release, run through the upgrade chain, end with exactly the
// catalogue, read back from the files on disk.
class FrozenReleaseTest : public ::testing::TestWithParam<int> {};

TEST_P(FrozenReleaseTest, UpgradesToExactlyTheCatalogue) {
  const int version = GetParam();
  LegacyInstallation inst({.version = version});
  base::NullProgress progress;
  RunSchemaUpgrade(inst.program_directory(), inst.settings(), progress,
                   {&richtext::ConvertRichTextFontsInText, &generator::BcryptHash});
  EXPECT_EQ(inst.settings().ReadInteger(QStringLiteral("Allgemein"), QStringLiteral("Version"), 0),
            kSchemaVersion);
  for (const QString& dir : inst.data_directories()) {
    const QStringList differences =
        SchemaDifferences(SignatureOf(SiteTables()), QStringLiteral("the catalogue"),
                          SignatureOnDisk(dir), QStringLiteral("the files on disk"));
    EXPECT_TRUE(differences.isEmpty())
        << "Tables of schema version " << version << " in " << dir.toStdString()
        << " after the upgrade chain differ from the catalogue:\n"
        << Lines(differences).toStdString()
        << "\nA table changed in the catalogue needs an upgrade step that makes the change.";
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FrozenReleaseTest, ::testing::ValuesIn(SchemaFixtureVersions()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "from_" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace karvista::store::testing
