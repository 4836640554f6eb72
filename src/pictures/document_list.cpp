#include "pictures/document_list.h"

#include "base/error.h"
#include "pictures/row_order.h"
#include "store/connection.h"
#include "store/record_set.h"
#include "store/site_catalogue.h"
#include "store/site_data_module.h"
#include "store/site_fields.h"

namespace karvista::pictures {

const store::SitePage* FindDocumentPage(int group) {
  if (group < 0) return nullptr;
  for (const store::SitePage& p : store::SitePages())
    if (p.file_group == group && !p.document_table.isEmpty()) return &p;
  return nullptr;
}

DocumentList::DocumentList(store::SiteDataModule& data, int group) {
  page_info_ = FindDocumentPage(group);
  if (!page_info_) throw Error(QStringLiteral("Die Dateigruppe %1 gibt es nicht.").arg(group));
  documents_ = &data.Table(page_info_->document_table);
  page_ = &data.Table(page_info_->table);
  if (!documents_->IsOpen() || !page_->IsOpen())
    throw Error(QStringLiteral("Die Dateitabelle „%1“ ist nicht geöffnet.")
                    .arg(page_info_->document_table));
}

void DocumentList::PreparePage() { page_->CheckBrowseMode(); }

std::vector<DocumentList::Entry> DocumentList::Entries() const {
  std::vector<Entry> out;
  if (page_->RecNo() <= 0) return out;
  const qint64 mid = page_->AsInteger(store::fields::kId);
  const store::Rows rows = documents_->connection().Query(
      QStringLiteral("SELECT rowid AS kv_row, \"Datei-Pfad\" AS kv_path, Text AS kv_text, "
                     "length(Datei) AS kv_size FROM %1 WHERE MID = :m ORDER BY MID, rowid")
          .arg(store::QuoteIdentifier(documents_->tableName())),
      {{QStringLiteral("m"), mid}});
  for (const store::Row& row : rows) {
    Entry e;
    e.bookmark = row.Int(QStringLiteral("kv_row"));
    e.path = row.String(QStringLiteral("kv_path"));
    e.text = row.String(QStringLiteral("kv_text"));
    e.size = row.Int(QStringLiteral("kv_size"));
    out.push_back(std::move(e));
  }
  return out;
}

int DocumentList::count() const { return page_->RecNo() > 0 ? documents_->RecordCount() : 0; }

int DocumentList::current_row() const {
  const int rec = documents_->RecNo();
  return rec > 0 ? rec - 1 : -1;
}

bool DocumentList::CanMoveUp() const { return CanMoveRowUp(*documents_); }
bool DocumentList::CanMoveDown() const { return CanMoveRowDown(*documents_); }

bool DocumentList::MoveUp() {
  return MoveRow(*documents_, -1, QStringLiteral("Die Datei ist nicht mehr vorhanden."));
}
bool DocumentList::MoveDown() {
  return MoveRow(*documents_, +1, QStringLiteral("Die Datei ist nicht mehr vorhanden."));
}

QString DocumentList::ButtonCaption() const { return QStringLiteral("+Dateien (%1)").arg(count()); }

}  // namespace karvista::pictures
