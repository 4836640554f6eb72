#include "platform/registry_store.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "support/temp_dir.h"

namespace karvista::platform {
namespace {

using karvista::testing::TempDir;

TEST(RegistryStoreTest, WritesAllValuesAtOnceAndKeepsOthers) {
  TempDir dir;
  dir.Write(QStringLiteral("registry.ini"),
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Mereon\\Karvista]\nAlt=1\nPfad=x\n[Andere]\ny=2\n");
  RegistryStore store(dir.File(QStringLiteral("registry.ini")));
  store.WriteStrings(RegistryStore::kKarvistaKey, {{"Pfad", "/daten"}, {"ExePfad", "/bin/k"}});
  EXPECT_EQ(dir.Read(QStringLiteral("registry.ini")),
            QByteArray("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Mereon\\Karvista]\nAlt=1\nPfad=/daten\n"
                       "ExePfad=/bin/k\n[Andere]\ny=2\n"));
  EXPECT_FALSE(QFileInfo::exists(dir.File(QStringLiteral("registry.ini.neu"))));
}

}  // namespace
}  // namespace karvista::platform
