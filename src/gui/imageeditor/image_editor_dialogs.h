#pragma once

#include <QDialog>

#include "imaging/image.h"
#include "pictures/image_editing.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace karvista::gui {

// "Drehen Vorschau": the angle with a preview of a small copy turned by it.
class RotateDialog : public QDialog {
  Q_OBJECT
 public:
  RotateDialog(const imaging::Image& picture, QWidget* parent = nullptr);
  int angle() const;
  bool antialias() const;
  QSpinBox* angle_box() const { return angle_; }
  QCheckBox* antialias_box() const { return antialias_; }
  QLabel* preview() const { return preview_; }

 private:
  void UpdatePreview();

  imaging::Image small_;
  QSpinBox* angle_;
  QCheckBox* antialias_;
  QLabel* preview_;
};

// "Größe ändern": width and height, the fixed aspect and the filter. The canvas command
// uses it with only the two sizes.
class ResampleDialog : public QDialog {
  Q_OBJECT
 public:
  ResampleDialog(const QSize& current, bool with_filter, QWidget* parent = nullptr);
  // Non-numbers count as 0.
  int width_value() const;
  int height_value() const;
  imaging::ResampleFilter filter() const;
  QLineEdit* width_edit() const { return width_; }
  QLineEdit* height_edit() const { return height_; }
  QCheckBox* aspect_box() const { return aspect_; }
  QComboBox* filter_list() const { return filter_; }

 private:
  void Follow(bool from_width);

  QSize current_;
  QLineEdit* width_;
  QLineEdit* height_;
  QCheckBox* aspect_;
  QComboBox* filter_;
  bool following_ = false;
};

// "In schwarz/Weiß umrechnen": threshold (a value or automatic) or ordered dithering.
class BlackWhiteDialog : public QDialog {
  Q_OBJECT
 public:
  explicit BlackWhiteDialog(QWidget* parent = nullptr);
  pictures::BlackWhiteMethod method() const;
  QString value() const;
  bool automatic() const;
  QRadioButton* ordered_button() const { return ordered_; }
  QLineEdit* value_edit() const { return value_; }
  QPushButton* auto_button() const { return auto_; }

 private:
  void UpdateEnabled();

  QRadioButton* threshold_;
  QRadioButton* ordered_;
  QLineEdit* value_;
  QPushButton* auto_;
  QWidget* parameters_;
};

}  // namespace karvista::gui
