#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "store/row.h"
#include "store/schema.h"

struct sqlite3;
struct sqlite3_stmt;

namespace karvista::store {

// A prepared statement; finalized with the object.
class Statement {
 public:
  Statement(sqlite3* db, const QString& sql, const QString& context);
  Statement(Statement&& other) noexcept;
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void BindNamed(const Params& params);
  void Bind(int index, const QVariant& value);  // 1-based
  bool Step();                                  // true while a row is available
  void Reset();
  int ColumnCount() const;
  QString ColumnName(int i) const;
  QVariant Column(int i) const;
  bool ReadOnly() const;
  sqlite3_stmt* handle() const { return stmt_; }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  QString context_;
};

// One SQLite handle with the German collation registered.
class Database {
 public:
  Database() = default;
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens an existing table file and checks that it holds table `table`. Missing,
  // foreign or damaged files throw with a German message naming the table.
  void OpenTable(const QString& path, const QString& table);
  void OpenMemory();
  // Opens (creating) the engine's own file of a data directory; false when it cannot.
  bool OpenEngineFile(const QString& path);
  // Creates a new table file (must not exist) from its definition.
  void CreateTable(const QString& path, const TableDef& def);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  sqlite3* handle() const { return db_; }

  void Exec(const QString& sql, const QString& context);

 private:
  sqlite3* db_ = nullptr;
};

// The fields of table `table` as stored in the open database `schema` ("main" or an
// attached name), in stored order.
std::vector<FieldDef> StoredFields(sqlite3* db, const QString& schema, const QString& table);

// "Tabelle „neu“ (neu.adt): <what>" - the prefix of every table error.
QString TableError(const QString& table, const QString& what);

// German text for an engine failure.
QString EngineText(sqlite3* db);

}  // namespace karvista::store
