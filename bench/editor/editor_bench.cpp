// The editor over a data directory's current branch, on Qt's offscreen platform unless
// QT_QPA_PLATFORM says otherwise: the milliseconds from the start page to the shown used-car
// tab, of moving to the next record (each step until the list's painting is done), the
// memory of the process with the branch open and the closing of the program. Time whole runs from
// outside as well
// (/usr/bin/time -v) and quote medians of several.
//
//   editor_bench DATA_DIR [STEPS=20]   (EDITOR_BENCH_SHOT=FILE.png: the window after the steps)

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/shell_lifecycle.h"
#include "app/startup.h"
#include "base/interaction.h"
#include "base/paths.h"
#include "gui/app/main_window.h"
#include "gui/editor/page_editor.h"
#include "gui/editor/page_widgets.h"
#include "gui/editor/vehicle_page.h"
#include "store/site_catalogue.h"
#include "store/site_data_module.h"

namespace {

// The process's resident and peak resident memory in MB, from the kernel's own account.
void PrintMemory(const char* when) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return;
  long rss = 0, hwm = 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) rss = line.mid(6).trimmed().split(' ').front().toLong();
    if (line.startsWith("VmHWM:")) hwm = line.mid(6).trimmed().split(' ').front().toLong();
  }
  std::printf("Speicher %s: %ld MB belegt, höchstens %ld MB\n", when, rss / 1024, hwm / 1024);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "Aufruf: editor_bench DATENVERZEICHNIS [SCHRITTE]\n");
    return 2;
  }
  using namespace karvista;
  const int steps = argc > 2 ? std::max(1, atoi(argv[2])) : 20;
  base::SetProgramDirectory(QString::fromLocal8Bit(argv[1]));
  base::ScriptedInteraction interaction;
  QElapsedTimer timer;
  timer.start();
  app::ShellLifecycle lifecycle(app::ParseStartupArguments({}), interaction);
  gui::MainWindow window(lifecycle);
  store::SiteDataModule::Options options;
  options.program_directory = base::ProgramDirectory();
  options.interaction = &interaction;
  auto data = std::make_unique<store::SiteDataModule>(lifecycle.settings(), options);
  app::SiteDataModuleHooks hooks(*data);
  window.SetDataModule(&hooks);
  auto editor = std::make_unique<gui::PageEditor>(window, *data, interaction);
  window.resize(1280, 900);
  window.show();
  QApplication::processEvents();
  std::printf("Zweig offen, Fenster gezeigt: %.1f ms\n", double(timer.nsecsElapsed()) / 1e6);
  PrintMemory("mit offenem Zweig");

  timer.restart();
  editor->ShowPage(store::page::kUsedCars);
  QApplication::processEvents();
  std::printf("Reiter Gebrauchtwagen gezeigt: %.1f ms\n", double(timer.nsecsElapsed()) / 1e6);
  std::printf("Datensätze: %d\n", data->Table(QStringLiteral("TableGeb")).RecordCount());

  std::vector<double> next;
  QAction* step = window.command(gui::Command::kNext);
  for (int i = 0; i < steps; ++i) {
    timer.restart();
    step->trigger();
    QApplication::processEvents();
    next.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  std::printf("Nächster Datensatz: Median %.2f ms, höchstens %.2f ms (%d Schritte)\n", Median(next),
              *std::max_element(next.begin(), next.end()), steps);
  PrintMemory("nach den Schritten");
  // A look at the window after the steps, to check what the timed views showed.
  if (!qEnvironmentVariableIsEmpty("EDITOR_BENCH_SHOT"))
    window.grab().save(qEnvironmentVariable("EDITOR_BENCH_SHOT"));

  // Closing as the shell does it: pending edits posted, tables packed where they have
  // something to remove, tables closed, the editor and the data module gone.
  timer.restart();
  QElapsedTimer phase;
  phase.start();
  lifecycle.OnWindowClosing();
  const double posting = double(phase.nsecsElapsed()) / 1e6;
  phase.restart();
  lifecycle.OnDataModuleDestroyed();
  const double packing = double(phase.nsecsElapsed()) / 1e6;
  phase.restart();
  editor.reset();
  window.SetDataModule(nullptr);
  data.reset();
  const double teardown = double(phase.nsecsElapsed()) / 1e6;
  std::printf("Schließen: %.1f ms\n", double(timer.nsecsElapsed()) / 1e6);
  std::printf(
      "Schließen, davon Bearbeitungen sichern %.1f ms, Tabellen packen und schließen "
      "%.1f ms, Editor und Datenmodul abbauen %.1f ms\n",
      posting, packing, teardown);
  return 0;
}
