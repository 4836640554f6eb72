// Prices and numbers as a German dealer types them into a vehicle tab.
#include <QLineEdit>
#include <QLocale>
#include <clocale>

#include "gui/dealer_fixture.h"
#include "gui/toolkit/db_rich_edit.h"

namespace karvista::gui {
namespace {

class NumberEntryTest : public DealerTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale(QString::fromLatin1(GetParam())));
    std::setlocale(LC_ALL, GetParam());  // where the machine has it
    DealerTest::SetUp();
    Open();
    editor_->ShowPage(17);  // "Gebrauchtwagen"
    Cmd(Command::kInsert)->trigger();
  }
  void TearDown() override {
    DealerTest::TearDown();
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, "C");
  }
  QLineEdit* Field(const char* name) { return On<QLineEdit>(17, name); }
  QVariant Current(const char* field) { return T("TableGeb").Value(QString::fromLatin1(field)); }
};

TEST_P(NumberEntryTest, PricesAreReadInGermanNotationAndShownAsStored) {
  QLineEdit* price = Field("Preis");
  ASSERT_NE(price, nullptr);
  TypeInto(price, "1.000");
  ASSERT_EQ(Current("Preis").toLongLong(), 1000);
  const struct {
    const char* typed;
    qint64 stored;  // -1: refused, the old value stays
    const char* shown;
  } cases[] = {
      {"24.900", 24900, "24.900"},   {"24900,00", 24900, "24.900"},
      {"24.900,-", 24900, "24.900"}, {"24.900,- EUR", 24900, "24.900"},
      {"18 500 €", 18500, "18.500"}, {"9990", 9990, "9.990"},
      {"24.900,50", -1, "9.990"},    {"24900.50", -1, "9.990"},
      {"VB", -1, "9.990"},           {"-1.000", -1, "9.990"},
      {"999.999.999", -1, "9.990"},
  };
  for (const auto& c : cases) {
    interaction_.Clear();
    TypeInto(price, QString::fromUtf8(c.typed));
    const qint64 expected = c.stored < 0 ? 9990 : c.stored;
    EXPECT_EQ(Current("Preis").toLongLong(), expected) << c.typed;
    EXPECT_EQ(price->text(), QString::fromUtf8(c.shown)) << c.typed;
    if (c.stored < 0) {
      ASSERT_EQ(interaction_.shown().size(), 1) << c.typed;
      EXPECT_EQ(interaction_.shown()[0].caption, QStringLiteral("Ungültige Eingabe"));
      EXPECT_TRUE(interaction_.shown()[0].text.endsWith("Der bisherige Wert bleibt erhalten."))
          << interaction_.shown()[0].text.toStdString();
    } else {
      EXPECT_TRUE(interaction_.shown().isEmpty()) << c.typed;
    }
  }
  // Cleared, the price holds no value; posted, the table has what was shown.
  TypeInto(price, "24.900,-");
  Cmd(Command::kPost)->trigger();
  EXPECT_EQ(Stored("SELECT Preis FROM geb").toLongLong(), 24900);
  TypeInto(price, "");
  Cmd(Command::kPost)->trigger();
  EXPECT_TRUE(Stored("SELECT Preis FROM geb").isNull());
}

TEST_P(NumberEntryTest, NumberFieldsRefuseWhatIsNoNumberInTheirRange) {
  QLineEdit* kw = Field("KW");
  ASSERT_NE(kw, nullptr);
  TypeInto(kw, "110");
  for (const char* bad : {"-5", "12.5k", "12.5", "abc", "5000"}) {
    interaction_.Clear();
    TypeInto(kw, QString::fromLatin1(bad));
    EXPECT_EQ(Current("KW").toLongLong(), 110) << bad;
    EXPECT_EQ(kw->text(), QStringLiteral("110")) << bad;
    ASSERT_EQ(interaction_.shown().size(), 1) << bad;
    EXPECT_TRUE(interaction_.shown()[0].text.contains("„Leistung (kW)“"))
        << interaction_.shown()[0].text.toStdString();
  }
  // A text still being typed is checked before the record moves: the move goes on, the
  // refused text is not stored.
  Cmd(Command::kPost)->trigger();
  Add("TableGeb", {{"Hersteller", "Zweiter"}});
  editor_->ShowPage(17);
  Cmd(Command::kFirst)->trigger();
  kw->setFocus();
  QTest::keyClick(kw, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(kw, "12.5k");
  interaction_.Clear();
  Cmd(Command::kNext)->trigger();
  EXPECT_EQ(interaction_.shown().size(), 1);
  EXPECT_EQ(Stored("SELECT KW FROM geb ORDER BY ID LIMIT 1").toLongLong(), 110);
  QLineEdit* km = Field("KM");
  interaction_.Clear();
  TypeInto(km, "45.000");
  EXPECT_EQ(Current("KM").toLongLong(), 45000);
  EXPECT_TRUE(interaction_.shown().isEmpty());
}

TEST_P(NumberEntryTest, TabInTheDescriptionMovesOnAndCtrlTabTypesATab) {
  auto* description = On<DBRichEdit>(17, "Beschreibung");
  ASSERT_NE(description, nullptr);
  description->setFocus();
  QTest::keyClicks(description, "Klima");
  QTest::keyClick(description, Qt::Key_Tab, Qt::ControlModifier);
  QTest::keyClicks(description, "ja");
  EXPECT_EQ(description->toPlainText(), QStringLiteral("Klima\tja"));
  EXPECT_TRUE(description->hasFocus());
  QTest::keyClick(description, Qt::Key_Tab);
  EXPECT_FALSE(description->hasFocus());
  EXPECT_EQ(description->toPlainText(), QStringLiteral("Klima\tja"));
}

INSTANTIATE_TEST_SUITE_P(Locales, NumberEntryTest, ::testing::Values("C", "de_DE"));

}  // namespace
}  // namespace karvista::gui
