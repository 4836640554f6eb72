#include "editor/page_binding.h"

#include "store/schema.h"
#include "store/site_catalogue.h"
#include "store/site_fields.h"

namespace karvista::editor {
namespace {

namespace page = store::page;

QString ObjectOf(const QString& table) {
  const store::TableDef* def = store::FindTableDef(table);
  return def ? def->object_name : QString();
}

void CaptionOnly(PageBinding& b, const QString& caption) {
  b.quick_fields.clear();
  b.quick_titles.clear();
  b.quick_caption = caption;
}

void Quick(PageBinding& b, const QStringList& fields) {
  b.quick_fields = fields;
  b.quick_titles.clear();
  for (const QString& f : fields) b.quick_titles << QuickListTitle(f);
}

// A list page with records, moves and the picture panel; the common case.
PageBinding ListPage(const store::SitePage& p) {
  PageBinding b;
  b.page_number = p.nr;
  b.short_code = p.code;
  b.record_commands = RecordCommands::kEnabled;
  b.move = MoveTarget::kRecords;
  b.picture_panel = PicturePanel::kShown;
  b.main_table = ObjectOf(p.table);
  b.picture_table = b.main_table;
  b.max_picture_width = 800;
  b.picture_group = p.picture_group;
  b.file_group = p.file_group;
  // Pictures and files follow a moved record by `MID`.
  for (const QString& detail : {p.picture_table, p.document_table})
    if (!detail.isEmpty()) b.detail_tables << detail;
  b.pictures = !p.picture_table.isEmpty();
  b.files = !p.document_table.isEmpty();
  return b;
}

}  // namespace

QString QuickListTitle(const QString& field) {
  if (field.compare(QStringLiteral("Titel2"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("Untertitel");
  if (field.compare(QStringLiteral("Header1"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("Überschrift");
  return field;
}

bool IsVehiclePage(int page_number) { return store::FindVehicleGroup(page_number) != nullptr; }

int FreePageIndex(int page_number) { return store::FreePageIndex(page_number); }

QList<int> EditorPageNumbers() {
  QList<int> numbers;
  for (const store::SitePage& p : store::SitePages()) numbers << p.nr;
  return numbers;
}

PageBinding BindingFor(int nr) {
  namespace fields = store::fields;
  PageBinding b;
  b.page_number = nr;
  const store::SitePage* p = store::FindPage(nr);
  if (!p) return b;
  switch (p->kind) {
    case store::PageKind::kFree:
    case store::PageKind::kProtected:
      b = ListPage(*p);
      b.expose = true;
      Quick(b, {fields::kTitel});
      return b;
    case store::PageKind::kVehicles:
      b = ListPage(*p);
      b.expose = true;
      Quick(b, {fields::kHersteller, fields::kBezeichnung});
      return b;
    default:
      break;
  }
  switch (nr) {
    case page::kSettings:
    case page::kStatistics:
    case page::kImprint:
    case page::kPrivacy:
      b.short_code = p->code;
      CaptionOnly(b, p->caption);
      break;
    case page::kActions:
      // "Hoch" and "Runter" stay off: the network keys its campaigns by ID and name, and a
      // position of ours means nothing to it.
      b.record_commands = RecordCommands::kBrowseOnly;
      b.main_table = ObjectOf(p->table);
      b.second_table = ObjectOf(p->second_table);
      b.quick_fields = b.second_quick_fields = {QStringLiteral("Name")};
      b.quick_titles = b.second_quick_titles = {QStringLiteral("Aktion")};
      break;
    case page::kLayout2:
    case page::kLayout:
      b.short_code = p->code;
      b.picture_panel = PicturePanel::kShown;
      b.picture_table = ObjectOf(p->table);
      b.max_picture_width = 1920;
      b.max_picture_height = 200;
      break;
    case page::kMenu:
      b.short_code = p->code;
      b.move = MoveTarget::kMenuRows;
      b.main_table = ObjectOf(p->table);
      CaptionOnly(b, p->caption);
      break;
    case page::kInfoBoxes:
      b.short_code = p->code;
      b.record_commands = RecordCommands::kFocusedList;
      b.move = MoveTarget::kRecords;
      b.picture_panel = PicturePanel::kShown;
      b.main_table = b.picture_table = ObjectOf(p->table);
      b.second_table = ObjectOf(p->second_table);
      b.max_picture_width = 300;
      Quick(b, {QStringLiteral("Header1")});
      b.second_quick_fields = b.quick_fields;
      b.second_quick_titles = b.quick_titles;
      break;
    case page::kHome:
      b = ListPage(*p);
      Quick(b, {QStringLiteral("Titel2")});
      break;
    case page::kDirections:
      b.short_code = p->code;
      b.picture_panel = PicturePanel::kShown;
      b.picture_table = ObjectOf(p->table);
      b.max_picture_width = 800;
      CaptionOnly(b, QStringLiteral("Anfahrtskizze"));
      break;
    case page::kWarranty:
      b = ListPage(*p);
      b.picture_panel = PicturePanel::kHidden;
      b.picture_table.clear();
      Quick(b, {fields::kTitel});
      break;
    case page::kContact:
      // The contact tab edits the list of subjects the form offers.
      b = ListPage(*p);
      b.main_table = ObjectOf(p->second_table);
      b.picture_panel = PicturePanel::kHidden;
      b.picture_table.clear();
      CaptionOnly(b, QStringLiteral("Kontakt"));
      break;
    case page::kHaus:
      b = ListPage(*p);
      Quick(b, {QStringLiteral("Header")});
      break;
    case page::kTeam:
      b = ListPage(*p);
      Quick(b, {QStringLiteral("Name")});
      break;
    case page::kService:
      b = ListPage(*p);
      b.second_table = ObjectOf(p->second_table);
      Quick(b, {fields::kTitel});
      b.second_quick_fields = {fields::kText};
      b.second_quick_titles = {fields::kText};
      break;
    case page::kLinks:
      b = ListPage(*p);
      b.max_picture_width = 200;
      Quick(b, {fields::kTitel});
      break;
    case page::kGallery:
      b = ListPage(*p);
      b.picture_panel = PicturePanel::kViewOnly;
      Quick(b, {fields::kTitel});
      break;
    default:
      break;
  }
  return b;
}

}  // namespace karvista::editor
