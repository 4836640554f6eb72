#pragma once

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <memory>

#include "editor/link_assistant.h"
#include "editor/menu_editor.h"
#include "editor/page_binding.h"
#include "gui/app/main_window.h"
#include "gui/editor/source_provider.h"
#include "store/site_data_module.h"

class QAction;
class QDockWidget;

namespace karvista::gui {

class DataSource;
class DBRichEdit;
class EditorPageWidget;
class FormBuilder;
class MenuPage;
class PasswordWindow;
class PictureCommands;
class PicturePanel;
class RecordGrid;

// The page editor in the main window: fills the frame's tab pages with their controls, puts
// the picture panel to the right of the tabs, re-binds the command bar and the panel on every
// change of tab, keeps the formatting commands on the rich-text editor that has the focus,
// and runs the menu editor of "Seiten". It only wires widgets to the data module and to the
// editor's rules.
class PageEditor : public QObject, public SourceProvider, public editor::MenuTabView {
  Q_OBJECT
 public:
  PageEditor(MainWindow& window, store::SiteDataModule& data, base::Interaction& interaction,
             QObject* parent = nullptr);
  ~PageEditor() override;

  // SourceProvider
  DataSource* Source(const QString& table_object) override;
  store::SiteDataModule& data() override { return data_; }
  base::Interaction& interaction() override { return interaction_; }

  // editor::MenuTabView
  void SetTabVisibleByName(const QString& object_name, int page_number, bool visible) override;
  void SetTabCaptionByName(const QString& object_name, int page_number,
                           const QString& caption) override;

  // The menu editor: loaded from menu.adt (tab visibility and captions), written back on
  // "Speichern", before generation runs and on closing.
  void LoadMenuEditor();
  void WriteMenuEditor();
  // After a branch switch or a restore: the menu editor and every control read again.
  void ReloadEditor();
  // Applies the stored layout kind to the editor (menu filter, captions, settings shown).
  void ApplyLayout();
  // Writes every held-back text into its record.
  void FlushAll();

  EditorPageWidget* page(int page_number) const { return pages_.value(page_number).data(); }
  MenuPage* menu_page() const;
  PicturePanel* picture_panel() const { return panel_; }
  PictureCommands* picture_commands() const { return pictures_.get(); }
  editor::MenuEditor& menu_editor() { return menu_; }
  const editor::PageBinding& binding() const { return binding_; }
  // The table the record commands act on.
  DataSource* target() const { return target_; }
  DBRichEdit* focused_editor() const { return rich_; }
  QAction* embed_action() const { return embed_; }

  // Makes the tab of a page current (and binds it).
  void ShowPage(int page_number);
  int current_page() const { return binding_.page_number; }
  // The commands, also for tests.
  void MoveUp();
  void MoveDown();
  void OpenLinkAssistant(int row);
  void OpenEmbedWizard();

  // Replaces the modal dialogs in tests: return nullopt for "Abbrechen".
  std::function<std::optional<editor::LinkAssistantValues>(const editor::LinkProviders&,
                                                           const editor::LinkAssistantValues&)>
      link_assistant_runner;
  std::function<std::optional<QString>()> embed_wizard_runner;
  // Tests drive "Passwortverwaltung" here, with the window shown, instead of exec().
  std::function<void(PasswordWindow&)> password_runner;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildPages();
  void BuildLayoutPages(const std::function<void(EditorPageWidget*)>& host);
  void BindCommands();
  void OnTabChanged();
  void Bind(int page_number);
  void Retarget(RecordGrid* grid);
  // The table the record commands act on; the picture counts follow its records.
  void SetTarget(DataSource* target);
  void UpdateRecordCommands();
  void UpdateMoveCommands();
  void OnScroll(const QString& object, const store::ScrollState& state);
  void OnFocusChanged(QWidget* now);
  void UpdateFormatting();
  void RunOnTarget(const std::function<void(DataSource&)>& command);
  // Ctrl+Tab and the arrows of the tab bar: the next page shown, skipping hidden ones.
  void StepTab(int step);
  void RestoreGeometry();
  void SaveGeometry();
  QString TargetObject() const;

  MainWindow& window_;
  QPointer<MainWindow> window_alive_;
  store::SiteDataModule& data_;
  base::Interaction& interaction_;
  std::unique_ptr<FormBuilder> builder_;
  QHash<QString, DataSource*> sources_;  // lower-cased object name
  // The frame owns the pages once they are hosted; they may go with it.
  QMap<int, QPointer<EditorPageWidget>> pages_;
  editor::MenuEditor menu_;
  editor::PageBinding binding_;
  QPointer<DataSource> target_;
  QPointer<RecordGrid> target_grid_;
  PicturePanel* panel_ = nullptr;
  std::unique_ptr<PictureCommands> pictures_;
  QPointer<QDockWidget> dock_;
  QPointer<DBRichEdit> rich_;
  QAction* embed_ = nullptr;
  bool filling_ = false;
  bool locked_ = false;
};

}  // namespace karvista::gui
