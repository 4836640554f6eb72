#include "gui/publish/qr_code_window.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>

#include "base/error.h"
#include "base/ini_file.h"
#include "base/interaction.h"

namespace karvista::gui {
namespace {

const QString kCaption = QStringLiteral("QR-Code");
const QString kSection = QStringLiteral("Allgemein");
const QString kDirKey = QStringLiteral("QR-Dir");

QComboBox* PixelList(int from, int to, int selected, QWidget* parent) {
  auto* list = new QComboBox(parent);
  for (int i = from; i <= to; ++i) list->addItem(QStringLiteral("%1px").arg(i), i);
  list->setCurrentIndex(selected - from);
  return list;
}

}  // namespace

QrCodeWindow::QrCodeWindow(const QList<publish::QrPageChoice>& pages, const QString& site_url,
                           base::IniFile& settings, base::Interaction& interaction, QWidget* parent)
    : QDialog(parent), site_url_(site_url), settings_(settings), interaction_(interaction) {
  setObjectName(QStringLiteral("QRCodeWindow"));
  setWindowTitle(kCaption);

  pages_ = new QComboBox(this);
  pages_->setObjectName(QStringLiteral("QrSeiten"));
  pages_->setToolTip(QStringLiteral("Auswahl des Links für den QR-Code"));
  for (const publish::QrPageChoice& page : pages) pages_->addItem(page.label, page.nr);

  level_ = new QComboBox(this);
  level_->setObjectName(QStringLiteral("QrQualitaet"));
  level_->addItems({QStringLiteral("Level L  (7% Fehlerkorrektur)"),
                    QStringLiteral("Level M (15% Fehlerkorrektur)"),
                    QStringLiteral("Level Q (25% Fehlerkorrektur)"),
                    QStringLiteral("Level H (30% Fehlerkorrektur)")});
  level_->setCurrentIndex(static_cast<int>(publish::QrLevel::kM));
  level_->setToolTip(
      QStringLiteral("Auswahl der Fehlerkorrekturmethode.\nHöhere Prozente sind unempfindlicher "
                     "gegen Kratzer, etc. auf dem QR-Code, der erzeugte Code ist dafür größer"));
  module_ = PixelList(1, 10, 3, this);
  module_->setObjectName(QStringLiteral("QrDruckpixel"));
  margin_ = PixelList(0, 10, 4, this);
  margin_->setObjectName(QStringLiteral("QrRand"));
  margin_->setToolTip(QStringLiteral("Breite des weissen Randes um den QR-Code"));
  size_ = new QLabel(QStringLiteral("0 x 0"), this);
  size_->setObjectName(QStringLiteral("QrGroesse"));

  picture_ = new QLabel(this);
  picture_->setObjectName(QStringLiteral("QrBild"));
  picture_->setAlignment(Qt::AlignCenter);
  picture_->setWordWrap(true);
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(picture_);
  scroll->setWidgetResizable(true);
  scroll->setMinimumSize(340, 340);
  scroll->setStyleSheet(QStringLiteral("QScrollArea { background: #ffffff; }"));

  save_ = new QPushButton(QStringLiteral("Speichern"), this);
  save_->setObjectName(QStringLiteral("QrSpeichern"));
  save_->setToolTip(QStringLiteral("Speichert den erzeugten QR-Code"));
  auto* done = new QPushButton(QStringLiteral("Fertig"), this);
  done->setObjectName(QStringLiteral("QrFertig"));

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Auswahl des Links für den QR-Code"), pages_);
  form->addRow(QStringLiteral("Qualität"), level_);
  form->addRow(QStringLiteral("Druckpixel pro QR-Pixel"), module_);
  form->addRow(QStringLiteral("Rand"), margin_);
  form->addRow(QStringLiteral("Größe"), size_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(save_);
  buttons->addWidget(done);
  status_ = new QStatusBar(this);
  status_->setObjectName(QStringLiteral("QrStatus"));
  status_->setSizeGripEnabled(false);
  status_->setToolTip(QStringLiteral("URL der für den QR-Code ausgewählten Webseite"));

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(scroll, 1);
  layout->addLayout(buttons);
  layout->addWidget(status_);

  for (QComboBox* list : {pages_, level_, module_, margin_})
    connect(list, &QComboBox::currentIndexChanged, this, &QrCodeWindow::Redraw);
  connect(save_, &QPushButton::clicked, this, &QrCodeWindow::Save);
  connect(done, &QPushButton::clicked, this, &QDialog::accept);
  resize(520, 640);
  Redraw();
}

publish::QrSettings QrCodeWindow::code_settings() const {
  return {static_cast<publish::QrLevel>(level_->currentIndex()), module_->currentData().toInt(),
          margin_->currentData().toInt()};
}

void QrCodeWindow::Redraw() {
  address_.clear();
  code_ = QImage();
  if (pages_->currentIndex() >= 0)
    address_ = publish::QrPageAddress(site_url_, pages_->currentData().toInt()).value_or(QString());
  QString problem;
  if (pages_->count() == 0) {
    problem = QStringLiteral(
        "Im Menü ist keine Seite eingeschaltet, für die ein QR-Code erzeugt "
        "werden kann.");
  } else if (address_.isEmpty()) {
    problem = publish::NoSiteAddressMessage();
  } else {
    try {
      code_ = publish::EncodeQrImage(address_, code_settings());
    } catch (const Error& error) {
      problem = error.message();
    }
  }
  status_->showMessage(problem.isEmpty() ? address_ : QString());
  if (code_.isNull()) {
    picture_->setPixmap(QPixmap());
    picture_->setText(problem);
    size_->setText(QStringLiteral("0 x 0"));
  } else {
    picture_->setText(QString());
    picture_->setPixmap(QPixmap::fromImage(code_));
    size_->setText(QStringLiteral("%1px x %2px").arg(code_.width()).arg(code_.height()));
  }
  save_->setEnabled(!code_.isNull());
}

void QrCodeWindow::Save() {
  if (code_.isNull()) return;
  const QString dir = settings_.ReadString(kSection, kDirKey, QString());
  const QString proposed = publish::ProposedQrFileName(address_);
  const QString start = dir.isEmpty() ? proposed : QDir(dir).filePath(proposed);
  QString file = interaction_.SaveFile(
      kCaption, start,
      QStringLiteral("Portable Network Graphics (PNG) (*.png);;Windows Bitmap (BMP) (*.bmp);;"
                     "Scalable Vector Graphics (SVG) (*.svg)"));
  if (file.isEmpty()) return;
  // A name typed without an ending gets the one of the proposal, so the file opens as a picture.
  if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".png");
  if (QFileInfo::exists(file) &&
      interaction_.Ask(
          kCaption,
          QStringLiteral("Die Datei %1 ist bereits vorhanden. Soll sie ersetzt werden?")
              .arg(QDir::toNativeSeparators(file)),
          {base::Button::kYes, base::Button::kNo}, base::Icon::kQuestion,
          base::Button::kNo) != base::Button::kYes) {
    return;
  }
  try {
    publish::SaveQrCode(file, publish::QrFormatOfFile(file), address_, code_settings());
  } catch (const Error& error) {
    interaction_.ShowError(kCaption, error.message());
    return;
  }
  settings_.WriteString(kSection, kDirKey, QFileInfo(file).absolutePath());
}

}  // namespace karvista::gui
