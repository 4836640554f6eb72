#pragma once

#include <QHash>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "generator/site_source.h"

namespace karvista::store {
class Connection;
}

namespace karvista::generator {

// The site of a branch directory read through the table engine's read-only queries: no
// record set is opened, so no cursor of the editor moves. Blob columns are selected as
// their length; the bytes are read by Blob() one record at a time. The rows of a detail
// table are read once, at the first Details() of the table, and kept for the run: a column
// stored after a picture can only be reached through all of the picture's pages, so every
// further query of the same rows would walk them again. Every call may come from several
// threads at once; Blob() reads over a connection of its own for each call under way, kept
// for the next, so that the pictures are read side by side.
//
// With a rows_directory, the rows of each table read (without their blobs) are also kept
// there, under the table's stamp: the next source over the same tables reads an unchanged
// table from that copy instead of walking its pictures' pages again. A copy that does not
// fit (another stamp, other fields, damaged) is read from the table and made anew.
class StoreSiteSource : public SiteSource {
 public:
  explicit StoreSiteSource(const QString& branch_directory,
                           const QString& rows_directory = QString());
  ~StoreSiteSource() override;

  bool HasTable(const QString& table) const override;
  SiteRows Rows(const QString& table) const override;
  SiteRows Details(const QString& table, qint64 mid) const override;
  QByteArray Blob(const QString& table, qint64 key, const QString& field) const override;
  QString Identity() const override;
  // The table file's size, modification time and the change counter that SQLite raises in
  // the file's header with every transaction that writes to it.
  QByteArray TableStamp(const QString& table) const override;

 private:
  struct TableInfo {
    bool exists = false;
    QString select;      // "SELECT ... FROM t" with blobs as lengths
    QString key_column;  // "ID" or "rowid"
    QStringList names;
    QSharedPointer<const SiteColumns> columns;
  };
  const TableInfo& Info(const QString& table) const;
  SiteRows Run(const TableInfo& info, const QString& sql, const QVariantMap& params) const;
  // Every row of the table in stored order (the order of ID too, which is the row number).
  SiteRows StoredRows(const QString& name, const TableInfo& info) const;
  QString CopyPath(const QString& name) const;
  bool LoadCopy(const QString& name, const TableInfo& info, const QByteArray& stamp,
                SiteRows* rows) const;
  void SaveCopy(const QString& name, const TableInfo& info, const QByteArray& stamp,
                const SiteRows& rows) const;
  void RemoveStaleTemporaries() const;

  std::unique_ptr<store::Connection> connection_;
  QString rows_directory_;
  mutable std::once_flag swept_;   // the stale temporary files of the copies removed
  mutable std::mutex blob_mutex_;  // guards idle_blob_connections_
  mutable std::vector<std::unique_ptr<store::Connection>> idle_blob_connections_;
  // Guards connection_, infos_ and details_: the pages of a run are made on several threads.
  mutable std::recursive_mutex mutex_;
  mutable std::map<QString, TableInfo> infos_;  // a map: its entries stay where they are
  mutable QHash<QString, QHash<qint64, SiteRows>> details_;  // table -> MID -> rows
};

}  // namespace karvista::generator
