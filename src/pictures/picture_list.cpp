#include "pictures/picture_list.h"

#include "base/error.h"
#include "pictures/row_order.h"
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

bool PictureList::CanMoveUp() const { return CanMoveRowUp(*pictures_); }

bool PictureList::CanMoveDown() const { return CanMoveRowDown(*pictures_); }

bool PictureList::MoveUp() { return Move(-1); }
bool PictureList::MoveDown() { return Move(+1); }

// Further pictures share their record's `MID`: a picture moves by exchanging its contents with
// its neighbour's, both then count as changed.
bool PictureList::Move(int delta) {
  return MoveRow(*pictures_, delta, QStringLiteral("Das Bild ist nicht mehr vorhanden."));
}

QString PictureList::ButtonCaption() const {
  return QStringLiteral("+Bilder (%1)").arg(page_->RecNo() > 0 ? count() : 0);
}

}  // namespace karvista::pictures
