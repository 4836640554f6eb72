#include "gui/imageeditor/image_editor_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "base/error.h"
#include "gui/toolkit/dialog_buttons.h"
#include "imaging/qimage_conversion.h"

namespace karvista::gui {
namespace {

constexpr int kPreviewWidth = 220;

int NumberOrZero(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? value : 0;
}

}  // namespace

RotateDialog::RotateDialog(const imaging::Image& picture, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Drehen Vorschau"));
  // The preview turns a small copy, so that every step of the angle answers at once.
  try {
    if (!picture.IsNull()) {
      small_ = picture.width() > kPreviewWidth ? picture.ScaleToWidth(kPreviewWidth) : picture;
    }
  } catch (const Error&) {
    small_ = imaging::Image();  // no preview; the rotation itself still reports its failure
  }
  angle_ = new QSpinBox(this);
  angle_->setRange(-359, 359);
  angle_->setValue(0);
  antialias_ = new QCheckBox(QStringLiteral("Antialiasing"), this);
  preview_ = new QLabel(this);
  preview_->setFixedSize(kPreviewWidth + 100, kPreviewWidth + 100);
  preview_->setAlignment(Qt::AlignCenter);
  preview_->setFrameShape(QFrame::StyledPanel);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Winkel:"), angle_);
  form->addRow(QString(), antialias_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(preview_);
  layout->addWidget(OkCancelButtons(this));
  connect(angle_, &QSpinBox::valueChanged, this, &RotateDialog::UpdatePreview);
  connect(antialias_, &QCheckBox::toggled, this, &RotateDialog::UpdatePreview);
  UpdatePreview();
}

int RotateDialog::angle() const { return angle_->value(); }
bool RotateDialog::antialias() const { return antialias_->isChecked(); }

void RotateDialog::UpdatePreview() {
  if (small_.IsNull()) return;
  try {
    const imaging::Image turned =
        angle() % 360 == 0 ? small_ : small_.Rotate(angle(), antialias(), Qt::white);
    QImage shown = imaging::ToQImage(turned);
    preview_->setPixmap(QPixmap::fromImage(shown.scaled(
        preview_->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  } catch (const Error&) {
    preview_->clear();
  }
}

ResampleDialog::ResampleDialog(const QSize& current, bool with_filter, QWidget* parent)
    : QDialog(parent), current_(current) {
  setWindowTitle(QStringLiteral("Größe ändern"));
  width_ = new QLineEdit(QString::number(current.width()), this);
  height_ = new QLineEdit(QString::number(current.height()), this);
  aspect_ = new QCheckBox(QStringLiteral("Seitenverhältnis fest"), this);
  aspect_->setChecked(true);
  filter_ = new QComboBox(this);
  filter_->addItems({QStringLiteral("None"), QStringLiteral("Triangle"), QStringLiteral("Hermite"),
                     QStringLiteral("Bell"), QStringLiteral("BSpline"), QStringLiteral("Lanczos3"),
                     QStringLiteral("Mitchell")});
  filter_->setCurrentIndex(0);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Breite (pixels)"), width_);
  form->addRow(QStringLiteral("Höhe (pixels)"), height_);
  form->addRow(QString(), aspect_);
  form->addRow(QStringLiteral("Filter"), filter_);
  if (!with_filter) {
    aspect_->setChecked(false);
    aspect_->hide();
    filter_->hide();
    form->labelForField(filter_)->hide();
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(OkCancelButtons(this));
  connect(width_, &QLineEdit::textEdited, this, [this] { Follow(true); });
  connect(height_, &QLineEdit::textEdited, this, [this] { Follow(false); });
}

int ResampleDialog::width_value() const { return NumberOrZero(width_->text()); }
int ResampleDialog::height_value() const { return NumberOrZero(height_->text()); }

imaging::ResampleFilter ResampleDialog::filter() const {
  return imaging::ResampleFilterFromName(filter_->currentText());
}

void ResampleDialog::Follow(bool from_width) {
  if (following_ || !aspect_->isChecked()) return;
  following_ = true;
  if (from_width) {
    height_->setText(QString::number(
        pictures::AspectFollow(width_value(), current_.width(), current_.height())));
  } else {
    width_->setText(QString::number(
        pictures::AspectFollow(height_value(), current_.height(), current_.width())));
  }
  following_ = false;
}

BlackWhiteDialog::BlackWhiteDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("In schwarz/Weiß umrechnen"));
  auto* dithering = new QGroupBox(QStringLiteral(" Dithering "), this);
  threshold_ = new QRadioButton(QStringLiteral("Threshold"), dithering);
  ordered_ = new QRadioButton(QStringLiteral("Ordered"), dithering);
  threshold_->setChecked(true);
  auto* d = new QVBoxLayout(dithering);
  d->addWidget(threshold_);
  d->addWidget(ordered_);

  auto* parameters = new QGroupBox(QStringLiteral(" Threshold parameters "), this);
  parameters_ = parameters;
  value_ = new QLineEdit(QStringLiteral("128"), parameters);
  auto_ = new QPushButton(QStringLiteral("Auto"), parameters);
  auto_->setCheckable(true);
  auto* p = new QFormLayout(parameters);
  p->addRow(QStringLiteral("Threshold value"), value_);
  p->addRow(QString(), auto_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(dithering);
  layout->addWidget(parameters);
  layout->addWidget(OkCancelButtons(this));
  connect(threshold_, &QRadioButton::toggled, this, &BlackWhiteDialog::UpdateEnabled);
  connect(auto_, &QPushButton::toggled, this, &BlackWhiteDialog::UpdateEnabled);
  UpdateEnabled();
}

pictures::BlackWhiteMethod BlackWhiteDialog::method() const {
  return ordered_->isChecked() ? pictures::BlackWhiteMethod::kOrdered
                               : pictures::BlackWhiteMethod::kThreshold;
}
QString BlackWhiteDialog::value() const { return value_->text(); }
bool BlackWhiteDialog::automatic() const { return auto_->isChecked(); }

void BlackWhiteDialog::UpdateEnabled() {
  parameters_->setEnabled(threshold_->isChecked());
  value_->setEnabled(!auto_->isChecked());
}

}  // namespace karvista::gui
