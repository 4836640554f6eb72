#include "gui/toolkit/wait_window.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace karvista::gui {

WaitWindow::WaitWindow(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("Karvista"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 16, 18, 16);
  layout->setSpacing(10);
  caption_label_ = new QLabel(this);
  QFont font = caption_label_->font();
  font.setBold(true);
  caption_label_->setFont(font);
  caption_label_->setAlignment(Qt::AlignCenter);
  bar_ = new QProgressBar(this);
  bar_->setRange(0, 100);
  bar_->setValue(0);
  bar_->setTextVisible(false);
  bar_->setFixedHeight(16);
  layout->addWidget(caption_label_);
  layout->addWidget(bar_);
  setFixedSize(380, sizeHint().height());
  if (!parent) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      move(screen->availableGeometry().center() - rect().center());
    }
  }
}

void WaitWindow::SetCaption(const QString& caption) {
  caption_label_->setText(caption);
  Refresh();
}

void WaitWindow::SetMaximum(int maximum) {
  bar_->setMaximum(std::max(0, maximum));
  Refresh();
}

void WaitWindow::SetPosition(int position) {
  bar_->setValue(std::clamp(position, bar_->minimum(), bar_->maximum()));
  Refresh();
}

void WaitWindow::Step(int by) { SetPosition(bar_->value() + by); }

void WaitWindow::SetStatus(const QString& status) { SetCaption(status); }

void WaitWindow::ProcessEvents() { QCoreApplication::processEvents(); }

QString WaitWindow::caption() const { return caption_label_->text(); }
int WaitWindow::maximum() const { return bar_->maximum(); }
int WaitWindow::position() const { return bar_->value(); }

void WaitWindow::Refresh() {
  // The operation holds the event loop; paint now so the window never looks frozen.
  if (isVisible()) repaint();
}

}  // namespace karvista::gui
