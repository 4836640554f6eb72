#pragma once

#include <QString>

namespace karvista::gui {

// Prepares the embedded browser engine before the first window uses it (call it before the
// QApplication). Chromium refuses to start its sandbox for root and then ends the whole
// program; for root the sandbox is switched off, with a warning in the log, as the test
// runs do. A normal user keeps the sandbox. Returns true when it switched the sandbox off.
bool PrepareBrowserEngine(bool running_as_root);
bool PrepareBrowserEngine();

// Why the engine cannot start in this process (German, for a message), empty when it can:
// as root without the sandbox switched off it would end the program.
QString BrowserEngineRefusal(bool running_as_root);
QString BrowserEngineRefusal();

}  // namespace karvista::gui
