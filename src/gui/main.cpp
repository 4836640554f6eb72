#include <QApplication>

#include "gui/app/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Karvista"));
  karvista::gui::MainWindow window;
  window.show();
  return app.exec();
}
