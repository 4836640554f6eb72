#include "pictures/row_order.h"

#include <QStringList>

#include "base/error.h"
#include "store/connection.h"
#include "store/record_set.h"
#include "store/site_fields.h"

namespace karvista::pictures {

bool CanMoveRowUp(const store::RecordSet& set) {
  return set.IsOpen() && set.RecordCount() >= 2 && set.RecNo() > 1;
}

bool CanMoveRowDown(const store::RecordSet& set) {
  return set.IsOpen() && set.RecordCount() >= 2 && set.RecNo() > 0 &&
         set.RecNo() < set.RecordCount();
}

bool MoveRow(store::RecordSet& set, int delta, const QString& gone) {
  set.CheckBrowseMode();
  if (delta < 0 ? !CanMoveRowUp(set) : !CanMoveRowDown(set)) return false;
  const int rec = set.RecNo();
  const store::RecordSet::Bookmark a = set.GetBookmark();
  set.DisableControls();
  struct Unfreeze {
    store::RecordSet& t;
    ~Unfreeze() { t.EnableControls(); }
  } unfreeze{set};
  set.SetRecNo(rec + delta);
  const store::RecordSet::Bookmark b = set.GetBookmark();
  set.SetRecNo(rec);

  // The keys stay with their places: `MID` ties the row to its record, an `ID` is the
  // order of a list; everything else moves.
  QStringList fields;
  for (const store::FieldDef& f : set.fields())
    if (f.name.compare(store::fields::kMid, Qt::CaseInsensitive) != 0 &&
        f.name.compare(store::fields::kId, Qt::CaseInsensitive) != 0)
      fields << f.name;
  QStringList quoted;
  for (const QString& f : fields) quoted << store::QuoteIdentifier(f);
  const QString table = store::QuoteIdentifier(set.tableName());
  store::Connection& connection = set.connection();
  auto read = [&](qint64 row) {
    const store::Rows rows = connection.Query(
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = :r").arg(quoted.join(", "), table),
        {{QStringLiteral("r"), row}});
    if (rows.empty()) throw Error(gone);
    return rows.front();
  };
  const store::Row row_a = read(a);
  const store::Row row_b = read(b);
  auto write = [&](const store::Row& content, qint64 target) {
    QStringList sets;
    store::Params params;
    for (int i = 0; i < fields.size(); ++i) {
      const QString p = QStringLiteral("p%1").arg(i);
      sets << quoted[i] + QStringLiteral(" = :") + p;
      params.insert(p, fields[i].compare(QStringLiteral("dirty"), Qt::CaseInsensitive) == 0
                           ? QVariant(1)
                           : content.Value(fields[i]));
    }
    params.insert(QStringLiteral("target"), target);
    connection.Execute(
        QStringLiteral("UPDATE %1 SET %2 WHERE rowid = :target").arg(table, sets.join(", ")),
        params);
  };
  connection.Begin({set.tableName()});
  try {
    write(row_a, b);
    write(row_b, a);
    connection.Commit();
  } catch (...) {
    connection.Rollback();
    set.Refresh();
    throw;
  }
  set.Refresh();
  set.GotoBookmark(b);
  return true;
}

}  // namespace karvista::pictures
