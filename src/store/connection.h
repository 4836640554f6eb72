#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <memory>

#include "store/row.h"

namespace karvista::store {

class Database;
class Statement;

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
  // The value of field (a picture, a text) in the record of table whose key_column holds
  // key, as bytes; empty when there is no such record or the field is empty. For reading the
  // records of a table one by one: the statement is prepared once per table and field, and
  // the value is copied once.
  QByteArray ReadValue(const QString& table, const QString& field, const QString& key_column,
                       qint64 key);

  // An explicit transaction over the named tables; Execute calls inside it join it.
  void Begin(const QStringList& tables);
  void Commit();
  void Rollback();
  bool InTransaction() const { return in_transaction_; }

 private:
  void RequireConnected() const;
  void RequireTable(const QString& table) const;  // throws when the table's file is missing
  QStringList TablesNamedIn(const QString& sql) const;
  void Attach(const QStringList& tables);
  int RunStatements(const QString& sql, const Params& params);
  int AlterTable(const QString& sql);
  void Detach(int index);

  QString directory_;
  std::unique_ptr<Database> db_;
  QStringList attached_;
  // The statements of ReadValue, by table, field and key column; they go before any detach.
  std::map<QString, std::unique_ptr<Statement>> reads_;
  bool in_transaction_ = false;
};

}  // namespace karvista::store
