#include "editor/page_binding.h"

namespace karvista::editor {
namespace {

struct Vehicle {
  int page;
  const char* code;
  int group;
};

constexpr Vehicle kVehicles[] = {{16, "Neu", 0}, {17, "Geb", 1}, {18, "Jahr", 2},
                                 {19, "Tz", 3},  {35, "Nz", 4},  {20, "Uf", 5}};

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
PageBinding ListPage(int nr, const QString& code, const QString& table) {
  PageBinding b;
  b.page_number = nr;
  b.short_code = code;
  b.record_commands = RecordCommands::kEnabled;
  b.move = MoveTarget::kRecords;
  b.picture_panel = PicturePanel::kShown;
  b.main_table = table;
  b.picture_table = table;
  b.max_picture_width = 800;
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

bool IsVehiclePage(int page_number) {
  for (const Vehicle& v : kVehicles)
    if (v.page == page_number) return true;
  return false;
}

int FreePageIndex(int page_number) {
  if (page_number >= 6 && page_number <= 15) return page_number - 5;
  if (page_number >= 38 && page_number <= 41) return page_number - 27;
  return 0;
}

QList<int> EditorPageNumbers() {
  return {-7, -3, -4, -5, -6, -2, -1, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
          13, 14, 15, 38, 39, 40, 41, 22, 34, 16, 17, 18, 19, 35, 20, 21, 23, 36, 37};
}

PageBinding BindingFor(int nr) {
  PageBinding b;
  b.page_number = nr;
  if (const int n = FreePageIndex(nr)) {
    b = ListPage(nr, QStringLiteral("Top%1").arg(n), QStringLiteral("TableTop%1").arg(n));
    b.detail_tables = {QStringLiteral("wtop%1").arg(n), QStringLiteral("dtop%1").arg(n)};
    b.pictures = b.files = b.expose = true;
    b.picture_group = 5 + n;
    b.file_group = n - 1;
    Quick(b, {QStringLiteral("Titel")});
    return b;
  }
  for (const Vehicle& v : kVehicles) {
    if (v.page != nr) continue;
    const QString code = QString::fromLatin1(v.code);
    b = ListPage(nr, code, QStringLiteral("Table") + code);
    b.detail_tables = {QStringLiteral("w") + code.toLower()};
    b.pictures = b.expose = true;
    b.picture_group = v.group;
    Quick(b, {QStringLiteral("Hersteller"), QStringLiteral("Bezeichnung")});
    return b;
  }
  switch (nr) {
    case -7:
      b.short_code = QStringLiteral("Allgemein");
      CaptionOnly(b, QStringLiteral("Grundeinstellungen"));
      break;
    case -1:
      b.short_code = QStringLiteral("Statistik");
      CaptionOnly(b, QStringLiteral("Statistik"));
      break;
    case 36:
      b.short_code = QStringLiteral("Impressum");
      CaptionOnly(b, QStringLiteral("Impressum"));
      break;
    case 37:
      b.short_code = QStringLiteral("DS");
      CaptionOnly(b, QStringLiteral("Datenschutzerklärung"));
      break;
    case -6:
      b.record_commands = RecordCommands::kUnchanged;
      break;
    case -5:
    case -4:
      b.short_code = QStringLiteral("Lay");
      b.picture_panel = PicturePanel::kShown;
      b.picture_table = QStringLiteral("TableLay");
      b.max_picture_width = 1920;
      b.max_picture_height = 200;
      break;
    case -3:
      b.short_code = QStringLiteral("Menu");
      b.move = MoveTarget::kMenuRows;
      b.main_table = QStringLiteral("TableMenu");
      CaptionOnly(b, QStringLiteral("Seiten"));
      break;
    case -2:
      b.short_code = QStringLiteral("Teaser");
      b.record_commands = RecordCommands::kFocusedList;
      b.move = MoveTarget::kRecords;
      b.picture_panel = PicturePanel::kShown;
      b.main_table = b.picture_table = QStringLiteral("TableTeaserLinks");
      b.second_table = QStringLiteral("TableTeaserRechts");
      b.max_picture_width = 300;
      Quick(b, {QStringLiteral("Header1")});
      b.second_quick_fields = b.quick_fields;
      b.second_quick_titles = b.quick_titles;
      break;
    case 0:
      b = ListPage(nr, QStringLiteral("Home"), QStringLiteral("TableHome"));
      // The start page's further pictures follow a moved entry like every other page's do.
      b.detail_tables = {QStringLiteral("whome")};
      b.pictures = true;
      b.picture_group = 22;
      Quick(b, {QStringLiteral("Titel2")});
      break;
    case 1:
      b.short_code = QStringLiteral("Anfahrt");
      b.picture_panel = PicturePanel::kShown;
      b.picture_table = QStringLiteral("TableAnfahrt");
      b.max_picture_width = 800;
      CaptionOnly(b, QStringLiteral("Anfahrtskizze"));
      break;
    case 2:
      b = ListPage(nr, QStringLiteral("Gar"), QStringLiteral("TableG"));
      b.picture_panel = PicturePanel::kHidden;
      b.picture_table.clear();
      Quick(b, {QStringLiteral("Titel")});
      break;
    case 23:
      b = ListPage(nr, QStringLiteral("Kontakt"), QStringLiteral("TableBetreff"));
      b.picture_panel = PicturePanel::kHidden;
      b.picture_table.clear();
      CaptionOnly(b, QStringLiteral("Kontakt"));
      break;
    case 3:
      b = ListPage(nr, QStringLiteral("UH"), QStringLiteral("TableUH"));
      Quick(b, {QStringLiteral("Header")});
      break;
    case 4:
      b = ListPage(nr, QStringLiteral("Team"), QStringLiteral("TableTeam"));
      Quick(b, {QStringLiteral("Name")});
      break;
    case 5:
      b = ListPage(nr, QStringLiteral("Ser"), QStringLiteral("TableSerL"));
      b.second_table = QStringLiteral("TableSerR");
      Quick(b, {QStringLiteral("Titel")});
      b.second_quick_fields = {QStringLiteral("Text")};
      b.second_quick_titles = {QStringLiteral("Text")};
      break;
    case 21:
      b = ListPage(nr, QStringLiteral("Link"), QStringLiteral("TableLink"));
      b.max_picture_width = 200;
      Quick(b, {QStringLiteral("Titel")});
      break;
    case 22:
      b = ListPage(nr, QStringLiteral("TopSec1"), QStringLiteral("TableTopsec1"));
      b.detail_tables = {QStringLiteral("wtops1"), QStringLiteral("dtops1")};
      b.pictures = b.files = b.expose = true;
      b.picture_group = 20;
      b.file_group = 14;
      Quick(b, {QStringLiteral("Titel")});
      break;
    case 34:
      b = ListPage(nr, QStringLiteral("BG1"), QStringLiteral("TableBG1"));
      b.picture_panel = PicturePanel::kViewOnly;
      b.detail_tables = {QStringLiteral("wbg1")};
      b.pictures = true;
      b.picture_group = 21;
      Quick(b, {QStringLiteral("Titel")});
      break;
    default:
      break;
  }
  return b;
}

}  // namespace karvista::editor
