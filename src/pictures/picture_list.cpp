#include "pictures/picture_list.h"

#include "base/error.h"
#include "store/connection.h"
#include "store/record_set.h"
#include "store/site_data_module.h"

namespace karvista::pictures {

PictureList::PictureList(store::SiteDataModule& data, int group) {
  const PictureGroup* g = FindPictureGroup(group);
  if (!g) throw Error(QStringLiteral("Die Bildergruppe %1 gibt es nicht.").arg(group));
  group_ = *g;
  pictures_ = &data.Table(g->picture_table);
  page_ = &data.Table(g->page_table);
  if (!pictures_->IsOpen() || !page_->IsOpen())
    throw Error(QStringLiteral("Die Bildertabelle „%1“ ist nicht geöffnet.").arg(g->picture_table));
}

void PictureList::PreparePage() { page_->CheckBrowseMode(); }

std::vector<PictureList::Entry> PictureList::Entries() const {
  std::vector<Entry> out;
  if (page_->RecNo() <= 0) return out;
  const qint64 mid = page_->AsInteger(QStringLiteral("ID"));
  const store::Rows rows = pictures_->connection().Query(
      QStringLiteral("SELECT rowid AS kv_row, \"Bild-Pfad\", Breite, Hoehe FROM %1 WHERE MID = :m "
                     "ORDER BY MID, rowid")
          .arg(store::QuoteIdentifier(pictures_->tableName())),
      {{QStringLiteral("m"), mid}});
  for (const store::Row& row : rows) {
    Entry e;
    e.bookmark = row.Int(QStringLiteral("kv_row"));
    e.path = row.String(QStringLiteral("Bild-Pfad"));
    e.width = static_cast<int>(row.Int(QStringLiteral("Breite")));
    e.height = static_cast<int>(row.Int(QStringLiteral("Hoehe")));
    out.push_back(std::move(e));
  }
  return out;
}

int PictureList::count() const { return pictures_->RecordCount(); }

int PictureList::current_row() const {
  const int rec = pictures_->RecNo();
  return rec > 0 ? rec - 1 : -1;
}

bool PictureList::CanMoveUp() const { return count() >= 2 && pictures_->RecNo() > 1; }

bool PictureList::CanMoveDown() const {
  return count() >= 2 && pictures_->RecNo() > 0 && pictures_->RecNo() < count();
}

bool PictureList::MoveUp() { return Move(-1); }
bool PictureList::MoveDown() { return Move(+1); }

bool PictureList::Move(int delta) {
  store::RecordSet& set = *pictures_;
  set.CheckBrowseMode();
  if (delta < 0 ? !CanMoveUp() : !CanMoveDown()) return false;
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

  // Every field but the master key changes places; a moved picture is a changed one.
  QStringList fields;
  for (const store::FieldDef& f : set.fields())
    if (f.name.compare(QStringLiteral("MID"), Qt::CaseInsensitive) != 0) fields << f.name;
  QStringList quoted;
  for (const QString& f : fields) quoted << store::QuoteIdentifier(f);
  const QString table = store::QuoteIdentifier(set.tableName());
  store::Connection& connection = set.connection();
  auto read = [&](qint64 row) {
    const store::Rows rows = connection.Query(
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = :r").arg(quoted.join(", "), table),
        {{QStringLiteral("r"), row}});
    if (rows.empty()) throw Error(QStringLiteral("Das Bild ist nicht mehr vorhanden."));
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

QString PictureList::ButtonCaption() const {
  return QStringLiteral("+Bilder (%1)").arg(page_->RecNo() > 0 ? count() : 0);
}

}  // namespace karvista::pictures
