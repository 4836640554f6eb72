#include "store/row.h"

#include "base/error.h"

namespace karvista::store {

Columns::Columns(QStringList names) : names_(std::move(names)) {
  for (int i = 0; i < names_.size(); ++i) {
    const QString key = names_[i].toLower();
    if (!index_.contains(key)) index_.insert(key, i);
  }
}

int Columns::IndexOf(const QString& name) const { return index_.value(name.toLower(), -1); }

Row::Row(std::shared_ptr<const Columns> columns, std::vector<QVariant> values)
    : columns_(std::move(columns)), values_(std::move(values)) {}

const QVariant& Row::Value(const QString& name) const {
  const int i = columns_->IndexOf(name);
  if (i < 0)
    throw Error(QStringLiteral("Das Feld „%1“ ist in der Abfrage nicht enthalten.").arg(name));
  return values_[i];
}

QString Row::String(const QString& name) const {
  const QVariant& v = Value(name);
  return v.isNull() ? QString() : v.toString();
}

qint64 Row::Int(const QString& name) const {
  const QVariant& v = Value(name);
  return v.isNull() ? 0 : v.toLongLong();
}

bool Row::Bool(const QString& name) const { return VariantToBool(Value(name)); }

QByteArray Row::Bytes(const QString& name) const {
  const QVariant& v = Value(name);
  return v.isNull() ? QByteArray() : v.toByteArray();
}

bool VariantToBool(const QVariant& v) {
  if (v.isNull()) return false;
  if (v.typeId() == QMetaType::QString) {
    const QString s = v.toString().trimmed().toLower();
    return s == QStringLiteral("true") || s == QStringLiteral("1") || s == QStringLiteral("t");
  }
  return v.toLongLong() != 0;
}

}  // namespace karvista::store
