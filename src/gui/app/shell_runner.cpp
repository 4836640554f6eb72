#include "gui/app/shell_runner.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "app/shell_lifecycle.h"
#include "app/startup.h"
#include "base/error.h"
#include "gui/app/help_assistant_window.h"
#include "gui/app/main_window.h"
#include "gui/toolkit/qt_interaction.h"
#include "gui/toolkit/wait_window.h"

namespace karvista::gui {

int RunKarvista(const QStringList& arguments, ShellOptions options) {
  QtInteraction qt_interaction;
  base::Interaction& interaction = options.interaction ? *options.interaction : qt_interaction;
  const QString caption = QStringLiteral("Karvista");

  app::StartupArguments args;
  try {
    args = app::ParseStartupArguments(arguments);
    app::PrepareDataDirectory(args.data_dir);
  } catch (const Error& error) {
    interaction.ShowError(caption, error.message());
    return 1;
  }

  auto show_guide = options.show_guide ? options.show_guide
                                       : [](int topic) { HelpAssistantWindow::ShowModal(topic); };
  if (!app::CheckRightsAtStart(args, options.rights, interaction, [&] { show_guide(0); })) {
    return 0;
  }

  QApplication::setApplicationName(caption);
  app::ShellLifecycle lifecycle(args, interaction);
  lifecycle.SetSiteCleaner(options.site_cleaner);
  lifecycle.SetWaitWindowOpener([]() -> std::unique_ptr<base::Progress> {
    auto window = std::make_unique<WaitWindow>();
    window->show();
    QCoreApplication::processEvents();
    return window;
  });

  auto window = std::make_unique<MainWindow>(lifecycle);
  qt_interaction.SetParent(window.get());

  std::unique_ptr<app::DataModuleHooks> data_module;
  if (options.data_module_factory) {
    try {
      data_module = options.data_module_factory(*window);
    } catch (const Error& error) {
      // The data cannot be opened: say so and end without touching them further.
      interaction.ShowError(caption, error.message());
      window.reset();
      return 1;
    }
    if (!data_module) {
      // The first-branch dialog was cancelled: the program cannot work without a branch.
      window.reset();
      return 0;
    }
    window->SetDataModule(data_module.get());
  }

  if (args.exit_when_shown) {
    const auto started = options.started;
    QObject::connect(window.get(), &MainWindow::FirstShown, window.get(), [started, &window] {
      // After the first paint has been queued: the window is on the screen.
      QTimer::singleShot(0, window.get(), [started, &window] {
        const auto shown = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started);
        std::printf("Hauptfenster gezeigt nach %lld ms\n", static_cast<long long>(shown.count()));
        std::fflush(stdout);
        window->close();
        QCoreApplication::quit();  // even when another window is still open
      });
    });
  }

  window->show();
  const int code = QApplication::exec();

  // The data module goes before the main window.
  lifecycle.OnDataModuleDestroyed();
  data_module.reset();
  qt_interaction.SetParent(nullptr);
  window.reset();
  return code;
}

}  // namespace karvista::gui
