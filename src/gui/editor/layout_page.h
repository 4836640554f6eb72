#pragma once

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "editor/layouts.h"
#include "gui/editor/page_widgets.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QLabel;
class QTabWidget;
class QTimer;
class QWebEngineView;

namespace karvista::pictures {
class PictureOperations;
}

namespace karvista::gui {

class DataSource;

// The schematic page: the panels of the layout record painted in its colours.
class SchematicView : public QWidget {
  Q_OBJECT
 public:
  explicit SchematicView(DataSource* lay, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {editor::kSchematicWidth, editor::kSchematicHeight}; }
  void SetSuppressed(bool suppressed);
  int paint_count() const { return paint_count_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  DataSource* lay_;
  bool suppressed_ = false;
  int paint_count_ = 0;
};

// What both layout tabs share: colour buttons, the preset row and the hooks of tests.
class LayoutPageBase : public EditorPageWidget {
  Q_OBJECT
 public:
  LayoutPageBase(int page_number, FormBuilder& builder, editor::PresetFamily family,
                 QWidget* parent = nullptr);

  // The colour dialog; tests replace it (nullopt: "Abbrechen").
  std::function<std::optional<QColor>(const QColor& current, const QString& title)> colour_chooser;
  QPushButton* colour_button(const QString& field) const { return colours_.value(field); }
  QComboBox* preset_list() const { return presets_; }
  void Refresh() override;
  void SetFilling(bool filling) { filling_ = filling; }

 Q_SIGNALS:
  void layoutChanged();

 protected:
  QPushButton* ColourButton(const QString& field, const QString& caption, const QString& hint);
  QWidget* PresetRow();
  void ChooseColour(const QString& field);
  void FillPresets();
  void OnPresetChosen(int index);
  virtual void AfterPreset() {}

  FormBuilder& builder_;
  editor::PresetFamily family_;
  DataSource* lay_ = nullptr;
  DataSource* presets_source_ = nullptr;
  QHash<QString, QPushButton*> colours_;
  QComboBox* presets_ = nullptr;
  bool filling_ = false;
};

// The main family's tab: the kind by list or tile, every field group of lay.adt, the
// presets and the schematic page.
class LayoutPage : public LayoutPageBase {
  Q_OBJECT
 public:
  LayoutPage(FormBuilder& builder, QWidget* parent = nullptr);

  // Runs after a kind was stored, to filter and reload the menu editor and to relabel the
  // general settings; set by the page editor.
  std::function<void(const QString& kind)> on_kind_applied;
  // The picture operations for the four background pictures.
  std::function<pictures::PictureOperations*()> picture_operations;

  // Stores a kind and applies everything that follows from it.
  void ApplyKind(const QString& kind);
  // Applies the stored kind again (first show, branch switch, after a preset).
  void ApplyCurrentKind();
  // Shows, hides, enables and disables the settings for the stored kind.
  void UpdateControls();
  QComboBox* kind_list() const { return kinds_; }
  QPushButton* tile(int index) const { return tiles_.value(index); }
  SchematicView* schematic() const { return schematic_; }
  QTabWidget* sub_tabs() const { return tabs_; }
  // The kind a tile stands for, given the current one (the menu style is kept).
  static QString TileKind(int tile, const QString& current);

  // Switches the live preview beside the schematic page on: run generates the site for the
  // start page (posting pending edits first) and answers the file to show, nullopt when the
  // run did not happen. Without it the tab shows no browser, which keeps the engine out of
  // windows that never preview.
  void SetStartPagePreview(std::function<std::optional<QString>()> run);
  // The browser, nullptr while there is none (switched off, or the engine refused to start).
  QWebEngineView* live_preview() const { return live_; }
  // The German line shown instead of the browser when the engine cannot start.
  QLabel* live_preview_notice() const { return live_notice_; }
  // Waits for the dealer to stop changing things before the next run.
  QTimer* live_preview_timer() const { return live_timer_; }

 protected:
  void AfterPreset() override { ApplyCurrentKind(); }
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* BasicTab();
  QWidget* HeaderTab();
  QWidget* MenuTab();
  QWidget* CentreTab();
  QWidget* BackgroundTab();
  void ScheduleLivePreview();
  void RunLivePreview();

  QTabWidget* tabs_ = nullptr;
  QComboBox* kinds_ = nullptr;
  QList<QPushButton*> tiles_;
  SchematicView* schematic_ = nullptr;
  QWidget* live_box_ = nullptr;
  QWebEngineView* live_ = nullptr;
  QLabel* live_notice_ = nullptr;
  QTimer* live_timer_ = nullptr;
  std::function<std::optional<QString>()> live_run_;
  bool live_stale_ = false;  // a change came while the tab was hidden
};

// The partner family's tab.
class PartnerLayoutPage : public LayoutPageBase {
  Q_OBJECT
 public:
  PartnerLayoutPage(FormBuilder& builder, QWidget* parent = nullptr);
  QCheckBox* brand(const QString& make) const { return brands_.value(make); }
  // The check when leaving the tab with a partner kind stored.
  void CheckBrandsOnLeave();
  void Refresh() override;

 private:
  void OnBrandToggled(const QString& make, bool on);
  DataSource* general_ = nullptr;
  QHash<QString, QCheckBox*> brands_;
};

}  // namespace karvista::gui
