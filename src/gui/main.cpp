#include <QApplication>

#include "gui/app/composition_root.h"
#include "gui/app/shell_runner.h"

int main(int argc, char** argv) {
  karvista::gui::ShellOptions options = karvista::gui::ComposeProgram();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Karvista"));
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  return karvista::gui::RunKarvista(arguments, std::move(options));
}
