#include "gui/documents/expose_windows.h"

#include <QButtonGroup>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/error.h"
#include "base/interaction.h"
#include "documents/equipment.h"
#include "gui/toolkit/dialog_buttons.h"

namespace karvista::gui {
namespace {

QGroupBox* YesNo(const QString& title, const QString& yes, const QString& no, QRadioButton*& a,
                 QRadioButton*& b, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  auto* layout = new QHBoxLayout(box);
  a = new QRadioButton(yes, box);
  b = new QRadioButton(no, box);
  layout->addWidget(a);
  layout->addWidget(b);
  auto* group = new QButtonGroup(box);
  group->addButton(a);
  group->addButton(b);
  return box;
}

}  // namespace

ExposeOptionsDialog::ExposeOptionsDialog(const documents::ExposeOptions& o,
                                         const QString price_captions[3], QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Exposeassistent"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->addWidget(YesNo(QStringLiteral("Groß-Preis"), QStringLiteral("Ja"), QStringLiteral("Nein"),
                        large_yes_, large_no_, this),
                  0, 0);
  grid->addWidget(YesNo(QStringLiteral("Format"), QStringLiteral("Hoch"), QStringLiteral("Quer"),
                        portrait_, landscape_, this),
                  0, 1);
  grid->addWidget(YesNo(QStringLiteral("Logo"), QStringLiteral("Ja"), QStringLiteral("Nein"),
                        logo_yes_, logo_no_, this),
                  1, 0);
  grid->addWidget(YesNo(QStringLiteral("Foto"), QStringLiteral("Ja"), QStringLiteral("Nein"),
                        photo_yes_, photo_no_, this),
                  1, 1);
  layout->addLayout(grid);
  auto* prices = new QGroupBox(QStringLiteral("Preise"), this);
  auto* price_layout = new QHBoxLayout(prices);
  for (int i = 0; i < 3; ++i) {
    prices_[i] = new QCheckBox(documents::PriceBoxCaption(price_captions[i], i), prices);
    prices_[i]->setObjectName(QStringLiteral("Preis%1").arg(i + 1));
    prices_[i]->setChecked(o.prices[i]);
    price_layout->addWidget(prices_[i]);
  }
  layout->addWidget(prices);
  auto* notice = new QLabel(
      QStringLiteral("Bitte verwenden Sie zusätzlich zu diesem Expose bei Neuwagen und "
                     "Tageszulassungen\r\ndas gesetzlich vorgeschriebene CO2-Effizienzlabel, "
                     "z.B. von"),
      this);
  notice->setWordWrap(true);
  layout->addWidget(notice);
  auto* link = new QLabel(
      QStringLiteral("<a href=\"https://www.pkw-label.de/\">www.pkw-label.de</a>"), this);
  link->setOpenExternalLinks(true);
  layout->addWidget(link);
  layout->addWidget(OkCancelButtons(this));
  (o.large_price ? large_yes_ : large_no_)->setChecked(true);
  (o.landscape ? landscape_ : portrait_)->setChecked(true);
  (o.logo ? logo_yes_ : logo_no_)->setChecked(true);
  (o.photo ? photo_yes_ : photo_no_)->setChecked(true);
  for (QRadioButton* b : {large_yes_, large_no_, portrait_, landscape_})
    connect(b, &QRadioButton::toggled, this, [this] { ApplyRules(); });
  ApplyRules();
}

documents::ExposeOptions ExposeOptionsDialog::options() const {
  documents::ExposeOptions o;
  o.large_price = large_yes_->isChecked();
  o.landscape = landscape_->isChecked();
  o.logo = logo_yes_->isChecked();
  o.photo = photo_yes_->isChecked();
  for (int i = 0; i < 3; ++i) o.prices[i] = prices_[i]->isChecked();
  return o;
}

void ExposeOptionsDialog::ApplyRules() {
  documents::ExposeOptions o = options();
  const documents::ExposeControlState state = documents::ApplyExposeRules(o);
  const QSignalBlocker b1(large_yes_), b2(large_no_);
  (o.large_price ? large_yes_ : large_no_)->setChecked(true);
  large_yes_->setEnabled(state.large_price_enabled);
  large_no_->setEnabled(state.large_price_enabled);
  for (int i = 0; i < 3; ++i) {
    prices_[i]->setChecked(o.prices[i]);
    prices_[i]->setEnabled(state.price_boxes_enabled);
  }
}

FreeExposeOptionsDialog::FreeExposeOptionsDialog(const documents::FreeExposeOptions& o,
                                                 QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Exposeassistent"));
  // Wide enough for its caption: the three small groups alone leave it cut short.
  setMinimumWidth(300);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(YesNo(QStringLiteral("Format"), QStringLiteral("Hoch"), QStringLiteral("Quer"),
                          portrait_, landscape_, this));
  layout->addWidget(YesNo(QStringLiteral("Logo"), QStringLiteral("Ja"), QStringLiteral("Nein"),
                          logo_yes_, logo_no_, this));
  layout->addWidget(YesNo(QStringLiteral("Foto"), QStringLiteral("Ja"), QStringLiteral("Nein"),
                          photo_yes_, photo_no_, this));
  layout->addWidget(OkCancelButtons(this));
  (o.landscape ? landscape_ : portrait_)->setChecked(true);
  (o.logo ? logo_yes_ : logo_no_)->setChecked(true);
  (o.photo ? photo_yes_ : photo_no_)->setChecked(true);
  connect(landscape_, &QRadioButton::toggled, this, [this] { ApplyRules(); });
  ApplyRules();
}

documents::FreeExposeOptions FreeExposeOptionsDialog::options() const {
  documents::FreeExposeOptions o;
  o.landscape = landscape_->isChecked();
  o.logo = logo_yes_->isChecked();
  o.photo = photo_yes_->isChecked();
  return o;
}

void FreeExposeOptionsDialog::ApplyRules() {
  documents::FreeExposeOptions o = options();
  const bool photo_free = documents::ApplyFreeExposeRules(o);
  (o.photo ? photo_yes_ : photo_no_)->setChecked(true);
  photo_yes_->setEnabled(photo_free);
  photo_no_->setEnabled(photo_free);
}

ExposePreviewWindow::ExposePreviewWindow(std::unique_ptr<documents::Sheet> sheet,
                                         QString proposed_pdf_name, base::Interaction& interaction,
                                         QWidget* parent)
    : QDialog(parent),
      sheet_(std::move(sheet)),
      proposed_name_(std::move(proposed_pdf_name)),
      interaction_(interaction) {
  setWindowTitle(sheet_->title());
  resize(900, 800);
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  auto* print = new QPushButton(QStringLiteral("Drucken..."), this);
  auto* pdf = new QPushButton(QStringLiteral("Als PDF speichern"), this);
  auto* zoom_in = new QPushButton(QStringLiteral("Vergrößern"), this);
  auto* zoom_out = new QPushButton(QStringLiteral("Verkleinern"), this);
  auto* close = new QPushButton(QStringLiteral("Schließen"), this);
  pdf->setObjectName(QStringLiteral("SavePdf"));
  for (QPushButton* b : {print, pdf, zoom_in, zoom_out}) bar->addWidget(b);
  bar->addStretch();
  bar->addWidget(close);
  layout->addLayout(bar);
  preview_ = new QPrintPreviewWidget(this);
  layout->addWidget(preview_, 1);
  connect(preview_, &QPrintPreviewWidget::paintRequested, this,
          [this](QPrinter* printer) { documents::PrintSheet(*sheet_, *printer); });
  connect(print, &QPushButton::clicked, this, [this] { Print(); });
  connect(pdf, &QPushButton::clicked, this, [this] { AskAndSavePdf(); });
  connect(zoom_in, &QPushButton::clicked, preview_, [this] { preview_->zoomIn(); });
  connect(zoom_out, &QPushButton::clicked, preview_, [this] { preview_->zoomOut(); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  preview_->setZoomMode(QPrintPreviewWidget::FitInView);
  preview_->updatePreview();
}

ExposePreviewWindow::~ExposePreviewWindow() = default;

void ExposePreviewWindow::Print() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("Exposé drucken"));
  if (dialog.exec() != QDialog::Accepted) return;
  if (!documents::PrintSheet(*sheet_, printer))
    interaction_.ShowError(
        QStringLiteral("Drucken"),
        QStringLiteral("Der Drucker konnte nicht angesprochen werden. Bitte prüfen "
                       "Sie, ob er eingeschaltet und eingerichtet ist."));
}

void ExposePreviewWindow::AskAndSavePdf() {
  const QString file = interaction_.SaveFile(QStringLiteral("Als PDF speichern"),
                                             QDir::homePath() + QLatin1Char('/') + proposed_name_,
                                             QStringLiteral("PDF-Dateien (*.pdf)"));
  if (file.isEmpty()) return;
  SavePdf(file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)
              ? file
              : file + QStringLiteral(".pdf"));
}

bool ExposePreviewWindow::SavePdf(const QString& file) {
  try {
    documents::WriteSheetPdf(*sheet_, file);
    return true;
  } catch (const Error& e) {
    interaction_.ShowError(QStringLiteral("Als PDF speichern"), e.message());
    return false;
  }
}

EquipmentAssistantDialog::EquipmentAssistantDialog(const QString& description_plain,
                                                   QWidget* parent)
    : QDialog(parent), at_start_(documents::EquipmentInText(description_plain)) {
  setWindowTitle(QStringLiteral("Ausstattungsassistent"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  const QStringList& captions = documents::EquipmentCaptions();
  for (int i = 0; i < captions.size(); ++i) {
    auto* box = new QCheckBox(captions[i], this);
    box->setChecked(at_start_.contains(captions[i]));
    boxes_ << box;
    grid->addWidget(box, i % 17, i / 17);
  }
  layout->addLayout(grid);
  layout->addWidget(OkCancelButtons(this));
}

QStringList EquipmentAssistantDialog::ticked() const {
  QStringList out;
  for (QCheckBox* b : boxes_)
    if (b->isChecked()) out << b->text();
  return out;
}

}  // namespace karvista::gui
