#pragma once

#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>

#include "app/shell_lifecycle.h"
#include "base/interaction.h"
#include "platform/rights.h"

namespace karvista::gui {

class MainWindow;

// Creates the data module once the main window exists (SchemaUpgrade, SetBranch, OpenAllTables);
// a karvista::Error from it is shown and ends the program.
using DataModuleFactory = std::function<std::unique_ptr<app::DataModuleHooks>(MainWindow&)>;

struct ShellOptions {
  // The program's dialogs; nullptr: Qt message boxes.
  base::Interaction* interaction = nullptr;
  platform::SystemRights rights = platform::CurrentSystemRights();
  // Shows the help assistant on a topic, modally; nullptr: the assistant window.
  std::function<void(int topic)> show_guide;
  DataModuleFactory data_module_factory;
  // ClearSiteDirectory, run when the main window is destroyed (also after a system shutdown).
  std::function<void()> site_cleaner;
  // The program's entry, for the time to the shown window that --exit-when-shown prints.
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

// The program from its entry to its end: arguments, data directory, rights check, main window,
// data module, message loop, and the ordered end (data module before main window). Returns the
// process exit code. Needs a QApplication.
int RunKarvista(const QStringList& arguments, ShellOptions options = {});

}  // namespace karvista::gui
