#include "base/ini_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <new>

#include "base/error.h"
#include "base/system_text.h"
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
// A value is one line: a line break in it would write lines of their own (a second SN1=, a
// [Konto] with another server), so any control character is refused and nothing written.
TEST(IniFileTest, ValuesWithLineBreaksOrControlCharactersAreRefused) {
  TempDir dir;
  IniFile ini(dir.File(QStringLiteral("Qel.dat")));
  ini.WriteString(QStringLiteral("Allgemein"), QStringLiteral("SN1"), QStringLiteral("10001A"));
  const QByteArray before = dir.Read(QStringLiteral("Qel.dat"));
  const QString hostile[] = {
      QStringLiteral("Filiale\nSN1=../../X"),
      QStringLiteral("Filiale\r\n[Konto]\r\nServer=ftp.example.org"),
      QStringLiteral("Filiale\rx"),
      QStringLiteral("Tab\tulator"),
      QString(QStringLiteral("Null")) + QChar(0) + QStringLiteral("x"),
      QStringLiteral("Escape\x1b[2J"),
      QStringLiteral("Zeile") + QChar(0x2028) + QStringLiteral("Trenner"),
      QStringLiteral("Entf") + QChar(0x7f),
  };
  for (const QString& value : hostile) {
    SCOPED_TRACE(value.toStdString());
    try {
      ini.WriteString(QStringLiteral("Allgemein"), QStringLiteral("Name1"), value);
      FAIL() << "written";
    } catch (const Error& e) {
      EXPECT_TRUE(e.message().contains(QStringLiteral("Steuerzeichen")))
          << e.message().toStdString();
    }
    EXPECT_THROW(ini.WriteString(value, QStringLiteral("k"), QStringLiteral("v")), Error);
    EXPECT_THROW(ini.WriteString(QStringLiteral("A"), value, QStringLiteral("v")), Error);
    EXPECT_EQ(dir.Read(QStringLiteral("Qel.dat")), before);
  }
  // Umlauts, quotes and the like are ordinary text.
  ini.WriteString(QStringLiteral("Allgemein"), QStringLiteral("Name1"),
                  QStringLiteral("Autohaus Müller & Söhne \"Süd\" <1>"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("Allgemein"), QStringLiteral("Name1"), QString()),
            QStringLiteral("Autohaus Müller & Söhne \"Süd\" <1>"));
}

// System failures reach the user in German; the system's own words only as a detail.
TEST(SystemTextTest, FailuresAreSaidInGerman) {
  QFile full(QStringLiteral("/dev/full"));
  ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
  EXPECT_EQ(full.write(QByteArray(100, 'x')), -1);
  const QString disk = FileErrorText(full);
  EXPECT_TRUE(disk.startsWith(QStringLiteral("Der Datenträger ist voll."))) << disk.toStdString();
  EXPECT_TRUE(disk.contains(QStringLiteral("(Systemmeldung: No space left on device)")));

  QFile missing(QStringLiteral("/nonexistent-dir/x"));
  EXPECT_FALSE(missing.open(QIODevice::WriteOnly));
  EXPECT_TRUE(
      FileErrorText(missing).startsWith(QStringLiteral("Die Datei oder der Ordner ist "
                                                       "nicht vorhanden.")));
  EXPECT_TRUE(ErrnoText(EACCES).startsWith(QStringLiteral("Es fehlt die Berechtigung")));
  EXPECT_EQ(SystemErrorText(QStringLiteral("Unknown error")),
            QStringLiteral("Die Datei konnte nicht gelesen oder geschrieben werden."));
  EXPECT_TRUE(ExceptionText(std::bad_alloc())
                  .startsWith(QStringLiteral("Es ist nicht genug "
                                             "Arbeitsspeicher frei.")));
  EXPECT_FALSE(ExceptionText(std::bad_alloc()).contains(QStringLiteral("bad_alloc")));
}

}  // namespace karvista::base
