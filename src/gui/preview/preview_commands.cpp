#include "gui/preview/preview_commands.h"

#include <QAction>
#include <QCoreApplication>
#include <QTabWidget>

#include "base/ini_file.h"
#include "gui/app/main_window.h"
#include "gui/preview/browser_engine.h"
#include "gui/preview/browser_window.h"
#include "gui/preview/mobile_preview_window.h"
#include "gui/toolkit/wait_window.h"

namespace karvista::gui {

PreviewCommands::PreviewCommands(MainWindow& window, publish::PreviewHost& host,
                                 base::IniFile& settings, base::Interaction& interaction)
    : QObject(&window),
      window_(&window),
      settings_(settings),
      interaction_(interaction),
      runner_(host, interaction) {
  runner_.SetRunningObserver([this](bool running) { OnRunning(running); });
  opener_ = new PageOpener(interaction, &window);
  // The opener says itself when the page has to be shown in the program's own window.
  runner_.SetDesktopOpener([this](const QString& path) {
    opener_->Open(path, QStringLiteral("Vorschau"), QStringLiteral("Die Vorschau"));
    return true;
  });
  // The menu entries are the same actions as the buttons, so both run the current tab's page.
  // The frame shows them disabled until a preview can run; from here on it can.
  if (QAction* a = window.command(Command::kPreview)) {
    connect(a, &QAction::triggered, this, &PreviewCommands::PreviewDesktop);
    a->setEnabled(true);
  }
  if (QAction* a = window.command(Command::kMobilePreview)) {
    connect(a, &QAction::triggered, this, &PreviewCommands::PreviewMobile);
    a->setEnabled(true);
  }
}

PreviewCommands::~PreviewCommands() = default;

PreviewCommands* PreviewCommands::Install(MainWindow& window, base::IniFile& settings,
                                          base::Interaction& interaction,
                                          generator::GenerationHost* generation) {
  auto own_generation = generation ? nullptr : std::make_unique<generator::GenerationHost>();
  auto host = std::make_unique<publish::BranchPreviewHost>(
      settings, generation ? *generation : *own_generation);
  host->SetProgressOpener([]() -> std::unique_ptr<base::Progress> {
    auto wait = std::make_unique<WaitWindow>();
    wait->show();
    QCoreApplication::processEvents();
    return wait;
  });
  auto* commands = new PreviewCommands(window, *host, settings, interaction);
  commands->own_generation_ = std::move(own_generation);
  commands->own_host_ = std::move(host);
  return commands;
}

int PreviewCommands::CurrentPageNumber() const {
  if (!window_ || !window_->editor_tabs()) return 0;
  const QWidget* page = window_->editor_tabs()->currentWidget();
  return page ? page->property("pageNumber").toInt() : 0;
}

void PreviewCommands::PreviewDesktop() { runner_.PreviewDesktop(CurrentPageNumber()); }

void PreviewCommands::PreviewMobile() {
  // An engine that would end the program is not started; the dealer hears why.
  if (const QString refusal = BrowserEngineRefusal(); !refusal.isEmpty()) {
    interaction_.ShowError(publish::kPreviewWarningCaption, refusal);
    return;
  }
  const std::optional<publish::PreviewTarget> target = runner_.Generate(CurrentPageNumber());
  if (!target) return;
  MobilePreviewWindow preview(settings_, interaction_, target->site_directory, target->mobile_file,
                              std::nullopt, window_);
  if (mobile_shower_)
    mobile_shower_(preview);
  else
    preview.exec();
}

void PreviewCommands::OnRunning(bool running) {
  if (!window_) return;
  if (running) {
    disabled_.clear();
    for (Command id : {Command::kPreview, Command::kMobilePreview}) {
      QAction* a = window_->command(id);
      if (!a) continue;
      disabled_.append({a, a->isEnabled()});
      a->setEnabled(false);
    }
    return;
  }
  for (const auto& [action, was_enabled] : disabled_)
    if (action) action->setEnabled(was_enabled);
  disabled_.clear();
}

}  // namespace karvista::gui
