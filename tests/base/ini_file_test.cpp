#include "base/ini_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "base/error.h"
#include "support/temp_dir.h"

namespace karvista::base {
namespace {

using karvista::testing::TempDir;

TEST(IniFileTest, MissingFileReadsDefaultsAndFirstWriteCreatesIt) {
  TempDir dir;
  IniFile ini(dir.File(QStringLiteral("Qel.dat")));
  EXPECT_EQ(
      ini.ReadString(QStringLiteral("Allgemein"), QStringLiteral("Name1"), QStringLiteral("x")),
      QStringLiteral("x"));
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("Allgemein"), QStringLiteral("Version"), 154), 154);
  EXPECT_TRUE(ini.ReadBool(QStringLiteral("Verbindung"), QStringLiteral("AutoCheckAtStart"), true));
  EXPECT_FALSE(QFileInfo::exists(ini.path()));

  ini.WriteInteger(QStringLiteral("Allgemein"), QStringLiteral("Anzahl"), 2);
  EXPECT_EQ(dir.Read(QStringLiteral("Qel.dat")), QByteArray("[Allgemein]\nAnzahl=2\n"));
}

TEST(IniFileTest, BooleansAreOneAndZeroAndReadLikeIntegers) {
  TempDir dir;
  IniFile ini(dir.File(QStringLiteral("Qel.dat")));
  ini.WriteBool(QStringLiteral("S"), QStringLiteral("a"), true);
  ini.WriteBool(QStringLiteral("S"), QStringLiteral("b"), false);
  EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("a"), {}), QStringLiteral("1"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("b"), {}), QStringLiteral("0"));
  ini.WriteString(QStringLiteral("S"), QStringLiteral("c"), QStringLiteral("7"));
  ini.WriteString(QStringLiteral("S"), QStringLiteral("d"), QStringLiteral("ja"));
  EXPECT_TRUE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("c"), false));
  // Not a number: the default, as Windows programs read it.
  EXPECT_FALSE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("d"), false));
  EXPECT_TRUE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("d"), true));
}

TEST(IniFileTest, CaseInsensitiveAndKeepsCommentsOrderAndUnknownLines) {
  TempDir dir;
  dir.Write(QStringLiteral("a.ini"),
            "; Kommentar\r\n[Allgemein]\r\nName1 = Autohaus Muster \r\nunbekannte Zeile\r\n\r\n"
            "[Andere]\r\nx=1\r\n");
  IniFile ini(dir.File(QStringLiteral("a.ini")));
  EXPECT_EQ(ini.ReadString(QStringLiteral("ALLGEMEIN"), QStringLiteral("name1"), {}),
            QStringLiteral("Autohaus Muster"));
  ini.WriteString(QStringLiteral("allgemein"), QStringLiteral("NAME1"), QStringLiteral("Neu"));
  ini.WriteString(QStringLiteral("Allgemein"), QStringLiteral("Name2"), QStringLiteral("Zwei"));
  ini.WriteString(QStringLiteral("Dritte"), QStringLiteral("k"), QStringLiteral("a=b;c"));
  EXPECT_EQ(
      dir.Read(QStringLiteral("a.ini")),
      QByteArray("; Kommentar\r\n[Allgemein]\r\nNAME1=Neu\r\nunbekannte Zeile\r\nName2=Zwei\r\n"
                 "\r\n[Andere]\r\nx=1\r\n[Dritte]\r\nk=a=b;c\r\n"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("dritte"), QStringLiteral("K"), {}),
            QStringLiteral("a=b;c"));
  EXPECT_EQ(ini.ReadSection(QStringLiteral("allgemein")),
            (QStringList{QStringLiteral("NAME1"), QStringLiteral("Name2")}));
}

TEST(IniFileTest, SeesChangesMadeByAnotherWriter) {
  TempDir dir;
  IniFile a(dir.File(QStringLiteral("Qel.dat")));
  IniFile b(dir.File(QStringLiteral("Qel.dat")));
  EXPECT_EQ(a.ReadInteger(QStringLiteral("Allgemein"), QStringLiteral("Anzahl"), 1), 1);
  b.WriteInteger(QStringLiteral("Allgemein"), QStringLiteral("Anzahl"), 3);
  EXPECT_EQ(a.ReadInteger(QStringLiteral("Allgemein"), QStringLiteral("Anzahl"), 1), 3);
}

TEST(IniFileTest, FailedWriteLeavesOldFileAndObjectUnchanged) {
  TempDir dir;
  dir.Write(QStringLiteral("ro/Qel.dat"), "[Allgemein]\nAnzahl=1\n");
  IniFile ini(dir.File(QStringLiteral("ro/Qel.dat")));
  ASSERT_EQ(ini.ReadInteger(QStringLiteral("Allgemein"), QStringLiteral("Anzahl"), 0), 1);
  // The temporary file cannot be created in a read-only folder.
  QFile::setPermissions(dir.File(QStringLiteral("ro")),
                        QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  if (QFileInfo(dir.File(QStringLiteral("ro"))).isWritable()) {
    GTEST_SKIP() << "running as a user who may write anywhere";
  }
  EXPECT_THROW(ini.WriteInteger(QStringLiteral("Allgemein"), QStringLiteral("Anzahl"), 5), Error);
  QFile::setPermissions(dir.File(QStringLiteral("ro")),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(dir.Read(QStringLiteral("ro/Qel.dat")), QByteArray("[Allgemein]\nAnzahl=1\n"));
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("Allgemein"), QStringLiteral("Anzahl"), 0), 1);
}

TEST(IniFileTest, FailedWriteOverDirectoryThrowsGermanMessage) {
  // Works as root too: the file's own path is a directory.
  TempDir dir;
  dir.Write(QStringLiteral("Qel.dat/inner"), "x");
  IniFile ini(dir.File(QStringLiteral("Qel.dat")));
  try {
    ini.WriteString(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c"));
    FAIL() << "write into a directory succeeded";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("konnte nicht geschrieben werden")));
  }
  EXPECT_EQ(dir.Read(QStringLiteral("Qel.dat/inner")), QByteArray("x"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("d")),
            QStringLiteral("d"));
}

TEST(IniFileTest, DeleteKeyAndEraseSection) {
  TempDir dir;
  IniFile ini(dir.File(QStringLiteral("x.ini")));
  ini.WriteString(QStringLiteral("A"), QStringLiteral("k1"), QStringLiteral("1"));
  ini.WriteString(QStringLiteral("A"), QStringLiteral("k2"), QStringLiteral("2"));
  ini.WriteString(QStringLiteral("B"), QStringLiteral("k"), QStringLiteral("3"));
  ini.DeleteKey(QStringLiteral("a"), QStringLiteral("K1"));
  ini.EraseSection(QStringLiteral("b"));
  EXPECT_EQ(dir.Read(QStringLiteral("x.ini")), QByteArray("[A]\nk2=2\n"));
}

}  // namespace
}  // namespace karvista::base
