#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "store/row.h"

namespace karvista::store {

class Database;

// A local connection on one data directory. Local SQL runs here: every table the statement
// names is attached from its file x.adt, and a statement (or a ';'-separated script) that
// changes data runs in one transaction over all the files it touches, so it happens
// completely or not at all. Several connections on different directories may exist at once.
class Connection {
 public:
  Connection();
  explicit Connection(const QString& directory);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Changing the path is allowed only while disconnected.
  void SetPath(const QString& directory);
  QString directory() const { return directory_; }  // with a trailing '/'
  void Connect();
  void Disconnect();
  bool IsConnected() const;

  QString TablePath(const QString& table) const;  // directory + table + ".adt"
  bool TableExists(const QString& table) const;

  // UPDATE, DELETE, INSERT INTO, ALTER TABLE ... ADD [COLUMN] / DROP / ALTER COLUMN, or
  // several of them separated by ';'. Returns the number of changed records.
  int Execute(const QString& sql, const Params& params = {});
  // A read-only statement (SELECT). It reads the files and moves no record set's cursor.
  Rows Query(const QString& sql, const Params& params = {});

  // An explicit transaction over the named tables; Execute calls inside it join it.
  void Begin(const QStringList& tables);
  void Commit();
  void Rollback();
  bool InTransaction() const { return in_transaction_; }

 private:
  void RequireConnected() const;
  QStringList TablesNamedIn(const QString& sql) const;
  void Attach(const QStringList& tables);
  int RunStatements(const QString& sql, const Params& params);
  int AlterTable(const QString& sql);

  QString directory_;
  std::unique_ptr<Database> db_;
  QStringList attached_;
  bool in_transaction_ = false;
};

}  // namespace karvista::store
