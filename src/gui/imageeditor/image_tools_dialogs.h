#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>
#include <vector>

#include "imaging/image.h"
#include "imaging/image_effects.h"
#include "imaging/sane_scanner.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;

namespace karvista::gui {

// "Farbeinstellungen": brightness, contrast, saturation and gamma with a preview of a small
// copy that follows every move of a slider.
class ColourDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ColourDialog(const imaging::Image& picture, QWidget* parent = nullptr);
  imaging::ColourAdjustment adjustment() const;
  QSlider* brightness() const { return brightness_; }
  QSlider* contrast() const { return contrast_; }
  QSlider* saturation() const { return saturation_; }
  QSlider* gamma() const { return gamma_; }  // in hundredths
  QLabel* preview() const { return preview_; }
  // The preview's picture as last drawn (tests compare its pixels).
  const imaging::Image& preview_picture() const { return shown_; }

 private:
  void UpdatePreview();

  imaging::Image small_;
  imaging::Image shown_;
  QSlider* brightness_;
  QSlider* contrast_;
  QSlider* saturation_;
  QSlider* gamma_;
  QLabel* preview_;
  QLabel* gamma_label_;
};

// The bars of one channel's counts.
class HistogramView : public QWidget {
  Q_OBJECT
 public:
  explicit HistogramView(QWidget* parent = nullptr);
  void SetCounts(const std::array<qint64, 256>& counts, const QColor& colour);
  QSize sizeHint() const override { return QSize(256 * 2 + 2, 160); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::array<qint64, 256> counts_{};
  QColor colour_;
};

// "Histogram": the counts of red, green, blue or luminance, one channel at a time.
class HistogramDialog : public QDialog {
  Q_OBJECT
 public:
  explicit HistogramDialog(const imaging::Histogram& histogram, QWidget* parent = nullptr);
  QComboBox* channel() const { return channel_; }
  QLabel* summary() const { return summary_; }

 private:
  void ShowChannel(int index);

  imaging::Histogram histogram_;
  QComboBox* channel_;
  HistogramView* view_;
  QLabel* summary_;
};

// "Effekte": the effect and its strength with a preview of the picture's middle at its own
// size.
class EffectsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit EffectsDialog(const imaging::Image& picture, QWidget* parent = nullptr);
  imaging::Effect effect() const;
  int strength() const;
  QComboBox* effect_list() const { return effect_; }
  QSpinBox* strength_box() const { return strength_; }
  QLabel* preview() const { return preview_; }

 private:
  void UpdatePreview();

  imaging::Image small_;
  QComboBox* effect_;
  QSpinBox* strength_;
  QLabel* preview_;
};

// "Scanner/Kamera auswählen": the scanners SANE lists and the camera's folder. Says in its
// first line when SANE is missing or lists no scanner.
class SourceDialog : public QDialog {
  Q_OBJECT
 public:
  // An empty device name stands for the camera folder.
  SourceDialog(const std::vector<imaging::ScannerDevice>& devices, const QString& note,
               const QString& camera_folder, const QString& current, QWidget* parent = nullptr);
  // The chosen device's name, or empty for the camera folder.
  QString device() const;
  QString camera_folder() const { return camera_folder_; }
  QListWidget* list() const { return list_; }
  QPushButton* folder_button() const { return folder_button_; }
  QLabel* note() const { return note_; }
  // Tests answer the folder question; the default shows Qt's folder dialog.
  std::function<QString(const QString& start)> ask_folder;

 private:
  void UpdateCameraEntry();

  QListWidget* list_;
  QPushButton* folder_button_;
  QLabel* note_;
  QString camera_folder_;
};

}  // namespace karvista::gui
