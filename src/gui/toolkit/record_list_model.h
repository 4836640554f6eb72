#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>
#include <utility>
#include <vector>

#include "gui/toolkit/data_source.h"

namespace karvista::gui {

// The records of a list table as a read-only table: one row per record in the table's
// order, one column per listed field. It reads through a query, so listing never moves the
// table's cursor; the current record is marked by a role.
class RecordListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Role {
    kParkedRole = Qt::UserRole + 1,  // bool: `Geparkt`
    kCurrentRole,                    // bool: the table's current record
    kIdRole,                         // qint64: `ID`
  };

  explicit RecordListModel(QObject* parent = nullptr);
  // The fields listed and their column titles; `source` nullptr: an empty list.
  void Bind(DataSource* source, const QStringList& fields, const QStringList& titles);
  DataSource* source() const { return source_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // The row of the table's current record, -1 when none.
  int current_row() const;
  // Reads the records again where they may have changed since the last reading (a move
  // alone only moves the mark of the current record).
  void Reload();

 private:
  struct Entry {
    qint64 id = 0;
    QStringList texts;
    bool parked = false;
  };
  std::vector<Entry> ReadEntries() const;
  int CurrentRowIn(const std::vector<Entry>& entries) const;

  QPointer<DataSource> source_;
  QStringList fields_;
  QStringList titles_;
  std::vector<Entry> entries_;
  int current_ = -1;
  // What entries_ was read from; a list of a thousand records is not read again on every move.
  const store::RecordSet* read_set_ = nullptr;
  std::pair<quint64, qint64> read_stamp_{0, -1};
};

}  // namespace karvista::gui
