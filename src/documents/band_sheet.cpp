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
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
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

// The band at `height`, its scaling images shrunk so that each keeps its room below.
void ShrinkBand(SheetBand& band, qreal height) {
  band.height = height;
  for (SheetElement& e : band.elements) {
    if (e.kind != SheetElement::Kind::kImage || !e.scales || e.rect.height() <= 0) continue;
    const qreal room = std::max<qreal>(1, height - e.rect.top() - e.keep_below);
    if (e.rect.height() <= room) continue;
    const qreal width = e.rect.width() * room / e.rect.height();
    const qreal left = (e.flags & Qt::AlignRight) ? e.rect.right() - width : e.rect.left();
    e.rect = QRectF(left, e.rect.top(), width, room);
  }
}

// Fits the bands onto one page when the shrinking bands can give what is missing; a sheet
// that would not fit even then keeps every band as it is and goes on to the next page.
void FitOnePage(std::deque<SheetBand>& bands, qreal page_height) {
  qreal total = 0, spare = 0;
  for (const SheetBand& b : bands) {
    total += b.height;
    if (b.shrink_rank > 0) spare += std::max<qreal>(0, b.height - b.min_height);
  }
  qreal excess = total - page_height;
  if (excess <= 0 || excess > spare) return;
  std::vector<SheetBand*> order;
  for (SheetBand& b : bands)
    if (b.shrink_rank > 0) order.push_back(&b);
  std::stable_sort(order.begin(), order.end(), [](const SheetBand* a, const SheetBand* b) {
    return a->shrink_rank < b->shrink_rank;
  });
  for (SheetBand* b : order) {
    if (excess <= 0) break;
    // Whole units, so that the rounding of the bands never pushes the last one over.
    const qreal give = std::min(std::max<qreal>(0, b->height - b->min_height), std::ceil(excess));
    if (give <= 0) continue;
    ShrinkBand(*b, b->height - give);
    excess -= give;
  }
}

// The highest place at or above `y` (in the band) where the band can be cut without
// cutting through a line: above the line of a growing text that `y` falls into, or above
// any other element that `y` falls into.
qreal BreakAbove(const SheetBand& band, qreal y) {
  qreal cut = y;
  bool moved = true;
  while (moved && cut > 0) {
    moved = false;
    for (const SheetElement& e : band.elements) {
      if (!e.visible || e.rect.top() >= cut || e.rect.bottom() <= cut) continue;
      qreal above = e.rect.top();
      if (e.kind == SheetElement::Kind::kRichText && e.rich) {
        const qreal inside = cut - e.rect.top();
        above = cut;
        for (QTextBlock b = e.rich->begin(); b.isValid(); b = b.next()) {
          const QTextLayout* layout = b.layout();
          if (!layout) continue;
          for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const qreal top = layout->position().y() + line.y();
            if (top < inside && top + line.height() > inside) above = e.rect.top() + top;
          }
        }
      }
      if (above < cut) {
        cut = above;
        moved = true;
      }
    }
  }
  return cut;
}

bool Splits(const SheetBand& band) {
  for (const SheetElement& e : band.elements)
    if (e.visible && e.grows && e.kind == SheetElement::Kind::kRichText) return true;
  return false;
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
  }
  FitOnePage(bands_, page_height);
  int page = 0;
  qreal top = 0;
  for (SheetBand& band : bands_) {
    qreal offset = 0;
    for (;;) {
      const qreal rest = band.height - offset;
      const qreal room = page_height - top;
      if (rest <= room) {
        placed_.push_back({&band, page, top, offset, rest});
        top += rest;
        break;
      }
      qreal piece = 0;
      if (Splits(band)) piece = BreakAbove(band, offset + room) - offset;
      // A band that cannot be cut moves to a new page; one taller than a page is cut there.
      if (piece <= 0 && top == 0) piece = room;
      if (piece > 0) {
        placed_.push_back({&band, page, top, offset, piece});
        offset += piece;
      }
      ++page;
      top = 0;
    }
  }
  laid_out_ = true;
}

int Sheet::page_count() {
  Layout();
  return placed_.empty() ? 1 : placed_.back().page + 1;
}

const std::vector<Sheet::Placed>& Sheet::placed() {
  Layout();
  return placed_;
}

void Sheet::PaintPage(QPainter& painter, int page) {
  Layout();
  for (const Placed& p : placed_) {
    if (p.page != page) continue;
    painter.save();
    painter.translate(0, p.top - p.offset);
    painter.setClipRect(QRectF(0, p.offset, printable_width(), std::max<qreal>(p.height, 0)));
    for (const SheetElement& e : p.band->elements) {
      if (!e.visible) continue;
      switch (e.kind) {
        case SheetElement::Kind::kText:
          painter.save();
          if (e.clip) painter.setClipRect(e.rect, Qt::IntersectClip);
          painter.setFont(e.font);
          painter.setPen(Qt::black);
          painter.drawText(e.rect, e.flags, e.text);
          painter.restore();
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
