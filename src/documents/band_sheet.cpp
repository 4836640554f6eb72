#include "documents/band_sheet.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <cmath>

#include "base/error.h"

namespace karvista::documents {
namespace {

constexpr qreal kUnitsPerMm = 96.0 / 25.4;

qreal ContentHeight(SheetElement& e) {
  if (e.kind == SheetElement::Kind::kRichText && e.rich) {
    e.rich->documentLayout()->setPaintDevice(MeasureDevice());
    e.rich->setUseDesignMetrics(true);
    e.rich->setDocumentMargin(0);
    e.rich->setTextWidth(e.rect.width());
    return e.rich->size().height();
  }
  if (e.kind == SheetElement::Kind::kText) {
    const QFontMetricsF metrics(e.font, MeasureDevice());
    return metrics
        .boundingRect(QRectF(0, 0, e.rect.width(), 1e6), e.flags | Qt::TextWordWrap, e.text)
        .height();
  }
  return e.rect.height();
}

}  // namespace

// Texts are measured on a device of exactly 96 dpi, whatever the screen says, so a sheet is
// laid out alike in the preview, on paper and in the command-line tool.
QPaintDevice* MeasureDevice() {
  static QImage device = [] {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
  }();
  return &device;
}

QFont SheetFont(qreal pixel_height, bool bold, bool italic) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(std::max(1, int(std::lround(pixel_height))));
  font.setBold(bold);
  font.setItalic(italic);
  font.setHintingPreference(QFont::PreferNoHinting);
  // No ligatures: the text of the PDF is searched and copied, and "ff" must stay two letters.
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

SheetElement& SheetBand::Add(SheetElement element) {
  elements.push_back(std::move(element));
  return elements.back();
}

SheetElement* SheetBand::Find(const QString& element_name) {
  for (SheetElement& e : elements)
    if (e.name == element_name) return &e;
  return nullptr;
}

Sheet::Sheet(QString title, bool landscape) : title_(std::move(title)), landscape_(landscape) {}

qreal Sheet::printable_width() const {
  return std::round(((landscape_ ? 297.0 : 210.0) - 2 * kMarginMm) * kUnitsPerMm);
}

qreal Sheet::printable_height() const {
  return std::round(((landscape_ ? 210.0 : 297.0) - 2 * kMarginMm) * kUnitsPerMm);
}

SheetBand& Sheet::AddBand(const QString& name, qreal height) {
  laid_out_ = false;
  SheetBand band;
  band.name = name;
  band.height = height;
  bands_.push_back(std::move(band));
  return bands_.back();
}

SheetBand* Sheet::Find(const QString& name) {
  for (SheetBand& b : bands_)
    if (b.name == name) return &b;
  return nullptr;
}

SheetElement* Sheet::FindElement(const QString& name) {
  for (SheetBand& b : bands_)
    if (SheetElement* e = b.Find(name)) return e;
  return nullptr;
}

void Sheet::Layout() {
  if (laid_out_) return;
  placed_.clear();
  int page = 0;
  qreal top = 0;
  const qreal page_height = printable_height();
  for (SheetBand& band : bands_) {
    if (band.before_print) {
      band.before_print(band);
      band.before_print = nullptr;
    }
    // A growing element pushes the band's bottom down by what it needs beyond its box.
    qreal extra = 0;
    for (SheetElement& e : band.elements) {
      if (!e.visible || !e.grows) continue;
      const qreal needed = ContentHeight(e);
      if (needed > e.rect.height()) {
        extra = std::max(extra, needed - e.rect.height());
        e.rect.setHeight(needed);
      }
    }
    band.height += extra;
    if (top > 0 && top + band.height > page_height) {
      ++page;
      top = 0;
    }
    placed_.push_back({&band, page, top});
    top += band.height;
  }
  laid_out_ = true;
}

int Sheet::page_count() {
  Layout();
  return placed_.empty() ? 1 : placed_.back().page + 1;
}

void Sheet::PaintPage(QPainter& painter, int page) {
  Layout();
  for (const Placed& p : placed_) {
    if (p.page != page) continue;
    painter.save();
    painter.translate(0, p.top);
    painter.setClipRect(QRectF(0, 0, printable_width(), std::max<qreal>(p.band->height, 0)));
    for (const SheetElement& e : p.band->elements) {
      if (!e.visible) continue;
      switch (e.kind) {
        case SheetElement::Kind::kText:
          painter.setFont(e.font);
          painter.setPen(Qt::black);
          painter.drawText(e.rect, e.flags, e.text);
          break;
        case SheetElement::Kind::kRichText:
          if (e.rich) {
            painter.save();
            painter.translate(e.rect.topLeft());
            QAbstractTextDocumentLayout::PaintContext context;
            context.palette.setColor(QPalette::Text, Qt::black);
            context.clip = QRectF(0, 0, e.rect.width(), e.rect.height());
            e.rich->documentLayout()->draw(&painter, context);
            painter.restore();
          }
          break;
        case SheetElement::Kind::kImage:
          if (!e.image.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(e.rect, e.image);
          }
          break;
      }
    }
    painter.restore();
  }
}

bool PrintSheet(Sheet& sheet, QPagedPaintDevice& device) {
  device.setPageLayout(QPageLayout(
      QPageSize(QPageSize::A4), sheet.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
      QMarginsF(Sheet::kMarginMm, Sheet::kMarginMm, Sheet::kMarginMm, Sheet::kMarginMm),
      QPageLayout::Millimeter));
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const int pages = sheet.page_count();
  const qreal scale = device.logicalDpiX() / 96.0;
  for (int page = 0; page < pages; ++page) {
    if (page > 0) device.newPage();
    painter.save();
    painter.scale(scale, scale);
    sheet.PaintPage(painter, page);
    painter.restore();
  }
  painter.end();
  return true;
}

void WriteSheetPdf(Sheet& sheet, const QString& file) {
  // Written beside the target and renamed at the end, so a failed export never leaves a
  // broken file under the dealer's name.
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly))
    throw Error(QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2. Bitte wählen "
                               "Sie einen anderen Ort oder Namen.")
                    .arg(QFileInfo(file).fileName(), out.errorString()));
  {
    QPdfWriter writer(&out);
    writer.setResolution(600);
    writer.setTitle(sheet.title());
    writer.setCreator(QStringLiteral("Karvista"));
    if (!PrintSheet(sheet, writer)) {
      out.cancelWriting();
      throw Error(QStringLiteral("Das Exposé konnte nicht als PDF erzeugt werden."));
    }
  }
  if (!out.commit())
    throw Error(QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2. Bitte prüfen "
                               "Sie den Speicherplatz und die Schreibrechte.")
                    .arg(QFileInfo(file).fileName(), out.errorString()));
}

QImage RenderSheetPage(Sheet& sheet, int page, int dpi) {
  const qreal paper_w = sheet.landscape() ? 297.0 : 210.0;
  const qreal paper_h = sheet.landscape() ? 210.0 : 297.0;
  QImage image(int(std::lround(paper_w / 25.4 * dpi)), int(std::lround(paper_h / 25.4 * dpi)),
               QImage::Format_RGB32);
  image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
  image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const qreal scale = dpi / 96.0;
  painter.scale(scale, scale);
  painter.translate(Sheet::kMarginMm * kUnitsPerMm, Sheet::kMarginMm * kUnitsPerMm);
  sheet.PaintPage(painter, page);
  painter.end();
  return image;
}

}  // namespace karvista::documents
