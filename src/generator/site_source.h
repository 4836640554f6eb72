#pragma once

#include <QByteArray>
#include <QHash>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace karvista::store {
struct TableDef;
}

namespace karvista::generator {

// The column names of one result, shared by all its rows. Names are matched without
// regard to case, as the table engine does.
class SiteColumns {
 public:
  // `table` names the catalogue's table the columns come from; empty for none.
  explicit SiteColumns(const QStringList& names, const QString& table = QString());
  int IndexOf(const QString& name) const;  // -1 when the column is missing
  const QStringList& names() const { return names_; }
  // Throws karvista::Error when the table's definition has no such field: a misspelt name
  // in a writer fails at once instead of reading as empty. A field the definition has but
  // the columns lack (a fixture leaving it out) simply reads as missing.
  void CheckKnown(const QString& name) const;
  // Whether the columns or the table's definition have the field; never throws.
  bool Defines(const QString& name) const;

 private:
  QStringList names_;
  QHash<QString, int> index_;  // lower-cased name -> position
  QHash<QString, int> spelt_;  // name as the table spells it -> position
  const store::TableDef* def_ = nullptr;
};

// One record as the writers see it: typed, read-only, fields by name without regard to
// case; asking for a field that the table's definition does not have throws (see
// SiteColumns::CheckKnown). A blob column holds only the blob's size in bytes (0 or null when
// empty); the bytes themselves are read through SiteSource::Blob when a writer needs them, so
// walking a table never loads pictures.
class SiteRow {
 public:
  SiteRow() = default;
  SiteRow(QSharedPointer<const SiteColumns> columns, std::vector<QVariant> values, qint64 key);

  bool IsValid() const { return !columns_.isNull(); }
  // The record's key for Blob(): its ID, or the engine's row number for tables without one.
  qint64 key() const { return key_; }
  // Every value in the order of the table's fields (blobs as their length).
  const std::vector<QVariant>& values() const { return values_; }

  bool Has(const QString& field) const;
  // For the writers that walk tables of different shapes (a picture slot, a title, the
  // parked mark): whether the record's table has the field at all. Never throws.
  bool Defines(const QString& field) const { return columns_ && columns_->Defines(field); }
  QVariant Value(const QString& field) const;  // invalid QVariant when missing
  bool IsNull(const QString& field) const;     // missing, null, or an empty text
  QString String(const QString& field) const;  // empty when missing or null
  // A plain-text field as it goes into a page: String() escaped for HTML (see Html()).
  QString Html(const QString& field) const;
  int Int(const QString& field, int def = 0) const;
  bool Bool(const QString& field) const;
  qint64 BlobSize(const QString& field) const;
  // `Geparkt`: a parked record stays in its table but off the site. Tables without the
  // field (the team, the warranties) have no parked records.
  bool IsParked() const;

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
  // The bytes of a blob field of the row with that key; empty when null. May be called from
  // several threads at once, also beside the other calls (the picture output reads on its
  // writing threads).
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
