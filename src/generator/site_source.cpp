#include "generator/site_source.h"

#include "base/error.h"
#include "generator/html_text.h"
#include "store/schema.h"
#include "store/site_fields.h"

namespace karvista::generator {

SiteColumns::SiteColumns(const QStringList& names, const QString& table)
    : names_(names), def_(table.isEmpty() ? nullptr : store::FindTableDef(table)) {
  for (int i = 0; i < names_.size(); ++i) index_.insert(names_[i].toLower(), i);
  for (const QString& name : names_) spelt_.insert(name, index_.value(name.toLower()));
}

void SiteColumns::CheckKnown(const QString& name) const {
  if (def_ && !def_->Field(name))
    throw Error(
        QStringLiteral("Das Feld „%1“ gibt es in der Tabelle „%2“ nicht.").arg(name, def_->name));
}

int SiteColumns::IndexOf(const QString& name) const {
  // The writers mostly spell a field as the table does; only other spellings are lower-cased.
  auto spelt = spelt_.constFind(name);
  if (spelt != spelt_.constEnd()) return spelt.value();
  auto it = index_.constFind(name.toLower());
  return it == index_.constEnd() ? -1 : it.value();
}

SiteRow::SiteRow(QSharedPointer<const SiteColumns> columns, std::vector<QVariant> values,
                 qint64 key)
    : columns_(std::move(columns)), values_(std::move(values)), key_(key) {}

bool SiteRow::Has(const QString& field) const {
  if (!columns_) return false;
  if (columns_->IndexOf(field) >= 0) return true;
  columns_->CheckKnown(field);
  return false;
}

QVariant SiteRow::Value(const QString& field) const {
  if (!columns_) return QVariant();
  const int i = columns_->IndexOf(field);
  if (i < 0) columns_->CheckKnown(field);
  if (i < 0 || i >= int(values_.size())) return QVariant();
  return values_[i];
}

bool SiteRow::IsNull(const QString& field) const {
  const QVariant v = Value(field);
  if (!v.isValid() || v.isNull()) return true;
  if (v.typeId() == QMetaType::QString) return v.toString().isEmpty();
  return false;
}

QString SiteRow::String(const QString& field) const {
  const QVariant v = Value(field);
  if (!v.isValid() || v.isNull()) return QString();
  return v.toString();
}

QString SiteRow::Html(const QString& field) const { return generator::Html(String(field)); }

int SiteRow::Int(const QString& field, int def) const {
  const QVariant v = Value(field);
  if (!v.isValid() || v.isNull()) return def;
  bool ok = false;
  const int value = v.toString().trimmed().toInt(&ok);
  if (ok) return value;
  const double d = v.toDouble(&ok);
  return ok ? int(d) : def;
}

bool SiteRow::Bool(const QString& field) const {
  const QVariant v = Value(field);
  if (!v.isValid() || v.isNull()) return false;
  if (v.typeId() == QMetaType::QString) {
    const QString s = v.toString().trimmed().toLower();
    return s == QLatin1String("1") || s == QLatin1String("true") || s == QLatin1String("t");
  }
  return v.toBool();
}

bool SiteColumns::Defines(const QString& name) const {
  return IndexOf(name) >= 0 || (def_ && def_->Field(name));
}

bool SiteRow::IsParked() const {
  return Defines(store::fields::kGeparkt) && Bool(store::fields::kGeparkt);
}

qint64 SiteRow::BlobSize(const QString& field) const {
  const QVariant v = Value(field);
  if (!v.isValid() || v.isNull()) return 0;
  if (v.typeId() == QMetaType::QByteArray) return v.toByteArray().size();
  return v.toLongLong();
}

SiteRow SiteSource::Single(const QString& table) const {
  SiteRows rows = Rows(table);
  if (rows.empty()) return SiteRow();
  return rows.front();
}

}  // namespace karvista::generator
