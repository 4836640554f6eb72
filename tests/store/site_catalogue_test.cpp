#include "store/site_catalogue.h"

#include <gtest/gtest.h>

#include <QSet>

#include "store/schema.h"
#include "store/site_fields.h"

namespace karvista::store::testing {
namespace {

TEST(SiteCatalogueTest, EveryTableAndHeadingAPageNamesExists) {
  const TableDef* allgemein = FindTableDef(QStringLiteral("allgemein"));
  ASSERT_NE(allgemein, nullptr);
  QSet<int> numbers;
  QSet<QString> files;
  for (const SitePage& p : SitePages()) {
    SCOPED_TRACE(p.nr);
    EXPECT_FALSE(numbers.contains(p.nr));
    numbers.insert(p.nr);
    if (!p.file.isEmpty()) {
      EXPECT_FALSE(files.contains(p.file)) << p.file.toStdString();
      files.insert(p.file);
    }
    EXPECT_EQ(p.kind == PageKind::kSettings, p.nr < 0);
    for (const QString& t : {p.table, p.second_table, p.picture_table, p.document_table})
      if (!t.isEmpty()) EXPECT_NE(FindTableDef(t), nullptr) << t.toStdString();
    if (!p.picture_table.isEmpty())
      EXPECT_EQ(PictureTableOf(p.table), FindTableDef(p.picture_table));
    if (!p.document_table.isEmpty())
      EXPECT_EQ(DocumentTableOf(p.table), FindTableDef(p.document_table));
    if (!p.header_field.isEmpty())
      EXPECT_NE(allgemein->Field(p.header_field), nullptr) << p.header_field.toStdString();
    EXPECT_EQ(FindPage(p.nr), &p);
    EXPECT_LT(p.nr, page::kFirstHeading);
  }
}

TEST(SiteCatalogueTest, VehicleGroupsAreTheVehicleTablesOfTheTableSet) {
  QSet<QString> group_tables;
  for (const VehicleGroup& g : VehicleGroups()) {
    SCOPED_TRACE(g.code.toStdString());
    group_tables.insert(g.table);
    const TableDef* def = FindTableDef(g.table);
    ASSERT_NE(def, nullptr);
    EXPECT_TRUE(def->Is(kVehicleTable));
    EXPECT_EQ(def->object_name, QStringLiteral("Table") + g.code);
    EXPECT_EQ(PictureTableOf(g.table), FindTableDef(g.picture_table));
    const SitePage* p = FindPage(g.page_number);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->vehicle, &g);
    EXPECT_EQ(p->file, g.table);
    EXPECT_EQ(FindVehicleGroup(g.page_number), &g);
    EXPECT_EQ(FindVehicleGroupOfTable(g.picture_table), &g);
  }
  QSet<QString> vehicle_tables;
  for (const TableDef* t : TablesWith(kVehicleTable)) vehicle_tables.insert(t->name);
  EXPECT_EQ(vehicle_tables, group_tables);
  QStringList upload;
  for (const VehicleGroup* g : VehicleGroupsInUploadOrder()) upload << g->table;
  EXPECT_EQ(upload, QStringList({"neu", "tz", "nz", "uf", "jahr", "geb"}));
}

TEST(SiteCatalogueTest, RolesAgreeWithTheFieldsOfEachTable) {
  QSet<QString> objects;
  for (const TableDef& t : SiteTables()) {
    SCOPED_TRACE(t.name.toStdString());
    EXPECT_FALSE(t.object_name.isEmpty());
    EXPECT_FALSE(objects.contains(t.object_name.toLower()));
    objects.insert(t.object_name.toLower());
    EXPECT_EQ(FindTableDefByObject(t.object_name), &t);
    // A table whose records carry the upload mark is marked by every post, and only such.
    EXPECT_EQ(t.Is(kUploaded), t.Field(fields::kDirty) != nullptr);
    if (t.Is(kCascaded)) {
      EXPECT_EQ(t.kind, TableKind::kList);
      EXPECT_NE(t.Field(fields::kId), nullptr);
    }
    if (t.Is(kPictureTable) || t.Is(kDocumentTable)) {
      EXPECT_EQ(t.kind, TableKind::kDetail);
      ASSERT_NE(FindTableDef(t.master), nullptr);
      EXPECT_TRUE(FindTableDef(t.master)->Is(kCascaded));
    }
    if (t.Is(kVehicleTable) || t.Is(kFreePage)) EXPECT_TRUE(t.Is(kCascaded));
  }
}

TEST(SiteCatalogueTest, RunOrderAndFreePageNumbers) {
  QList<int> order;
  for (const SitePage* p : PagesInRunOrder()) order << p->nr;
  EXPECT_EQ(order, QList<int>({1,  3,  4,  5,  2,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                               15, 38, 39, 40, 41, 22, 34, 16, 19, 35, 17, 20, 18, 21}));
  for (int n = 1; n <= kFreePageCount; ++n) {
    EXPECT_EQ(FreePageIndex(FreePagePageNumber(n)), n);
    EXPECT_EQ(PageFileBase(FreePagePageNumber(n)), QStringLiteral("top%1").arg(n));
  }
  EXPECT_EQ(FreePageIndex(page::kProtected), 0);
  EXPECT_EQ(PageFileBase(page::kProtected), QStringLiteral("gesichert/index"));
  EXPECT_EQ(PageFileBase(page::kAppointment), QString());
  EXPECT_EQ(PageFileBase(page::kSettings), QString());
}

}  // namespace
}  // namespace karvista::store::testing
