#include "gui/app/main_window.h"

namespace karvista::gui {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("Karvista"));
  resize(1200, 800);
}

}  // namespace karvista::gui
