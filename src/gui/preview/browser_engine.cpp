#include "gui/preview/browser_engine.h"

#include <unistd.h>

#include <QByteArray>
#include <QtGlobal>

namespace karvista::gui {
namespace {

bool SandboxOff() {
  return qEnvironmentVariableIntValue("QTWEBENGINE_DISABLE_SANDBOX") == 1 ||
         qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS")
             .contains(QStringLiteral("--no-sandbox"));
}

}  // namespace

bool PrepareBrowserEngine(bool running_as_root) {
  if (!running_as_root || SandboxOff()) return false;
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  qWarning(
      "Karvista läuft mit Administratorrechten (root): die Sandbox des eingebetteten "
      "Browsers ist abgeschaltet, weil Chromium sie für root nicht startet.");
  return true;
}

bool PrepareBrowserEngine() { return PrepareBrowserEngine(geteuid() == 0); }

QString BrowserEngineRefusal(bool running_as_root) {
  if (!running_as_root || SandboxOff()) return QString();
  return QStringLiteral(
      "Der eingebettete Browser kann nicht gestartet werden: das Programm läuft mit "
      "Administratorrechten (root), und dafür verweigert der Browser seinen Start. Bitte "
      "starten Sie Karvista als normaler Benutzer.");
}

QString BrowserEngineRefusal() { return BrowserEngineRefusal(geteuid() == 0); }

}  // namespace karvista::gui
