#pragma once

#include <QList>
#include <QString>

namespace karvista::gui {

// One tab of the main window's editor: its fixed page number (negative for the settings
// tabs) and the caption it starts with; the menu editor later replaces the captions of the
// page tabs by the dealer's menu names.
struct EditorPage {
  int page_number;
  QString caption;
  QString object_name;  // EditorTabObjectName(caption); "Layout2Tab" for the second layout tab
};

// Every tab, in the order the editor shows them.
const QList<EditorPage>& EditorPages();

// The tab name the menu editor finds a page by: blanks and hyphens removed, "ä" written
// "ae", "Tab" appended ("Unser Haus" -> "UnserHausTab").
QString EditorTabObjectName(const QString& name);

}  // namespace karvista::gui
