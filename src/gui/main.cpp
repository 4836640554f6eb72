#include <QApplication>

#include "base/paths.h"
#include "generator/site_generator.h"
#include "gui/app/shell_runner.h"
#include "gui/branches/site_data_module_adapter.h"
#include "gui/preview/browser_engine.h"

int main(int argc, char** argv) {
  karvista::gui::ShellOptions options;
  // Before the application: the browser engine reads its environment when it starts.
  karvista::gui::PrepareBrowserEngine();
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
