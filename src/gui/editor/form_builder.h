#pragma once

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QString>
#include <QStringList>

#include "gui/editor/source_provider.h"
#include "gui/toolkit/db_controls.h"
#include "gui/toolkit/db_rich_edit.h"

namespace karvista::gui {

// Builds the data-aware controls of a tab. Each control is named after its field, so that
// the window, its tests and the dealer-system lock find it again.
class FormBuilder {
 public:
  explicit FormBuilder(SourceProvider& sources) : sources_(sources) {}

  DBLineEdit* Line(const QString& table, const QString& field, QWidget* parent = nullptr);
  DBCheckBox* Check(const QString& table, const QString& field, const QString& text,
                    QWidget* parent = nullptr);
  DBComboBox* Combo(const QString& table, const QString& field, const QStringList& items,
                    QWidget* parent = nullptr);
  DBNumberEdit* Number(const QString& table, const QString& field, QWidget* parent = nullptr);
  DBMemo* Memo(const QString& table, const QString& field, QWidget* parent = nullptr);
  DBRichEdit* Rich(const QString& table, const QString& field, QWidget* parent = nullptr);

  // A titled group with a two-column grid (label, control) and helpers to fill it.
  static QGroupBox* Group(const QString& title, QGridLayout** grid, QWidget* parent = nullptr);
  // Adds "label: control" at row, column pair `col` (0, 1, ...); returns the label.
  static QLabel* AddRow(QGridLayout* grid, int row, int col, const QString& label, QWidget* control,
                        int span = 1);

  SourceProvider& sources() { return sources_; }

 private:
  SourceProvider& sources_;
};

}  // namespace karvista::gui
