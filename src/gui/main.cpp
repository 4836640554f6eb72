#include <QApplication>

#include "base/paths.h"
#include "generator/site_generator.h"
#include "gui/app/shell_runner.h"
#include "gui/branches/site_data_module_adapter.h"

int main(int argc, char** argv) {
  karvista::gui::ShellOptions options;
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Karvista"));
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  options.site_cleaner = [] {
    karvista::generator::ClearSiteDirectory(karvista::base::SiteDirectory());
  };
  options.data_module_factory = [](karvista::gui::MainWindow& window) {
    return karvista::gui::CreateSiteDataModule(window);
  };
  return karvista::gui::RunKarvista(arguments, std::move(options));
}
