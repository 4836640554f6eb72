#pragma once

#include <QDialog>

#include "assist/help_assistant.h"

class QLabel;
class QPushButton;

namespace karvista::gui {

// The step-by-step help assistant: step title, instruction and picture of each step, with
// "Zurück", "Weiter" and "Fertig".
class HelpAssistantWindow : public QDialog {
  Q_OBJECT

 public:
  explicit HelpAssistantWindow(int topic, QWidget* parent = nullptr);

  // Opens the assistant on a topic (0: administrator rights, 1: Google Maps) and waits until
  // it is closed.
  static void ShowModal(int topic, QWidget* parent = nullptr);

  const assist::HelpAssistantNavigation& navigation() const { return navigation_; }
  QString step_title() const;
  QString step_text() const;
  bool picture_shown() const;
  QPushButton* back_button() const { return back_; }
  QPushButton* forward_button() const { return forward_; }
  QPushButton* finish_button() const { return finish_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Move(int delta);
  void ShowStep();
  void ScalePicture();

  assist::HelpAssistantNavigation navigation_;
  QPixmap picture_;
  QLabel* title_;
  QLabel* text_;
  QLabel* picture_label_;
  QLabel* counter_;
  QPushButton* back_;
  QPushButton* forward_;
  QPushButton* finish_;
};

}  // namespace karvista::gui
