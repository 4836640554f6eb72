#pragma once

#include <QMap>
#include <QVariantMap>
#include <atomic>
#include <map>

#include "generator/site_source.h"

namespace karvista::generator {

// The tables of a branch held in memory: the fixtures of the generator's tests and
// benchmarks are built with it, and it answers exactly like the store-backed source.
class MemorySiteSource : public SiteSource {
 public:
  // Creates the table when missing (an existing one keeps its rows).
  void CreateTable(const QString& table);
  // Appends a record. QByteArray values are blobs. A record without "ID" gets the next
  // running number of its table as ID. Returns the record's key.
  qint64 Add(const QString& table, const QVariantMap& fields);
  // Sets fields of the one record of a single table, creating the record when missing.
  void SetSingle(const QString& table, const QVariantMap& fields);
  // Sets fields of an existing record.
  void Update(const QString& table, qint64 key, const QVariantMap& fields);

  bool HasTable(const QString& table) const override;
  SiteRows Rows(const QString& table) const override;
  SiteRows Details(const QString& table, qint64 mid) const override;
  QByteArray Blob(const QString& table, qint64 key, const QString& field) const override;

  int blob_reads() const { return blob_reads_.n; }

 private:
  struct Record {
    qint64 key = 0;
    QHash<QString, QVariant> values;  // lower-cased field name -> value (blobs as size)
    QHash<QString, QByteArray> blobs;
  };
  struct Table {
    QString name;         // lower case; a table of the catalogue checks the fields asked for
    QStringList columns;  // in the order they first appeared
    std::vector<Record> records;
    qint64 next_key = 1;
    mutable QSharedPointer<const SiteColumns> shared_columns;
  };

  Table& TableFor(const QString& table);
  const Table* Find(const QString& table) const;
  static void Assign(Table& t, Record& r, const QVariantMap& fields);
  static SiteRow MakeRow(const Table& t, const Record& r);

  std::map<QString, Table> tables_;  // lower-cased table name
  // Blob() runs on pool threads too; the source stays copyable.
  struct Counter {
    std::atomic<int> n = 0;
    Counter() = default;
    Counter(const Counter& o) : n(o.n.load()) {}
    Counter& operator=(const Counter& o) {
      n = o.n.load();
      return *this;
    }
  };
  mutable Counter blob_reads_;
};

}  // namespace karvista::generator
