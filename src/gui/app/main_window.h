#pragma once

#include <QMainWindow>

namespace karvista::gui {

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
};

}  // namespace karvista::gui
