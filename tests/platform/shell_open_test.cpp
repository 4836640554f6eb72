#include "platform/shell_open.h"

#include <gtest/gtest.h>

#include <QList>
#include <QUrl>

#include "support/temp_dir.h"

namespace karvista::platform {
namespace {

using karvista::testing::TempDir;

TEST(ShellOpenTest, FilesBecomeFileAddressesAndAddressesStay) {
  TempDir dir;
  EXPECT_EQ(ShellOpenAddress(QStringLiteral("https://www.example.org/a?b=1")),
            QUrl(QStringLiteral("https://www.example.org/a?b=1")));
  EXPECT_EQ(ShellOpenAddress(dir.File(QStringLiteral("site/index.htm"))),
            QUrl::fromLocalFile(dir.File(QStringLiteral("site/index.htm"))));
  QList<QUrl> opened;
  SetShellOpenHandler([&](const QUrl& url) {
    opened << url;
    return true;
  });
  EXPECT_TRUE(OpenWithDefaultApplication(QStringLiteral("mailto:info@example.org")));
  SetShellOpenHandler({});
  EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("mailto:info@example.org"))});
}

}  // namespace
}  // namespace karvista::platform
