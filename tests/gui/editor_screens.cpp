// Shows the main window with the page editor on the sample dealership, on the tab given
// as the first argument (a page number), for screenshots under Xvfb:
//   editor_screens <page> <data dir> [seconds]
// The data directory is created with the sample dealership when it has none.
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>

#include "app/shell_lifecycle.h"
#include "app/startup.h"
#include "base/ini_file.h"
#include "base/paths.h"
#include "gui/app/main_window.h"
#include "gui/editor/menu_page.h"
#include "gui/editor/page_editor.h"
#include "gui/toolkit/qt_interaction.h"
#include "sample/demo_site.h"
#include "store/site_data_module.h"

int main(int argc, char** argv) {
  using namespace karvista;
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "editor_screens <page> <data dir> [seconds]\n");
    return 2;
  }
  const int page = QString::fromLocal8Bit(argv[1]).toInt();
  QString dir = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + QLatin1Char('/');
  const int seconds = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 8;
  QDir().mkpath(dir);
  base::SetProgramDirectory(dir);
  gui::QtInteraction interaction;
  if (!QFileInfo::exists(dir + QStringLiteral("Qel.dat")))
    sample::CreateDemoDealership(dir, interaction);
  {
    // The release news would cover the editor.
    base::IniFile settings(dir + QStringLiteral("Qel.dat"));
    settings.WriteInteger(QStringLiteral("Allgemein"), QStringLiteral("VersionTip"),
                          base::kReleaseNumber);
  }
  app::ShellLifecycle lifecycle(app::ParseStartupArguments({}), interaction);
  gui::MainWindow window(lifecycle);
  store::SiteDataModule::Options o;
  o.program_directory = dir;
  o.interaction = &interaction;
  store::SiteDataModule data(lifecycle.settings(), o);
  app::SiteDataModuleHooks hooks(data);
  window.SetDataModule(&hooks);
  gui::PageEditor editor(window, data, interaction);
  window.resize(1360, 900);
  window.move(0, 0);
  window.show();
  editor.ShowPage(page);
  if (page == -3 && editor.menu_page()) editor.menu_page()->SelectRow(3);
  QTimer::singleShot(seconds * 1000, &app, [&] {
    window.hide();
    QCoreApplication::quit();
  });
  const int code = QApplication::exec();
  window.SetDataModule(nullptr);
  return code;
}
