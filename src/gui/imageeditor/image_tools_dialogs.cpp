#include "gui/imageeditor/image_tools_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "base/error.h"
#include "gui/toolkit/dialog_buttons.h"
#include "imaging/qimage_conversion.h"

namespace karvista::gui {
namespace {

constexpr int kPreviewSide = 240;

// A copy small enough for the preview to follow every move at once.
imaging::Image Small(const imaging::Image& picture) {
  if (picture.IsNull()) return picture;
  try {
    if (picture.width() >= picture.height() && picture.width() > kPreviewSide) {
      return picture.ScaleToWidth(kPreviewSide);
    }
    if (picture.height() > kPreviewSide) return picture.ScaleToHeight(kPreviewSide);
    return picture;
  } catch (const Error&) {
    return imaging::Image();  // no preview; the command itself reports its failure
  }
}

// The middle of the picture at its own size: a blur or an edge looks as it will on the
// whole picture, which a scaled-down copy would not show.
imaging::Image Middle(const imaging::Image& picture) {
  if (picture.IsNull()) return picture;
  try {
    const int w = std::min(picture.width(), kPreviewSide);
    const int h = std::min(picture.height(), kPreviewSide);
    return picture.Crop(QRect((picture.width() - w) / 2, (picture.height() - h) / 2, w, h));
  } catch (const Error&) {
    return imaging::Image();
  }
}

QLabel* PreviewLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setFixedSize(kPreviewSide + 8, kPreviewSide + 8);
  label->setAlignment(Qt::AlignCenter);
  label->setFrameShape(QFrame::StyledPanel);
  return label;
}

void Show(QLabel* label, const imaging::Image& image) {
  label->setPixmap(image.IsNull() ? QPixmap() : QPixmap::fromImage(imaging::ToQImage(image)));
}

QSlider* Slider(int minimum, int maximum, int value, QWidget* parent) {
  auto* s = new QSlider(Qt::Horizontal, parent);
  s->setRange(minimum, maximum);
  s->setValue(value);
  s->setMinimumWidth(220);
  return s;
}

}  // namespace

// --- ColourDialog

ColourDialog::ColourDialog(const imaging::Image& picture, QWidget* parent)
    : QDialog(parent), small_(Small(picture)) {
  setWindowTitle(QStringLiteral("Farbeinstellungen"));
  using imaging::ColourAdjustment;
  brightness_ = Slider(ColourAdjustment::kMinimum, ColourAdjustment::kMaximum, 0, this);
  contrast_ = Slider(ColourAdjustment::kMinimum, ColourAdjustment::kMaximum, 0, this);
  saturation_ = Slider(ColourAdjustment::kMinimum, ColourAdjustment::kMaximum, 0, this);
  gamma_ = Slider(static_cast<int>(ColourAdjustment::kGammaMinimum * 100),
                  static_cast<int>(ColourAdjustment::kGammaMaximum * 100), 100, this);
  gamma_label_ = new QLabel(this);
  preview_ = PreviewLabel(this);

  auto* form = new QFormLayout;
  auto row = [&](const QString& name, QSlider* slider, QLabel* value) {
    auto* line = new QHBoxLayout;
    line->addWidget(slider, 1);
    line->addWidget(value);
    form->addRow(name, line);
  };
  auto* b_value = new QLabel(QStringLiteral("0"), this);
  auto* c_value = new QLabel(QStringLiteral("0"), this);
  auto* s_value = new QLabel(QStringLiteral("0"), this);
  for (QLabel* l : {b_value, c_value, s_value, gamma_label_}) l->setMinimumWidth(36);
  row(QStringLiteral("Helligkeit:"), brightness_, b_value);
  row(QStringLiteral("Kontrast:"), contrast_, c_value);
  row(QStringLiteral("Sättigung:"), saturation_, s_value);
  row(QStringLiteral("Gamma:"), gamma_, gamma_label_);
  auto* reset = new QPushButton(QStringLiteral("Zurücksetzen"), this);
  connect(reset, &QPushButton::clicked, this, [this] {
    brightness_->setValue(0);
    contrast_->setValue(0);
    saturation_->setValue(0);
    gamma_->setValue(100);
  });
  const QList<std::pair<QSlider*, QLabel*>> pairs = {
      {brightness_, b_value}, {contrast_, c_value}, {saturation_, s_value}};
  for (const auto& [slider, label] : pairs) {
    QLabel* l = label;
    connect(slider, &QSlider::valueChanged, this, [this, l](int v) {
      l->setText(QString::number(v));
      UpdatePreview();
    });
  }
  connect(gamma_, &QSlider::valueChanged, this, [this](int) { UpdatePreview(); });

  auto* side = new QVBoxLayout;
  side->addLayout(form);
  side->addWidget(reset, 0, Qt::AlignLeft);
  side->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addLayout(side, 1);
  top->addWidget(preview_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(OkCancelButtons(this));
  UpdatePreview();
}

imaging::ColourAdjustment ColourDialog::adjustment() const {
  return {brightness_->value(), contrast_->value(), saturation_->value(), gamma_->value() / 100.0};
}

void ColourDialog::UpdatePreview() {
  gamma_label_->setText(QString::number(gamma_->value() / 100.0, 'f', 2).replace('.', ','));
  try {
    shown_ = small_.IsNull() ? small_ : imaging::AdjustColours(small_, adjustment());
  } catch (const Error&) {
    shown_ = small_;
  }
  Show(preview_, shown_);
}

// --- HistogramView, HistogramDialog

HistogramView::HistogramView(QWidget* parent) : QWidget(parent) { setMinimumSize(sizeHint()); }

void HistogramView::SetCounts(const std::array<qint64, 256>& counts, const QColor& colour) {
  counts_ = counts;
  colour_ = colour;
  update();
}

void HistogramView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setPen(Qt::gray);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  const qint64 highest = *std::max_element(counts_.begin(), counts_.end());
  if (highest <= 0) return;
  const double bar = (width() - 2) / 256.0;
  const int h = height() - 2;
  for (int i = 0; i < 256; ++i) {
    const int top = static_cast<int>(h - static_cast<double>(counts_[i]) * h / highest);
    painter.fillRect(QRectF(1 + i * bar, 1 + top, std::max(1.0, bar), h - top), colour_);
  }
}

HistogramDialog::HistogramDialog(const imaging::Histogram& histogram, QWidget* parent)
    : QDialog(parent), histogram_(histogram) {
  setWindowTitle(QStringLiteral("Histogram"));
  channel_ = new QComboBox(this);
  channel_->addItems({QStringLiteral("Rot"), QStringLiteral("Grün"), QStringLiteral("Blau"),
                      QStringLiteral("Helligkeit")});
  view_ = new HistogramView(this);
  summary_ = new QLabel(this);
  auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
  close->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
  connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Kanal:"), channel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(view_, 1);
  layout->addWidget(summary_);
  layout->addWidget(close);
  connect(channel_, &QComboBox::currentIndexChanged, this, &HistogramDialog::ShowChannel);
  ShowChannel(0);
}

void HistogramDialog::ShowChannel(int index) {
  const std::array<qint64, 256>* counts[] = {&histogram_.red, &histogram_.green, &histogram_.blue,
                                             &histogram_.luminance};
  const QColor colours[] = {QColor(200, 30, 30), QColor(30, 150, 30), QColor(30, 60, 200),
                            QColor(60, 60, 60)};
  const int i = std::clamp(index, 0, 3);
  view_->SetCounts(*counts[i], colours[i]);
  qint64 pixels = 0;
  double sum = 0;
  for (int v = 0; v < 256; ++v) {
    pixels += (*counts[i])[v];
    sum += static_cast<double>((*counts[i])[v]) * v;
  }
  const double mean = pixels > 0 ? sum / pixels : 0.0;
  summary_->setText(QStringLiteral("Pixel: %1    Mittelwert: %2")
                        .arg(pixels)
                        .arg(QString::number(mean, 'f', 1).replace('.', ',')));
}

// --- EffectsDialog

EffectsDialog::EffectsDialog(const imaging::Image& picture, QWidget* parent)
    : QDialog(parent), small_(Middle(picture)) {
  setWindowTitle(QStringLiteral("Effekte"));
  effect_ = new QComboBox(this);
  effect_->addItems(imaging::EffectNames());
  strength_ = new QSpinBox(this);
  strength_->setRange(imaging::kEffectStrengthMinimum, imaging::kEffectStrengthMaximum);
  strength_->setValue(2);
  preview_ = PreviewLabel(this);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Effekt:"), effect_);
  form->addRow(QStringLiteral("Stärke:"), strength_);
  auto* side = new QVBoxLayout;
  side->addLayout(form);
  side->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addLayout(side, 1);
  top->addWidget(preview_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(OkCancelButtons(this));
  connect(effect_, &QComboBox::currentIndexChanged, this, [this](int) { UpdatePreview(); });
  connect(strength_, &QSpinBox::valueChanged, this, [this](int) { UpdatePreview(); });
  UpdatePreview();
}

imaging::Effect EffectsDialog::effect() const {
  return static_cast<imaging::Effect>(std::clamp(effect_->currentIndex(), 0, 3));
}

int EffectsDialog::strength() const { return strength_->value(); }

void EffectsDialog::UpdatePreview() {
  try {
    Show(preview_, small_.IsNull() ? small_ : imaging::ApplyEffect(small_, effect(), strength()));
  } catch (const Error&) {
    Show(preview_, small_);
  }
}

// --- SourceDialog

SourceDialog::SourceDialog(const std::vector<imaging::ScannerDevice>& devices, const QString& note,
                           const QString& camera_folder, const QString& current, QWidget* parent)
    : QDialog(parent), camera_folder_(camera_folder) {
  setWindowTitle(QStringLiteral("Scanner/Kamera auswählen"));
  note_ = new QLabel(note, this);
  note_->setWordWrap(true);
  note_->setVisible(!note.isEmpty());
  list_ = new QListWidget(this);
  for (const imaging::ScannerDevice& d : devices) {
    auto* item = new QListWidgetItem(QStringLiteral("Scanner: ") + d.Label(), list_);
    item->setData(Qt::UserRole, d.name);
    if (d.name == current) list_->setCurrentItem(item);
  }
  auto* camera = new QListWidgetItem(list_);
  camera->setData(Qt::UserRole, QString());
  if (current.isEmpty() || list_->currentItem() == nullptr) list_->setCurrentItem(camera);
  UpdateCameraEntry();
  folder_button_ = new QPushButton(QStringLiteral("Kamera-Ordner wählen..."), this);
  ask_folder = [this](const QString& start) {
    return QFileDialog::getExistingDirectory(
        this, QStringLiteral("Kamera-Ordner (zum Beispiel DCIM) wählen"), start);
  };
  connect(folder_button_, &QPushButton::clicked, this, [this] {
    const QString chosen = ask_folder(camera_folder_.isEmpty() ? QDir::homePath() : camera_folder_);
    if (chosen.isEmpty()) return;
    camera_folder_ = chosen;
    UpdateCameraEntry();
    list_->setCurrentRow(list_->count() - 1);
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note_);
  layout->addWidget(new QLabel(QStringLiteral("Bildquelle:"), this));
  layout->addWidget(list_, 1);
  layout->addWidget(folder_button_, 0, Qt::AlignLeft);
  layout->addWidget(OkCancelButtons(this));
  resize(520, 320);
}

void SourceDialog::UpdateCameraEntry() {
  QListWidgetItem* camera = list_->item(list_->count() - 1);
  camera->setText(
      camera_folder_.isEmpty()
          ? QStringLiteral("Kamera: Ordner der Speicherkarte (DCIM) – noch nicht gewählt")
          : QStringLiteral("Kamera: ") + QDir::toNativeSeparators(camera_folder_));
}

QString SourceDialog::device() const {
  QListWidgetItem* item = list_->currentItem();
  return item ? item->data(Qt::UserRole).toString() : QString();
}

}  // namespace karvista::gui
