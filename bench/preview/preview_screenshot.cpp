// Shows the "Mobil-Vorschau" window on the mobile start page of a data directory's current
// branch and saves a picture of the screen once the page is in: for looking at the preview
// under Xvfb. Usage: preview_screenshot DATA_DIR OUT.png [DEVICE_ENTRY]
#include <unistd.h>

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "base/ini_file.h"
#include "base/paths.h"
#include "gui/preview/mobile_preview_window.h"
#include "gui/toolkit/qt_interaction.h"
#include "publish/preview_runner.h"

int main(int argc, char** argv) {
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
          "--disable-gpu --disable-quic --no-first-run --disable-background-networking "
          "--disable-component-update --disable-sync");
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "Aufruf: preview_screenshot DATENVERZEICHNIS BILD.png [GERÄT]\n");
    return 2;
  }
  karvista::base::SetProgramDirectory(QString::fromLocal8Bit(argv[1]));
  const QString out = QString::fromLocal8Bit(argv[2]);
  karvista::base::IniFile settings(karvista::base::ProgramDirectory() + QStringLiteral("Qel.dat"));
  if (argc > 3)
    settings.WriteString(QStringLiteral("Allgemein"), QStringLiteral("MVorschau"),
                         QString::fromLocal8Bit(argv[3]));
  karvista::gui::QtInteraction interaction;
  karvista::generator::GenerationHost generation;
  karvista::publish::BranchPreviewHost host(settings, generation);
  karvista::publish::PreviewRunner runner(host, interaction);
  const auto target = runner.Generate(0);
  if (!target) return 1;

  karvista::gui::MobilePreviewWindow window(settings, interaction, target->site_directory,
                                            target->mobile_file);
  QObject::connect(&window, &karvista::gui::MobilePreviewWindow::PageChecked, &window,
                   [&](const QUrl& url, bool replaced) {
                     std::printf("%s %s\n", qPrintable(url.toString()),
                                 replaced ? "ersetzt" : "gezeigt");
                     if (replaced) return;
                     // Let the page paint before the picture is taken.
                     QTimer::singleShot(1500, &window, [&] {
                       QScreen* screen = QGuiApplication::primaryScreen();
                       const bool ok = screen->grabWindow(0).save(out);
                       std::printf("%s %s\n", ok ? "gespeichert" : "FEHLER", qPrintable(out));
                       window.accept();
                     });
                   });
  QTimer::singleShot(30000, &window, [&] { window.reject(); });
  window.exec();
  return 0;
}
