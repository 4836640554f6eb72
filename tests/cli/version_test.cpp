#include <gtest/gtest.h>

#include <QProcess>

#include "base/release.h"

namespace karvista::cli {
namespace {

// The program itself, as a dealer's script would call it.
TEST(VersionTest, PrintsTheReleaseAsTheWindowShowsIt) {
  QProcess cli;
  cli.start(QStringLiteral(KARVISTA_BINARY_DIR "/src/cli/karvista-cli"), {"--version"});
  ASSERT_TRUE(cli.waitForFinished(30000));
  EXPECT_EQ(cli.exitCode(), 0);
  EXPECT_EQ(QString::fromUtf8(cli.readAllStandardOutput()),
            QStringLiteral("karvista-cli ") + base::ReleaseText() + QLatin1Char('\n'));
}

}  // namespace
}  // namespace karvista::cli
