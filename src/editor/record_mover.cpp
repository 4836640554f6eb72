#include "editor/record_mover.h"

#include <QVariantMap>

#include "base/error.h"
#include "store/connection.h"
#include "store/record_set.h"
#include "store/schema.h"

namespace karvista::editor {
namespace {

struct Content {
  qint64 id = 0;
  QVariantMap values;  // field name -> value, every field except ID
};

Content ReadContent(const store::RecordSet& table) {
  Content c;
  c.id = table.AsInteger(QStringLiteral("ID"));
  for (const store::FieldDef& f : table.fields()) {
    if (f.type == store::FieldType::kAutoInc) continue;
    c.values.insert(f.name, f.type == store::FieldType::kBlob && !table.IsNull(f.name)
                                ? QVariant(table.AsBytes(f.name))
                                : table.Value(f.name));
  }
  return c;
}

// "UPDATE t SET a = :p0, ... WHERE ID = :id": the content of one record onto the key of the
// other. A posted record is a changed record, so content tables mark it dirty, as a post
// through the table would.
void WriteContent(store::Connection& connection, const QString& table, const Content& content,
                  qint64 target_id, bool mark_dirty) {
  QStringList sets;
  store::Params params;
  int i = 0;
  for (auto it = content.values.cbegin(); it != content.values.cend(); ++it, ++i) {
    const QString name = QStringLiteral("p%1").arg(i);
    QVariant value = it.value();
    if (mark_dirty && it.key().compare(QStringLiteral("dirty"), Qt::CaseInsensitive) == 0)
      value = 1;
    // A null value clears the field.
    sets << store::QuoteIdentifier(it.key()) + QStringLiteral(" = :") + name;
    params.insert(name, value);
  }
  params.insert(QStringLiteral("target"), target_id);
  connection.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE ID = :target")
                         .arg(table, sets.join(QStringLiteral(", "))),
                     params);
}

}  // namespace

QStringList ReassignPicturesStatements(const QString& t, qint64 a, qint64 b) {
  const QString u = QStringLiteral("UPDATE ") + t;
  return {u + QStringLiteral(" SET MID = 0 WHERE MID = ") + QString::number(a),
          u + QStringLiteral(" SET MID = ") + QString::number(a) +
              QStringLiteral(", dirty=true WHERE MID = ") + QString::number(b),
          u + QStringLiteral(" SET MID = ") + QString::number(b) +
              QStringLiteral(", dirty=true WHERE MID = 0")};
}

void ReassignPictures(store::Connection& connection, const QStringList& detail_tables, qint64 a,
                      qint64 b) {
  for (const QString& t : detail_tables)
    for (const QString& sql : ReassignPicturesStatements(t, a, b)) connection.Execute(sql);
}

bool CanMove(const store::RecordSet& table, MoveDirection direction) {
  const int count = table.RecordCount();
  const int rec = table.RecNo();
  if (count < 2 || rec <= 0) return false;
  return direction == MoveDirection::kUp ? rec > 1 : rec < count;
}

bool MoveRecord(store::RecordSet& table, MoveDirection direction,
                const QStringList& detail_tables) {
  table.CheckBrowseMode();
  if (!CanMove(table, direction)) return false;
  store::Connection& connection = table.connection();
  const QString name = table.tableName();

  table.DisableControls();
  struct Unfreeze {
    store::RecordSet& t;
    ~Unfreeze() { t.EnableControls(); }
  } unfreeze{table};

  const Content a = ReadContent(table);
  const int rec = table.RecNo();
  table.SetRecNo(direction == MoveDirection::kUp ? rec - 1 : rec + 1);
  const Content b = ReadContent(table);
  const bool dirty = table.HasField(QStringLiteral("dirty"));

  QStringList tables{name};
  tables << detail_tables;
  connection.Begin(tables);
  try {
    WriteContent(connection, name, a, b.id, dirty);
    WriteContent(connection, name, b, a.id, dirty);
    ReassignPictures(connection, detail_tables, a.id, b.id);
    connection.Commit();
  } catch (...) {
    connection.Rollback();
    table.Refresh();
    throw;
  }
  // The moved content now sits under the neighbour's key and stays current.
  table.Refresh();
  table.Locate(QStringLiteral("ID"), b.id);
  return true;
}

}  // namespace karvista::editor
