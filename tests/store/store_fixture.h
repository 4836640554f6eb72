#pragma once

#include <gtest/gtest.h>

#include <QStringList>

#include "store/connection.h"
#include "store/schema.h"
#include "store/sqlite_db.h"
#include "support/temp_dir.h"

namespace karvista::store::testing {

// A data directory with freshly created, empty tables of the site schema.
class StoreTest : public ::testing::Test {
 protected:
  void CreateTables(const QStringList& names) {
    for (const QString& n : names) {
      Database db;
      db.CreateTable(dir_.File(n + QStringLiteral(".adt")), *FindTableDef(n));
    }
    if (!connection_.IsConnected()) {
      connection_.SetPath(dir_.path());
      connection_.Connect();
    }
  }

  karvista::testing::TempDir dir_;
  Connection connection_;
};

}  // namespace karvista::store::testing
