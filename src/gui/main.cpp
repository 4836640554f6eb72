#include <malloc.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "gui/app/composition_root.h"
#include "gui/app/shell_runner.h"
#include "gui/preview/browser_engine.h"

int main(int argc, char** argv) {
  // glibc keeps a memory pool per thread; with the browser engine's and the picture pool's
  // threads that held back over 300 MB after walking a large stock. Four pools are plenty.
  mallopt(M_ARENA_MAX, 4);
  // Before the application: the browser engine reads its environment when it starts.
  karvista::gui::PrepareBrowserEngine();
  karvista::gui::ShellOptions options = karvista::gui::ComposeProgram();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Karvista"));
  // Qt's own dialogs (file dialogs, standard buttons, context menus) speak German too.
  QTranslator qt_german;
  if (qt_german.load(QStringLiteral("qtbase_de"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qt_german);
  // Lets the desktop match the window to its menu entry (the icon in the task bar on Wayland).
  QGuiApplication::setDesktopFileName(QStringLiteral("de.karvista.Karvista"));
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  return karvista::gui::RunKarvista(arguments, std::move(options));
}
