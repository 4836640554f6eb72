#pragma once

// Pieces the list windows ("+Bilder", "+Datei", "Passwortverwaltung") share: their command
// buttons, "Fertig", and the files dropped onto them.
#include <QList>
#include <QMap>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

class QDialog;
class QMimeData;

namespace karvista::gui {

template <typename Command>
struct CommandButton {
  Command command;
  const char* text;  // UTF-8
  const char* hint;  // the tool tip
};

// One button per entry, in their order, with its tool tip; a click runs run(command). Each is
// recorded in buttons under its command. The caller places them.
template <typename Command>
QList<QPushButton*> MakeCommandButtons(QWidget* parent,
                                       std::initializer_list<CommandButton<Command>> entries,
                                       QMap<Command, QPushButton*>& buttons,
                                       std::function<void(Command)> run) {
  QList<QPushButton*> made;
  for (const CommandButton<Command>& c : entries) {
    auto* b = new QPushButton(QString::fromUtf8(c.text), parent);
    b->setToolTip(QString::fromUtf8(c.hint));
    const Command command = c.command;
    QObject::connect(b, &QPushButton::clicked, parent, [run, command] { run(command); });
    buttons.insert(command, b);
    made << b;
  }
  return made;
}

// "Fertig" (object name "Fertig"), accepting the dialog.
QPushButton* MakeDoneButton(QDialog* dialog);

// The local files among dropped data, in their order.
QStringList DroppedLocalFiles(const QMimeData* data);

}  // namespace karvista::gui
