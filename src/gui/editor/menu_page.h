#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <functional>

#include "editor/menu_editor.h"
#include "gui/editor/page_widgets.h"

class QPushButton;

namespace karvista::gui {

// The 12 columns of the menu editor over its rows.
class MenuGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit MenuGridModel(editor::MenuEditor& editor, QObject* parent = nullptr);
  void Reset();
  void RowChanged(int row);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  editor::MenuEditor& editor_;
};

// "Seiten": the menu editor and the keywords for search engines.
class MenuPage : public EditorPageWidget {
  Q_OBJECT
 public:
  MenuPage(editor::MenuEditor& editor, FormBuilder& builder, QWidget* parent = nullptr);

  QTableView* grid_view() const { return view_; }
  MenuGridModel* grid_model() const { return model_; }
  int current_row() const;
  void SelectRow(int row);
  // After loading or a change of layout: columns and styling.
  void Reload();
  // "Hoch" / "Runter" of the command bar on this tab.
  void MoveUp();
  void MoveDown();
  bool CanMoveUp() const;
  bool CanMoveDown() const;
  QPushButton* main_button() const { return main_; }
  QPushButton* sub_button() const { return sub_; }

  // Opens the car-exchange assistant for a row; set by the editor.
  void SetAssistantOpener(std::function<void(int row)> opener) { opener_ = std::move(opener); }

 Q_SIGNALS:
  void selectionMoved();

 private:
  void UpdateButtons();

  editor::MenuEditor& editor_;
  MenuGridModel* model_ = nullptr;
  QTableView* view_ = nullptr;
  QPushButton* main_ = nullptr;
  QPushButton* sub_ = nullptr;
  std::function<void(int)> opener_;
};

}  // namespace karvista::gui
