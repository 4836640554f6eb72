#pragma once

#include <QDialog>
#include <QList>

#include "app/startup.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace karvista::gui {

// The tips about the release's news, one at a time, with "&Vorherige", "&Nächste" and
// "&Fertig". Closing it in any way reports whether the news are to be shown again.
class TipsWindow : public QDialog {
  Q_OBJECT

 public:
  explicit TipsWindow(QList<app::NewsItem> news, QWidget* parent = nullptr);

  int index() const { return index_; }
  QPushButton* previous_button() const { return previous_; }
  QPushButton* next_button() const { return next_; }
  QPushButton* finish_button() const { return finish_; }
  QCheckBox* show_again_box() const { return show_again_; }
  QString current_title() const;

 Q_SIGNALS:
  void Finished(bool show_again_next_start);

 protected:
  void done(int result) override;

 private:
  void ShowItem(int index);

  QList<app::NewsItem> news_;
  int index_ = 0;
  bool reported_ = false;
  QLabel* title_;
  QLabel* text_;
  QLabel* counter_;
  QPushButton* previous_;
  QPushButton* next_;
  QPushButton* finish_;
  QCheckBox* show_again_;
};

}  // namespace karvista::gui
