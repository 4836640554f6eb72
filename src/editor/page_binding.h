#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace karvista::editor {

// What the shared record commands do on a tab.
enum class RecordCommands {
  kDisabled,
  kUnchanged,  // left as the previous tab set them
  kEnabled,
  kFocusedList,  // enabled on the record list that has the focus (info boxes)
  // Only moving, on the record list that has the focus: the campaign lists come from the
  // partner network, so nothing is inserted, deleted, posted or cancelled there.
  kBrowseOnly,
};

// What "Hoch" and "Runter" move on a tab.
enum class MoveTarget { kNone, kMenuRows, kRecords };

// How the picture panel looks on a tab.
enum class PicturePanel {
  kHidden,
  kShown,     // view and every picture command
  kViewOnly,  // the view is shown, the single-picture commands are disabled
};

// The binding of the command bar and the picture panel for one tab, from its page number.
struct PageBinding {
  int page_number = 0;
  QString short_code;  // the page's code in table and handler names ("Neu", "Top3")
  RecordCommands record_commands = RecordCommands::kDisabled;
  MoveTarget move = MoveTarget::kNone;
  PicturePanel picture_panel = PicturePanel::kHidden;
  // The table objects of the data module the commands act on. `main_table` receives the
  // record commands; `second_table` is the other record list of a two-list tab (info boxes,
  // service), bound when that list gets the focus.
  QString main_table;
  QString second_table;
  // The table object whose picture slot the panel shows (may differ from main_table:
  // the directions page and the layout tabs have no record commands but a picture).
  QString picture_table;
  // Table files whose rows follow a moved record by `MID` (picture table, file table).
  QStringList detail_tables;
  bool pictures = false;   // "+Bilder"
  bool files = false;      // "+Dateien"
  bool expose = false;     // "Expose"
  int picture_group = -1;  // PictureGroup of the picture manager, -1 none
  int file_group = -1;     // file group of the document manager, -1 none
  int max_picture_width = 0;
  int max_picture_height = 0;  // 0: no bound
  // The quick list: the fields it lists with their column titles; when `quick_fields` is
  // empty the list stays empty, disabled and grey with `quick_caption` as its one title.
  QStringList quick_fields;
  QStringList quick_titles;
  QString quick_caption;
  // The same for the second list of a two-list tab.
  QStringList second_quick_fields;
  QStringList second_quick_titles;
};

// The binding of a tab; an unknown page number gives a tab with everything disabled.
PageBinding BindingFor(int page_number);

// Every page number of the editor's tabs.
QList<int> EditorPageNumbers();

// The vehicle tabs: 16..20 and 35.
bool IsVehiclePage(int page_number);
// The free pages 1..14 (page numbers 6..15, 38..41), 0 for any other page.
int FreePageIndex(int page_number);

// Column title of a quick-list field: the field name, except "Untertitel" for `Titel2` and
// "Überschrift" for `Header1`.
QString QuickListTitle(const QString& field);

}  // namespace karvista::editor
