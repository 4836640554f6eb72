#include "generator/store_site_source.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cstdio>

#include "base/paths.h"
#include "store/connection.h"
#include "store/schema.h"

namespace karvista::generator {
namespace {

constexpr quint32 kCopyMagic = 0x4b565a4c;  // "KVZL"
constexpr quint32 kCopyVersion = 1;

}  // namespace

StoreSiteSource::StoreSiteSource(const QString& branch_directory, const QString& rows_directory)
    : connection_(std::make_unique<store::Connection>(branch_directory)),
      rows_directory_(rows_directory) {
  connection_->Connect();
}

StoreSiteSource::~StoreSiteSource() = default;

const StoreSiteSource::TableInfo& StoreSiteSource::Info(const QString& table) const {
  const QString name = store::NormalizeTableName(table);
  std::lock_guard lock(mutex_);
  auto it = infos_.find(name);
  if (it != infos_.end()) return it->second;
  TableInfo info;
  const store::TableDef* def = store::FindTableDef(name);
  info.exists = def && connection_->TableExists(name);
  if (info.exists) {
    QStringList select;
    bool has_id = false;
    for (const store::FieldDef& field : def->fields) {
      const QString quoted = store::QuoteIdentifier(field.name);
      if (field.type == store::FieldType::kBlob)
        select << QStringLiteral("length(%1) AS %1").arg(quoted);
      else
        select << quoted;
      info.names << field.name;
      if (field.name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) has_id = true;
    }
    // The engine's row number keys tables without an ID; it comes last in every row.
    select << QStringLiteral("rowid AS \"__key\"");
    info.key_column = has_id ? QStringLiteral("ID") : QStringLiteral("rowid");
    info.select = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM ") + store::QuoteIdentifier(name);
    info.columns = QSharedPointer<const SiteColumns>::create(info.names, name);
  }
  return infos_.emplace(name, std::move(info)).first->second;
}

SiteRows StoreSiteSource::Run(const TableInfo& info, const QString& sql,
                              const QVariantMap& params) const {
  SiteRows rows;
  const store::Rows result = connection_->Query(sql, params);
  rows.reserve(result.size());
  const int n = info.names.size();
  for (const store::Row& row : result) {
    std::vector<QVariant> values;
    values.reserve(n);
    for (int i = 0; i < n; ++i) values.push_back(row.At(i));
    const qint64 key = info.key_column == QLatin1String("rowid")
                           ? row.At(n).toLongLong()
                           : row.Value(QStringLiteral("ID")).toLongLong();
    rows.emplace_back(info.columns, std::move(values), key);
  }
  return rows;
}

bool StoreSiteSource::HasTable(const QString& table) const { return Info(table).exists; }

SiteRows StoreSiteSource::Rows(const QString& table) const {
  std::lock_guard lock(mutex_);
  const TableInfo& info = Info(table);
  if (!info.exists) return {};
  // The ID is the row number (an INTEGER PRIMARY KEY), so stored order is ID order; a table
  // whose IDs run otherwise is put in their order, as "ORDER BY ID" would.
  SiteRows rows = StoredRows(store::NormalizeTableName(table), info);
  const auto by_key = [](const SiteRow& a, const SiteRow& b) { return a.key() < b.key(); };
  if (!std::is_sorted(rows.begin(), rows.end(), by_key))
    std::stable_sort(rows.begin(), rows.end(), by_key);
  return rows;
}

SiteRows StoreSiteSource::Details(const QString& table, qint64 mid) const {
  std::lock_guard lock(mutex_);
  const TableInfo& info = Info(table);
  if (!info.exists) return {};
  const QString name = store::NormalizeTableName(table);
  auto it = details_.find(name);
  if (it == details_.end()) {
    // Stored order, so that the rows of each master keep theirs.
    QHash<qint64, SiteRows> by_master;
    for (SiteRow& row : StoredRows(name, info)) {
      const QVariant master = row.Value(QStringLiteral("MID"));
      if (master.isNull()) continue;  // belongs to no master, as "MID = :mid" never matches it
      by_master[master.toLongLong()].push_back(std::move(row));
    }
    it = details_.insert(name, std::move(by_master));
  }
  return it->value(mid);
}

SiteRows StoreSiteSource::StoredRows(const QString& name, const TableInfo& info) const {
  const QByteArray stamp = rows_directory_.isEmpty() ? QByteArray() : TableStamp(name);
  SiteRows rows;
  if (stamp.isEmpty() || !LoadCopy(name, info, stamp, &rows)) {
    rows = Run(info, info.select + QStringLiteral(" ORDER BY rowid"), {});
    // Kept only when the table did not change while it was read.
    if (!stamp.isEmpty() && TableStamp(name) == stamp) SaveCopy(name, info, stamp, rows);
  }
  return rows;
}

QString StoreSiteSource::CopyPath(const QString& name) const {
  return base::WithTrailingSeparator(rows_directory_) + name + QStringLiteral(".zeilen");
}

bool StoreSiteSource::LoadCopy(const QString& name, const TableInfo& info, const QByteArray& stamp,
                               SiteRows* rows) const {
  QFile file(CopyPath(name));
  if (!file.open(QIODevice::ReadOnly)) return false;
  QDataStream in(&file);
  in.setVersion(QDataStream::Qt_6_0);
  quint32 magic = 0, version = 0, count = 0;
  QByteArray kept_stamp;
  QStringList names;
  in >> magic >> version >> kept_stamp >> names >> count;
  if (in.status() != QDataStream::Ok || magic != kCopyMagic || version != kCopyVersion ||
      kept_stamp != stamp || names != info.names)
    return false;
  SiteRows loaded;
  loaded.reserve(count);
  for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
    qint64 key = 0;
    in >> key;
    std::vector<QVariant> values(static_cast<size_t>(info.names.size()));
    for (QVariant& value : values) in >> value;
    loaded.emplace_back(info.columns, std::move(values), key);
  }
  // A copy cut short or with more behind it than it says is not trusted.
  if (in.status() != QDataStream::Ok || !in.atEnd()) return false;
  *rows = std::move(loaded);
  return true;
}

// Written under a temporary name of this process and renamed, without a sync: a copy lost
// with the machine is read from the table again, and two runs at once (the program and the
// command line) never write into the same file.
void StoreSiteSource::SaveCopy(const QString& name, const TableInfo& info, const QByteArray& stamp,
                               const SiteRows& rows) const {
  if (!QDir().mkpath(rows_directory_)) return;
  std::call_once(swept_, [this] { RemoveStaleTemporaries(); });
  static std::atomic<quint64> counter{0};
  const QString path = CopyPath(name);
  QFile file(path + QStringLiteral(".tmp-%1-%2")
                        .arg(QCoreApplication::applicationPid())
                        .arg(counter.fetch_add(1)));
  if (!file.open(QIODevice::WriteOnly)) return;
  {
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_0);
    out << kCopyMagic << kCopyVersion << stamp << info.names << quint32(rows.size());
    for (const SiteRow& row : rows) {
      out << row.key();
      for (const QVariant& value : row.values()) out << value;
    }
    if (out.status() != QDataStream::Ok || !file.flush()) {
      file.close();
      file.remove();
      return;
    }
  }
  file.close();
  // Over the old copy in one step, so that a run beside this one finds the old or the new.
  if (std::rename(QFile::encodeName(file.fileName()).constData(),
                  QFile::encodeName(path).constData()) != 0)
    file.remove();
}

// A copy is written in milliseconds; a temporary file older than a few minutes was left by a
// run that was killed while it wrote, and nobody renames it any more.
void StoreSiteSource::RemoveStaleTemporaries() const {
  const QDateTime before = QDateTime::currentDateTime().addSecs(-10 * 60);
  QDir directory(rows_directory_);
  for (const QFileInfo& file :
       directory.entryInfoList({QStringLiteral("*.zeilen.tmp-*")}, QDir::Files | QDir::Hidden))
    if (file.lastModified() < before) QFile::remove(file.absoluteFilePath());
}

QByteArray StoreSiteSource::Blob(const QString& table, qint64 key, const QString& field) const {
  const TableInfo& info = Info(table);
  if (!info.exists || !info.names.contains(field, Qt::CaseInsensitive)) return {};
  std::unique_ptr<store::Connection> connection;
  {
    std::lock_guard lock(blob_mutex_);
    if (!idle_blob_connections_.empty()) {
      connection = std::move(idle_blob_connections_.back());
      idle_blob_connections_.pop_back();
    }
  }
  if (!connection) {
    connection = std::make_unique<store::Connection>(connection_->directory());
    connection->Connect();
  }
  const QByteArray bytes = connection->ReadValue(table, field, info.key_column, key);
  std::lock_guard lock(blob_mutex_);
  idle_blob_connections_.push_back(std::move(connection));
  return bytes;
}

QString StoreSiteSource::Identity() const { return QDir(connection_->directory()).canonicalPath(); }

QByteArray StoreSiteSource::TableStamp(const QString& table) const {
  const QString path = connection_->TablePath(store::NormalizeTableName(table));
  const QByteArray native = QFile::encodeName(path);
  struct stat st {};
  if (::stat(native.constData(), &st) != 0) return QByteArray();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  const QByteArray header = file.read(28);
  if (header.size() < 28 || !header.startsWith("SQLite format 3")) return QByteArray();
  // A journal beside the file means a transaction broke off: what the file holds is not
  // settled until SQLite rolls it back.
  if (QFile::exists(path + QStringLiteral("-journal")) ||
      QFile::exists(path + QStringLiteral("-wal")))
    return QByteArray();
  return QByteArray::number(qint64(st.st_size)) + ':' +
         QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' +
         QByteArray::number(qint64(st.st_mtim.tv_nsec)) + ':' + header.mid(24, 4).toHex();
}

}  // namespace karvista::generator
