#include "gui/app/composition_root.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTabWidget>

#include "app/generated_files.h"
#include "base/paths.h"
#include "editor/stock_import.h"
#include "generator/server_files.h"
#include "generator/site_generator.h"
#include "gui/app/main_window.h"
#include "gui/branches/branch_registration_window.h"
#include "gui/branches/first_branch_dialog.h"
#include "gui/connection/send_commands.h"
#include "gui/editor/campaign_commands.h"
#include "gui/editor/layout_page.h"
#include "gui/editor/page_editor.h"
#include "gui/editor/page_widgets.h"
#include "gui/preview/preview_commands.h"
#include "gui/publish/publish_windows.h"
#include "gui/toolkit/data_source.h"
#include "gui/toolkit/db_rich_edit.h"
#include "gui/toolkit/wait_window.h"
#include "publish/site_publish_hooks.h"
#include "richtext/font_conversion.h"
#include "store/schema_upgrade.h"
#include "store/site_catalogue.h"

namespace karvista::gui {

void MainWindowBranchView::SetBranchCaption(const QString& identifier, const QString& name) {
  if (window_) window_->SetBranchCaption(identifier, name);
}

void MainWindowBranchView::CheckBranchMenuItem(const QString& name) {
  if (window_) window_->CheckBranchMenuItem(name);
}

void MainWindowBranchView::AddBranchMenuItem(const QString& name) {
  if (window_) window_->AddBranchMenuItem(name);
}

void MainWindowBranchView::RebuildBranchMenu(const QStringList& names) {
  if (window_) window_->RebuildBranchMenu(names);
}

void MainWindowBranchView::SetBranchMenuVisible(bool visible) {
  if (window_) window_->SetBranchMenuVisible(visible);
}

void MainWindowBranchView::WriteMenuEditor() {
  if (!editor_) return;
  // A branch switch comes from a menu, which leaves the text of a rich-text editor held back;
  // it goes into its record before the tables close.
  editor_->FlushAll();
  editor_->WriteMenuEditor();
}

void MainWindowBranchView::ReloadEditor() {
  if (editor_) editor_->ReloadEditor();
}

void MainWindowBranchView::SetDisplayEnabled(bool enabled) {
  if (window_ && window_->editor_tabs()) window_->editor_tabs()->setEnabled(enabled);
}

// A generation run from the editor first writes the menu editor and every held-back text,
// then the data module posts, sweeps and switches the display off as for any run.
class EditorGenerationHost : public publish::DataModuleGenerationHost {
 public:
  EditorGenerationHost(store::SiteDataModule& data, PageEditor& editor)
      : publish::DataModuleGenerationHost(data), editor_(editor) {}
  void FlushMenuEditor() override {
    editor_.FlushAll();
    editor_.WriteMenuEditor();
  }

 private:
  PageEditor& editor_;
};

SiteDataModuleAdapter::SiteDataModuleAdapter(MainWindow& window, base::IniFile& settings,
                                             base::Interaction& interaction)
    : window_(window), interaction_(interaction), view_(window) {
  store::SiteDataModule::Options options;
  options.interaction = &interaction;
  options.view = &view_;
  options.site_cleaner = &app::ClearGeneratedFiles;
  options.wait_window = []() -> std::unique_ptr<base::Progress> {
    auto wait = std::make_unique<WaitWindow>();
    wait->show();
    QCoreApplication::processEvents();
    return wait;
  };
  options.schema_upgrade = [&settings](base::Progress& progress) {
    store::RunSchemaUpgrade(base::ProgramDirectory(), settings, progress,
                            {&richtext::ConvertRichTextFontsInText, &generator::BcryptHash});
  };
  data_ = std::make_unique<store::SiteDataModule>(settings, std::move(options));
  editor_ = std::make_unique<PageEditor>(window, *data_, interaction);
  view_.SetEditor(editor_.get());
  generation_host_ = std::make_unique<EditorGenerationHost>(*data_, *editor_);
  preview_ = PreviewCommands::Install(window, settings, interaction, generation_host_.get());
  if (auto* layout = qobject_cast<LayoutPage*>(editor_->page(store::page::kLayout))) {
    layout->SetStartPagePreview([this]() -> std::optional<QString> {
      if (!preview_) return std::nullopt;
      const auto target = preview_->runner().Generate(store::page::kHome);
      return target ? std::optional<QString>(target->desktop_path) : std::nullopt;
    });
  }
  send_ = SendCommands::Install(window, *data_, *editor_, interaction, generation_host_.get());
  campaigns_ = CampaignCommands::Install(window, *data_, *editor_, interaction);
  // "Beim Start automatisch Aktionen laden": once the window stands on the screen.
  QObject::connect(
      &window, &MainWindow::FirstShown, campaigns_.data(),
      [this] {
        if (campaigns_) campaigns_->LoadAtStart();
      },
      Qt::QueuedConnection);
  publish_windows_ = new PublishWindows(window, *data_, settings, interaction,
                                        [this] { generation_host_->FlushMenuEditor(); });
  if (QMenu* extras = window.extras_menu()) {
    registration_action_ = extras->addAction(QStringLiteral("Filialen registrieren..."));
    registration_action_->setObjectName(QStringLiteral("MenuFilialenRegistrieren"));
    QObject::connect(registration_action_, &QAction::triggered, &window,
                     [this] { ShowBranchRegistration(); });
  }
  // Started by the dealer system after its export: the stock comes in once, when the window
  // stands on the screen.
  if (window.lifecycle().arguments().repdoc)
    QObject::connect(
        &window, &MainWindow::FirstShown, &window, [this] { ImportDealerStockAtStart(); },
        Qt::QueuedConnection);
}

void SiteDataModuleAdapter::ImportDealerStockAtStart() {
  generation_host_->FlushMenuEditor();
  auto wait = std::make_unique<WaitWindow>();
  wait->show();
  QCoreApplication::processEvents();
  WaitWindow& progress = *wait;
  const editor::StockImportResult result =
      editor::ImportDealerStock(*data_, editor::DefaultStockFile(base::ProgramDirectory()),
                                interaction_, progress, [&wait] { wait.reset(); });
  if (result.imported) editor_->ReloadEditor();
}

SiteDataModuleAdapter::~SiteDataModuleAdapter() {
  view_.SetEditor(nullptr);
  if (preview_) delete preview_.data();
  if (send_) delete send_.data();
  if (campaigns_) delete campaigns_.data();
  if (publish_windows_) delete publish_windows_.data();
  if (registration_action_) delete registration_action_.data();
}

SendCommands* SiteDataModuleAdapter::send_commands() const { return send_; }
CampaignCommands* SiteDataModuleAdapter::campaign_commands() const { return campaigns_; }

void SiteDataModuleAdapter::ShowBranchRegistration() {
  BranchRegistrationWindow window(*data_, interaction_, &window_);
  window.exec();
}

std::unique_ptr<app::DataModuleHooks> CreateSiteDataModule(MainWindow& window) {
  base::IniFile& settings = window.lifecycle().settings();
  base::Interaction& interaction = window.lifecycle().interaction();
  if (store::NeedsFirstBranch(settings)) {
    FirstBranchDialog dialog(settings, base::ProgramDirectory(), interaction, &window);
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    window.RebuildBranchMenu(store::BranchMenuNames(settings));
  }
  return std::make_unique<SiteDataModuleAdapter>(window, settings, interaction);
}

ShellOptions ComposeProgram() {
  ShellOptions options;
  options.site_cleaner = &app::ClearGeneratedFiles;
  options.data_module_factory = &CreateSiteDataModule;
  return options;
}

}  // namespace karvista::gui
