#pragma once

#include <QList>
#include <QString>
#include <functional>

class QAction;
class QToolBar;
class QWidget;

namespace karvista::gui {

class DataSource;

// The eight record commands of a list window (first, previous, next, last, insert, delete,
// post, cancel) as a tool bar over `source`; `after` runs after each command. The actions are
// appended to `actions` in that order.
QToolBar* MakeRecordNavigator(QWidget* parent, DataSource* source, const QString& object_name,
                              std::function<void()> after, QList<QAction*>* actions);

}  // namespace karvista::gui
