#include "generator/memory_site_source.h"

#include <algorithm>
#include <mutex>

namespace karvista::generator {

void MemorySiteSource::CreateTable(const QString& table) { TableFor(table); }

MemorySiteSource::Table& MemorySiteSource::TableFor(const QString& table) {
  Table& t = tables_[table.toLower()];
  t.name = table.toLower();
  return t;
}

const MemorySiteSource::Table* MemorySiteSource::Find(const QString& table) const {
  auto it = tables_.find(table.toLower());
  return it == tables_.end() ? nullptr : &it->second;
}

void MemorySiteSource::Assign(Table& t, Record& r, const QVariantMap& fields) {
  for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
    const QString lower = it.key().toLower();
    if (!std::any_of(t.columns.cbegin(), t.columns.cend(),
                     [&](const QString& c) { return c.toLower() == lower; })) {
      t.columns << it.key();
      t.shared_columns.reset();
    }
    if (it.value().typeId() == QMetaType::QByteArray) {
      const QByteArray bytes = it.value().toByteArray();
      r.blobs.insert(lower, bytes);
      r.values.insert(lower, bytes.isEmpty() ? QVariant() : QVariant(qint64(bytes.size())));
    } else {
      r.values.insert(lower, it.value());
    }
  }
}

qint64 MemorySiteSource::Add(const QString& table, const QVariantMap& fields) {
  Table& t = TableFor(table);
  Record r;
  r.key = t.next_key;
  QVariantMap all = fields;
  bool has_id = false;
  for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
    if (it.key().compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) {
      has_id = true;
      r.key = it.value().toLongLong();
    }
  }
  if (!has_id) all.insert(QStringLiteral("ID"), r.key);
  t.next_key = std::max(t.next_key, r.key + 1);
  Assign(t, r, all);
  t.records.push_back(std::move(r));
  return t.records.back().key;
}

void MemorySiteSource::SetSingle(const QString& table, const QVariantMap& fields) {
  Table& t = TableFor(table);
  if (t.records.empty()) {
    Add(table, fields);
    return;
  }
  Assign(t, t.records.front(), fields);
}

void MemorySiteSource::Update(const QString& table, qint64 key, const QVariantMap& fields) {
  Table& t = TableFor(table);
  for (Record& r : t.records) {
    if (r.key == key) Assign(t, r, fields);
  }
}

bool MemorySiteSource::HasTable(const QString& table) const { return Find(table) != nullptr; }

SiteRow MemorySiteSource::MakeRow(const Table& t, const Record& r) {
  {
    // The pages of a run read the source from several threads at once.
    static std::mutex columns_mutex;
    std::lock_guard lock(columns_mutex);
    if (!t.shared_columns)
      t.shared_columns = QSharedPointer<const SiteColumns>::create(t.columns, t.name);
  }
  std::vector<QVariant> values;
  values.reserve(t.columns.size());
  for (const QString& c : t.columns) values.push_back(r.values.value(c.toLower()));
  return SiteRow(t.shared_columns, std::move(values), r.key);
}

SiteRows MemorySiteSource::Rows(const QString& table) const {
  SiteRows rows;
  const Table* t = Find(table);
  if (!t) return rows;
  std::vector<const Record*> order;
  for (const Record& r : t->records) order.push_back(&r);
  std::stable_sort(order.begin(), order.end(),
                   [](const Record* a, const Record* b) { return a->key < b->key; });
  rows.reserve(order.size());
  for (const Record* r : order) rows.push_back(MakeRow(*t, *r));
  return rows;
}

SiteRows MemorySiteSource::Details(const QString& table, qint64 mid) const {
  SiteRows rows;
  const Table* t = Find(table);
  if (!t) return rows;
  for (const Record& r : t->records) {
    if (r.values.value(QStringLiteral("mid")).toLongLong() == mid) rows.push_back(MakeRow(*t, r));
  }
  return rows;
}

QByteArray MemorySiteSource::Blob(const QString& table, qint64 key, const QString& field) const {
  const Table* t = Find(table);
  if (!t) return QByteArray();
  for (const Record& r : t->records) {
    if (r.key == key) {
      ++blob_reads_.n;
      return r.blobs.value(field.toLower());
    }
  }
  return QByteArray();
}

}  // namespace karvista::generator
