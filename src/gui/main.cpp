#include <QApplication>

#include "base/paths.h"
#include "gui/app/shell_runner.h"

int main(int argc, char** argv) {
  karvista::gui::ShellOptions options;
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Karvista"));
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  // The data module joins here once the table store provides it:
  // options.data_module_factory = [](karvista::gui::MainWindow& w) { ... };
  return karvista::gui::RunKarvista(arguments, std::move(options));
}
