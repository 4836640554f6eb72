#pragma once

#include <QWidget>

#include "base/progress.h"

class QLabel;
class QProgressBar;

namespace karvista::gui {

// The small modeless window of a long operation: one caption line and one progress bar. It
// stays on top of the program's windows and repaints at every step, because the operation
// runs on the one thread and only lets events through between its steps.
class WaitWindow : public QWidget, public base::Progress {
  Q_OBJECT

 public:
  explicit WaitWindow(QWidget* parent = nullptr);

  void SetCaption(const QString& caption) override;
  void SetMaximum(int maximum) override;
  void SetPosition(int position) override;
  void Step(int by = 1) override;
  void SetStatus(const QString& status) override;
  void ProcessEvents() override;

  QString caption() const;
  int maximum() const;
  int position() const;

 private:
  void Refresh();

  QLabel* caption_label_;
  QProgressBar* bar_;
};

}  // namespace karvista::gui
