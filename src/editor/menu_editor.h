#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "editor/link_assistant.h"

namespace karvista::base {
class Interaction;
}
namespace karvista::store {
class RecordSet;
}

namespace karvista::editor {

// One row of the menu editor: one record of menu.adt.
struct MenuRow {
  QString org;             // 0 "Seite"
  bool aktiv = false;      // 1 tick
  QString neu;             // 2 "Name"
  bool angebote = false;   // 3 "Top"
  bool autos = false;      // 4 "Auto"
  QString lurl;            // 5 "Assistent"
  bool lframe = false;     // 6 "Frame"
  QString ltyp;            // 7 (an integer kept as text)
  QString lkdnr;           // 8
  int typ = 0;             // 9
  bool temphaupt = false;  // 10
  int nr = 0;              // 11
};

// The grid's columns.
enum MenuColumn {
  kColSeite = 0,
  kColTick,
  kColName,
  kColTop,
  kColAuto,
  kColAssistent,
  kColFrame,
  kColLtyp,
  kColLkdnr,
  kColTyp,
  kColTempHaupt,
  kColNr,
  kMenuColumnCount
};

QString MenuColumnTitle(int column);
// 140, 30, 120, 45 for the shown fixed columns, 0 for the hidden ones, -1: stretch ("Name").
int MenuColumnWidth(int column, bool classic_layout);
bool MenuColumnHidden(int column, bool classic_layout);

// The seven Modern layouts, whose menus have main and sub items.
bool IsModernLayout(const QString& layout);
bool IsClassicLayout(const QString& layout);

// The tab a menu row shows or hides: blanks and hyphens removed, "ä" written "ae", "Tab"
// appended ("Unser Haus" -> "UnserHausTab").
QString TabObjectNameForOrg(const QString& org);

// What the menu editor changes in the main window: visibility and caption of the tab whose
// object name matches (without regard to case).
class MenuTabView {
 public:
  virtual ~MenuTabView() = default;
  virtual void SetTabVisibleByName(const QString& object_name, int page_number, bool visible) = 0;
  virtual void SetTabCaptionByName(const QString& object_name, int page_number,
                                   const QString& caption) = 0;
};

// How a cell is drawn.
struct MenuCellStyle {
  std::optional<QColor> background;
  std::optional<QColor> foreground;
  bool bold = false;
};

// The "Seiten" tab's menu editor without widgets: the rows, every editing rule with its
// messages, moving rows, main and sub items, the link assistant's hand-in and write-back,
// and writing the rows back into menu.adt.
class MenuEditor {
 public:
  MenuEditor(base::Interaction& interaction, MenuTabView* view = nullptr);

  void SetLayout(const QString& layout) { layout_ = layout; }
  const QString& layout() const { return layout_; }
  bool modern() const { return IsModernLayout(layout_); }
  bool classic() const { return IsClassicLayout(layout_); }

  // Reads every record in table order and shows or hides and captions the matching tabs.
  // A failure is reported with the engine's message and switches saving off for the rest of
  // the program run.
  void Load(store::RecordSet& menu);
  // Writes the rows onto the records by position; skipped after a failed load.
  void Save(store::RecordSet& menu);
  bool load_failed() const { return load_failed_; }

  const QList<MenuRow>& rows() const { return rows_; }
  int row_count() const { return static_cast<int>(rows_.size()); }
  const MenuRow& row(int i) const { return rows_.at(i); }
  void SetRows(QList<MenuRow> rows) { rows_ = std::move(rows); }

  // Cells.
  bool HasCheckBox(int row, int column) const;
  bool HasAssistantButton(int row) const { return rows_.at(row).typ == 3; }
  bool CanEdit(int row, int column) const;
  QString CellHint(int row, int column) const;
  MenuCellStyle CellStyle(int row, int column) const;
  // The selection colour of a row: red when ticked, grey when not.
  QColor SelectionColour(int row) const;

  // The tick; false when it was refused (the message has been shown, the tick stays set).
  bool SetActive(int row, bool active);
  void Rename(int row, const QString& name);
  // The other check boxes (columns 3, 4, 6, 10); false when the cell has none.
  bool SetCheck(int row, int column, bool on);

  bool CanMoveUp(int row) const { return row > 0 && row < row_count(); }
  bool CanMoveDown(int row) const { return row >= 0 && row + 1 < row_count(); }
  // Returns the row's new index.
  int MoveUp(int row);
  int MoveDown(int row);

  // "Zum Hauptmenupunkt machen" / "Zum Untermenupunkt machen" (Modern layouts only).
  bool CanMakeMain(int row) const;
  bool CanMakeSub(int row) const;
  void MakeMain(int row);
  void MakeSub(int row);

  // The car-exchange assistant of a link row: what it is handed, and the row rewritten from
  // what it returned (nullopt: "Abbrechen").
  LinkAssistantValues HandIn(int row, const LinkProviders& providers) const;
  void WriteBack(int row, const LinkProviders& providers,
                 const std::optional<LinkAssistantValues>& result);

 private:
  void ApplyTab(const MenuRow& row, bool caption_too);

  base::Interaction& interaction_;
  MenuTabView* view_;
  QString layout_;
  QList<MenuRow> rows_;
  bool load_failed_ = false;
};

}  // namespace karvista::editor
