#include "richtext/font_conversion.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>

#include "base/error.h"
#include "richtext/rtf_reader.h"
#include "support/temp_dir.h"
#include "test_util.h"

namespace karvista::richtext {
namespace {

const QString kOldRtf = QStringLiteral(
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss ms sans serif;}{\\f1 Times New Roman;}}"
    "{\\stylesheet{\\s0\\f0\\fs16 Normal;}}\\pard\\s0\\f0\\fs16 alt {\\f1 Times}\\par}");

TEST(FontConversionTest, ChangesMsSansSerifToArial) {
  QString text = kOldRtf;
  ASSERT_TRUE(ConvertRichTextFontsInText(&text));
  const Document doc = ReadRtf(text);
  EXPECT_EQ(doc.default_font, QStringLiteral("Arial"));
  EXPECT_EQ(doc.styles.at(0).format.font, QStringLiteral("Arial"));
  const Paragraph& p = *doc.blocks.at(0).paragraph;
  EXPECT_EQ(p.runs.at(0).format.font, QStringLiteral("Arial"));
  EXPECT_EQ(p.runs.at(1).format.font, QStringLiteral("Times New Roman"));
  EXPECT_EQ(p.PlainText(), QStringLiteral("alt Times"));

  // Texts without the font, and plain texts, stay exactly as they are.
  QString other = QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 x}");
  EXPECT_FALSE(ConvertRichTextFontsInText(&other));
  EXPECT_EQ(other, QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 x}"));
  QString plain = QStringLiteral("MS Sans Serif");
  EXPECT_FALSE(ConvertRichTextFontsInText(&plain));
}

void Exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
}

TEST(FontConversionTest, ConvertsAFieldOfEveryRecord) {
  karvista::testing::TempDir dir;
  const QString path = QDir(dir.path()).filePath(QStringLiteral("neu.adt"));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
  Exec(db, "CREATE TABLE neu (ID INTEGER PRIMARY KEY, Beschreibung TEXT, Titel TEXT)");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO neu (Beschreibung, Titel) VALUES (?1, 'x')", -1, &insert,
                     nullptr);
  const QByteArray old_rtf = kOldRtf.toUtf8();
  for (const QByteArray& value : {old_rtf, QByteArray("ABS, ESP"), QByteArray()}) {
    sqlite3_reset(insert);
    if (value.isNull()) {
      sqlite3_bind_null(insert, 1);
    } else {
      sqlite3_bind_text(insert, 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    }
    ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);

  EXPECT_EQ(ConvertRichTextFonts(dir.path(), QStringLiteral("neu"), QStringLiteral("Beschreibung")),
            1);

  ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT Beschreibung FROM neu ORDER BY ID", -1, &select, nullptr);
  QStringList values;
  while (sqlite3_step(select) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    values << (text ? QString::fromUtf8(text) : QStringLiteral("<null>"));
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  ASSERT_EQ(values.size(), 3);
  EXPECT_EQ(ReadRtf(values.at(0)).default_font, QStringLiteral("Arial"));
  EXPECT_EQ(values.at(1), QStringLiteral("ABS, ESP"));
  EXPECT_EQ(values.at(2), QStringLiteral("<null>"));
}

TEST(FontConversionTest, FailsWithAMessageAndLeavesTheTable) {
  karvista::testing::TempDir dir;
  try {
    ConvertRichTextFonts(dir.path(), QStringLiteral("fehlt"), QStringLiteral("Text"));
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().startsWith(QStringLiteral("Die Tabelle "))) << e.what();
  }
  const QString path = QDir(dir.path()).filePath(QStringLiteral("home.adt"));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
  Exec(db, "CREATE TABLE home (ID INTEGER PRIMARY KEY, Text TEXT)");
  sqlite3_close(db);
  try {
    ConvertRichTextFonts(dir.path(), QStringLiteral("home"), QStringLiteral("Unbekannt"));
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().startsWith(
        QStringLiteral("Die Schriftarten in home.Unbekannt konnten nicht umgestellt werden")))
        << e.what();
  }
}

}  // namespace
}  // namespace karvista::richtext
