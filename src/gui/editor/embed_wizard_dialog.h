#pragma once

#include <QDialog>

#include "editor/embed_wizard.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace karvista::base {
class Interaction;
}

namespace karvista::gui {

// "Assistent": builds a marker for a page text (social-network buttons, a video, a script,
// a mail or web link). "OK" runs the checks; failures are shown together and the dialog
// stays open.
class EmbedWizardDialog : public QDialog {
  Q_OBJECT
 public:
  EmbedWizardDialog(base::Interaction& interaction, QWidget* parent = nullptr);

  void SetKind(editor::EmbedKind kind);
  editor::EmbedKind kind() const;
  editor::EmbedInput input() const;
  // The marker once accepted.
  const QString& marker() const { return marker_; }

  QComboBox* kind_choice() const { return kind_; }
  QLineEdit* url_edit() const { return url_; }
  QLineEdit* width_edit() const { return width_; }
  QLineEdit* height_edit() const { return height_; }
  QLineEdit* text_edit() const { return text_; }
  QPlainTextEdit* script_edit() const { return script_; }
  QCheckBox* faces_box() const { return faces_; }
  QCheckBox* stream_box() const { return stream_; }
  QLabel* url_label() const { return url_label_; }

  void accept() override;

 private:
  void ShowFields();

  base::Interaction& interaction_;
  QComboBox* kind_ = nullptr;
  QLabel* url_label_ = nullptr;
  QLineEdit* url_ = nullptr;
  QLabel* width_label_ = nullptr;
  QLineEdit* width_ = nullptr;
  QLabel* height_label_ = nullptr;
  QLineEdit* height_ = nullptr;
  QLabel* youtube_hint_ = nullptr;
  QCheckBox* faces_ = nullptr;
  QCheckBox* stream_ = nullptr;
  QLabel* like_label_ = nullptr;
  QComboBox* like_ = nullptr;
  QLabel* text_label_ = nullptr;
  QLineEdit* text_ = nullptr;
  QPlainTextEdit* script_ = nullptr;
  QString marker_;
};

}  // namespace karvista::gui
