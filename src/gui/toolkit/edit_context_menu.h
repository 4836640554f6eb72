#pragma once

#include <QList>

class QAction;
class QContextMenuEvent;
class QWidget;

namespace karvista::gui {

// The context menu of a text field in German ("Rückgängig", "Ausschneiden", ...), for
// QLineEdit, QTextEdit and QPlainTextEdit; `extra` actions follow a separator.
void ShowEditContextMenu(QWidget* editor, QContextMenuEvent* event,
                         const QList<QAction*>& extra = {});

}  // namespace karvista::gui
