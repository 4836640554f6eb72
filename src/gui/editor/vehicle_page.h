#pragma once

#include <QMap>
#include <QPointer>
#include <functional>

#include "gui/editor/page_widgets.h"

class QPushButton;

namespace karvista::gui {
class EquipmentAssistantDialog;
}

namespace karvista::gui {

// A vehicle tab (Neuwagen, Gebrauchtwagen, ...): the fields of its group, and the lock of
// records that came from the dealer's stock system.
class VehiclePage : public EditorPageWidget {
  Q_OBJECT
 public:
  VehiclePage(int page_number, FormBuilder& builder, const QString& program_directory,
              QWidget* parent = nullptr);
  // The table object ("TableNeu").
  const QString& table() const { return table_; }
  bool locked() const { return locked_; }
  QWidget* control(const QString& field) const { return controls_.value(field.toLower()); }
  QPushButton* assistant_button() const { return assistant_; }
  void Refresh() override;
  // "Assistent": the equipment assistant on the description; its "OK" changes the text in the
  // description control, and the record enters edit state as with typing.
  void OpenEquipmentAssistant();
  // Tests get the assistant shown instead of exec() (accept() or reject() it there).
  std::function<void(EquipmentAssistantDialog&)> assistant_runner;

 Q_SIGNALS:
  // The dealer-system lock changed; the picture commands follow it.
  void lockChanged(bool locked);

 private:
  QString table_;
  QString program_directory_;
  QPointer<DataSource> source_;
  QMap<QString, QWidget*> controls_;  // lower-cased field -> control
  QPushButton* assistant_ = nullptr;
  bool locked_ = false;
};

}  // namespace karvista::gui
