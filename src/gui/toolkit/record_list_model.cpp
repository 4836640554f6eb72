#include "gui/toolkit/record_list_model.h"

#include "base/error.h"
#include "richtext/rtf_reader.h"
#include "store/connection.h"
#include "store/schema.h"
#include "store/site_fields.h"

namespace karvista::gui {
namespace {

// A rich-text field in a list shows the start of its plain text.
QString ListText(const QString& stored) {
  QString text = stored;
  if (richtext::LooksLikeRtf(text)) {
    text.clear();
    try {
      text = richtext::ReadRichText(stored).PlainText();
    } catch (const Error&) {
    }
  }
  text = text.simplified();
  if (text.size() > 80) text = text.left(79) + QStringLiteral("…");
  return text;
}

}  // namespace

RecordListModel::RecordListModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordListModel::Bind(DataSource* source, const QStringList& fields,
                           const QStringList& titles) {
  if (source_) disconnect(source_, nullptr, this, nullptr);
  beginResetModel();
  source_ = source;
  fields_ = fields;
  titles_ = titles;
  entries_.clear();
  read_set_ = nullptr;
  endResetModel();
  if (source_) {
    connect(source_, &DataSource::recordChanged, this, &RecordListModel::Reload);
    connect(source_, &DataSource::stateChanged, this, &RecordListModel::Reload);
  }
  Reload();
}

std::vector<RecordListModel::Entry> RecordListModel::ReadEntries() const {
  std::vector<Entry> out;
  if (!source_ || !source_->IsOpen()) return out;
  store::RecordSet& set = source_->set();
  if (!set.HasField(QStringLiteral("ID"))) return out;
  QStringList columns{QStringLiteral("ID")};
  QStringList present;
  for (const QString& f : fields_)
    if (set.HasField(f)) present << f;
  for (const QString& f : present) columns << store::QuoteIdentifier(f);
  const bool parked = set.HasField(store::fields::kGeparkt);
  if (parked) columns << store::fields::kGeparkt;
  QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY ID")
                    .arg(columns.join(QStringLiteral(", ")), set.tableName());
  try {
    for (const store::Row& row : set.connection().Query(sql)) {
      Entry e;
      e.id = row.Int(QStringLiteral("ID"));
      for (const QString& f : fields_)
        e.texts << (present.contains(f) ? ListText(row.String(f)) : QString());
      e.parked = parked && row.Bool(store::fields::kGeparkt);
      out.push_back(std::move(e));
    }
  } catch (const Error&) {
    // A list that cannot be read stays empty; the table's own commands report the fault.
  }
  return out;
}

void RecordListModel::Reload() {
  const store::RecordSet* set = source_ && source_->IsOpen() ? &source_->set() : nullptr;
  const std::pair<quint64, qint64> stamp =
      set ? set->ChangeStamp() : std::pair<quint64, qint64>{0, -1};
  const bool unchanged = set && set == read_set_ && stamp == read_stamp_ && stamp.second >= 0;
  if (unchanged) {
    // Only the current record moved: the rows stay, two of them change their mark.
    const int before = current_;
    current_ = CurrentRowIn(entries_);
    if (entries_.empty()) return;
    const int last_column = std::max(0, columnCount() - 1);
    for (int row : {before, current_})
      if (row >= 0 && row < rowCount()) Q_EMIT dataChanged(index(row, 0), index(row, last_column));
    return;
  }
  std::vector<Entry> fresh = ReadEntries();
  read_set_ = set;
  read_stamp_ = stamp;
  const int current = CurrentRowIn(fresh);
  bool same_rows = fresh.size() == entries_.size();
  for (size_t i = 0; same_rows && i < fresh.size(); ++i) same_rows = fresh[i].id == entries_[i].id;
  if (!same_rows) {
    beginResetModel();
    entries_ = std::move(fresh);
    current_ = current;
    endResetModel();
    return;
  }
  entries_ = std::move(fresh);
  current_ = current;
  if (!entries_.empty())
    Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, std::max(0, columnCount() - 1)));
}

int RecordListModel::CurrentRowIn(const std::vector<Entry>& entries) const {
  if (!source_ || !source_->IsOpen() || source_->set().RecNo() <= 0 ||
      !source_->set().HasField(QStringLiteral("ID")))
    return -1;
  const qint64 id = source_->set().AsInteger(QStringLiteral("ID"));
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].id == id) return static_cast<int>(i);
  return -1;
}

int RecordListModel::current_row() const { return current_; }

int RecordListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int RecordListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::max(1, static_cast<int>(fields_.size()));
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  const Entry& e = entries_[index.row()];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return index.column() < e.texts.size() ? e.texts.at(index.column()) : QString();
    case kParkedRole:
      // The current record shows its box as ticked now, before it is posted.
      if (index.row() == current_ && source_ && source_->HasField(QStringLiteral("Geparkt")))
        return source_->Bool(QStringLiteral("Geparkt"));
      return e.parked;
    case kCurrentRole:
      return index.row() == current_;
    case kIdRole:
      return e.id;
    default:
      return {};
  }
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return section >= 0 && section < titles_.size() ? titles_.at(section) : QString();
}

}  // namespace karvista::gui
