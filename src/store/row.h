#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace karvista::store {

// The column names of one query result, looked up without regard to case.
class Columns {
 public:
  explicit Columns(QStringList names);
  int IndexOf(const QString& name) const;  // -1 when absent
  const QStringList& names() const { return names_; }

 private:
  QStringList names_;
  QHash<QString, int> index_;
};

// One row of a query: fields by name (any case), typed getters and null tests. A null
// field reads as an empty string, 0 or false. Asking for a field the query did not
// select throws, so a misspelt name is found at once.
class Row {
 public:
  Row(std::shared_ptr<const Columns> columns, std::vector<QVariant> values);

  bool Has(const QString& name) const { return columns_->IndexOf(name) >= 0; }
  const QVariant& Value(const QString& name) const;
  bool IsNull(const QString& name) const { return Value(name).isNull(); }
  QString String(const QString& name) const;
  qint64 Int(const QString& name) const;
  bool Bool(const QString& name) const;
  QByteArray Bytes(const QString& name) const;
  const QStringList& names() const { return columns_->names(); }
  const QVariant& At(int i) const { return values_.at(i); }
  int size() const { return static_cast<int>(values_.size()); }

 private:
  std::shared_ptr<const Columns> columns_;
  std::vector<QVariant> values_;
};

using Rows = std::vector<Row>;

// Named statement parameters: ":fieldnameneu" is bound from the entry "fieldnameneu".
using Params = QVariantMap;

// Reads a stored value as a boolean (0/1, true/false text).
bool VariantToBool(const QVariant& v);

}  // namespace karvista::store
