#include "gui/toolkit/record_navigator.h"

#include <QAction>
#include <QToolBar>

#include "gui/toolkit/data_source.h"

namespace karvista::gui {

QToolBar* MakeRecordNavigator(QWidget* parent, DataSource* source, const QString& object_name,
                              std::function<void()> after, QList<QAction*>* actions) {
  auto* bar = new QToolBar(parent);
  bar->setObjectName(object_name);
  const struct {
    const char* glyph;
    const char* hint;
    void (*command)(DataSource&);
  } nav[] = {{"|◀", "Erster Datensatz", [](DataSource& s) { s.First(); }},
             {"◀", "Vorheriger Datensatz", [](DataSource& s) { s.Prior(); }},
             {"▶", "Nächster Datensatz", [](DataSource& s) { s.Next(); }},
             {"▶|", "Letzter Datensatz", [](DataSource& s) { s.Last(); }},
             {"+", "Datensatz einfügen", [](DataSource& s) { s.Insert(); }},
             {"−", "Datensatz löschen", [](DataSource& s) { s.Delete(); }},
             {"✓", "Übernehmen", [](DataSource& s) { s.Post(); }},
             {"✗", "Bearbeiten abbrechen", [](DataSource& s) { s.Cancel(); }}};
  for (const auto& n : nav) {
    QAction* a = bar->addAction(QString::fromUtf8(n.glyph));
    a->setToolTip(QString::fromUtf8(n.hint));
    QObject::connect(a, &QAction::triggered, bar, [source, command = n.command, after] {
      command(*source);
      if (after) after();
    });
    if (actions) *actions << a;
  }
  return bar;
}

}  // namespace karvista::gui
