#include <gtest/gtest.h>

#include <QDate>

#include "base/interaction.h"
#include "sample/demo_site.h"
#include "store/connection.h"
#include "store/site_catalogue.h"
#include "support/temp_dir.h"

// The sample dealership is what a new dealer sees first: its offers must be credible on the
// day it is made.
namespace karvista::store {
namespace {

class SampleContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base::ScriptedInteraction quiet;
    sample::CreateDemoDealership(temp_.path(), quiet);
  }
  Rows Query(const QString& sql) {
    Connection c(temp_.path() + QStringLiteral("10001/"));
    c.Connect();
    return c.Query(sql);
  }
  karvista::testing::TempDir temp_;
};

TEST_F(SampleContentTest, InspectionDatesLieAhead) {
  const QDate this_month(QDate::currentDate().year(), QDate::currentDate().month(), 1);
  int dates = 0;
  for (const VehicleGroup& g : VehicleGroups()) {
    for (const Row& row : Query(QStringLiteral("SELECT HU, AU FROM %1").arg(g.table))) {
      for (const char* field : {"HU", "AU"}) {
        const QString value = row.String(QLatin1String(field)).trimmed();
        if (value.isEmpty()) continue;
        const QDate due = QDate::fromString(value, QStringLiteral("MM/yyyy"));
        ASSERT_TRUE(due.isValid()) << value.toStdString();
        EXPECT_GT(due, this_month) << g.table.toStdString() << " " << value.toStdString();
        ++dates;
      }
    }
  }
  EXPECT_GT(dates, 8);
}

TEST_F(SampleContentTest, MarginSchemeNoteOnlyOnUsedVehicles) {
  for (const VehicleGroup& g : VehicleGroups()) {
    SCOPED_TRACE(g.table.toStdString());
    const Rows rows = Query(QStringLiteral("SELECT bez FROM %1").arg(g.table));
    for (const Row& row : rows) {
      if (g.new_vehicles) {
        EXPECT_FALSE(row.String(QStringLiteral("bez")).contains(QLatin1String("25a")));
      }
    }
  }
}

TEST_F(SampleContentTest, PrivacyTextIsPlainAndTheImprintSaysNothingTwice) {
  const Rows rows = Query(QStringLiteral("SELECT ds, ImS FROM allgemein"));
  ASSERT_EQ(rows.size(), 1u);
  const QString ds = rows.front().String(QStringLiteral("ds"));
  EXPECT_FALSE(ds.contains(QLatin1String("\\rtf")));
  EXPECT_TRUE(ds.contains(QStringLiteral("\r\n")));
  // The imprint page ends with its own note on linked pages.
  EXPECT_FALSE(rows.front().String(QStringLiteral("ImS")).contains(QLatin1String("verlinkt")));
}

}  // namespace
}  // namespace karvista::store
