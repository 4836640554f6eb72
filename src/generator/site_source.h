#pragma once

#include <QByteArray>
#include <QHash>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace karvista::generator {

// The column names of one result, shared by all its rows. Names are matched without
// regard to case, as the table engine does.
class SiteColumns {
 public:
  explicit SiteColumns(const QStringList& names);
  int IndexOf(const QString& name) const;  // -1 when the column is missing
  const QStringList& names() const { return names_; }

 private:
  QStringList names_;
  QHash<QString, int> index_;  // lower-cased name -> position
};

// One record as the writers see it: typed, read-only, fields by name without regard to
// case. A blob column holds only the blob's size in bytes (0 or null when empty); the
// bytes themselves are read through SiteSource::Blob when a writer needs them, so walking
// a table never loads pictures.
class SiteRow {
 public:
  SiteRow() = default;
  SiteRow(QSharedPointer<const SiteColumns> columns, std::vector<QVariant> values, qint64 key);

  bool IsValid() const { return !columns_.isNull(); }
  // The record's key for Blob(): its ID, or the engine's row number for tables without one.
  qint64 key() const { return key_; }

  bool Has(const QString& field) const;
  QVariant Value(const QString& field) const;  // invalid QVariant when missing
  bool IsNull(const QString& field) const;     // missing, null, or an empty text
  QString String(const QString& field) const;  // empty when missing or null
  int Int(const QString& field, int def = 0) const;
  bool Bool(const QString& field) const;
  qint64 BlobSize(const QString& field) const;

 private:
  QSharedPointer<const SiteColumns> columns_;
  std::vector<QVariant> values_;
  qint64 key_ = 0;
};

using SiteRows = std::vector<SiteRow>;

// Read-only access to the tables of one branch. Queries never move a cursor of the
// editor, so a run behaves the same from the desktop program and the command line.
// Table names are the file names without ".adt" ("neu", "wneu", "allgemein").
class SiteSource {
 public:
  virtual ~SiteSource() = default;

  virtual bool HasTable(const QString& table) const = 0;
  // All rows in the order of the site: ID order where the table has an ID, else stored order.
  virtual SiteRows Rows(const QString& table) const = 0;
  // The rows of a detail table whose MID is mid, in stored order. Empty for a missing table.
  virtual SiteRows Details(const QString& table, qint64 mid) const = 0;
  // The bytes of a blob field of the row with that key; empty when null.
  virtual QByteArray Blob(const QString& table, qint64 key, const QString& field) const = 0;

  // The one record of a single table (its first row); an invalid row when there is none.
  SiteRow Single(const QString& table) const;

  // What a run may note about the pictures for the next one: the source's identity (the
  // branch directory) and a stamp of a table that changes whenever the table changes, so
  // that a picture of an unchanged table need not be read again to know it is the same.
  // Empty when the source cannot tell; then every picture is read.
  virtual QString Identity() const { return QString(); }
  virtual QByteArray TableStamp(const QString& table) const {
    (void)table;
    return QByteArray();
  }
};

}  // namespace karvista::generator
