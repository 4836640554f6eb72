#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QTextDocument;

namespace karvista::documents {

// The small band layout of the printed sheets: bands stacked from top to bottom, each with
// its elements placed in screen units (96 to the inch) from the band's top left. A text or
// rich-text element may grow with its content and the band grows with it. The same sheet
// paints the print preview, the printer and the PDF file.
struct SheetElement {
  enum class Kind { kText, kRichText, kImage };
  Kind kind = Kind::kText;
  QString name;  // for tests and hooks ("Preis1")
  QRectF rect;   // in the band
  QFont font;
  int flags = 0;  // Qt::AlignmentFlag | Qt::TextWordWrap for texts
  QString text;
  std::shared_ptr<QTextDocument> rich;  // kRichText
  QImage image;                         // kImage: drawn into rect
  bool visible = true;
  bool grows = false;  // the text's height decides the element's height
  bool clip = false;   // painted inside rect only
  // kImage: shrinks with its band (keeping its aspect, its top and, with Qt::AlignRight in
  // flags, its right edge) so that `keep_below` units stay free under it.
  bool scales = false;
  qreal keep_below = 0;
};

struct SheetBand {
  QString name;
  qreal height = 0;
  std::deque<SheetElement> elements;  // a deque: references stay valid as elements are added
  // A band with room to spare: where the sheet would spill onto a second page by no more
  // than the bands can give, the band gives up height down to min_height, in the order of
  // shrink_rank (1 first), and its scaling images shrink with it. 0: keeps its height.
  int shrink_rank = 0;
  qreal min_height = 0;
  // Called once before the band is laid out; may change its height or its elements.
  std::function<void(SheetBand&)> before_print;

  SheetElement& Add(SheetElement element);
  SheetElement* Find(const QString& name);
};

class Sheet {
 public:
  // A4; portrait 718 units printable width, landscape 1047, at 10 mm margins.
  Sheet(QString title, bool landscape);

  const QString& title() const { return title_; }
  bool landscape() const { return landscape_; }
  qreal printable_width() const;
  qreal printable_height() const;
  static constexpr qreal kMarginMm = 10.0;

  SheetBand& AddBand(const QString& name, qreal height);
  std::deque<SheetBand>& bands() { return bands_; }
  SheetBand* Find(const QString& name);
  // An element of any band, by name; nullptr when none.
  SheetElement* FindElement(const QString& name);

  // Runs the bands' hooks, grows the elements, lets the shrinking bands give up room when
  // that keeps the sheet on one page, and splits the bands onto pages (a band that does not
  // fit on what is left of a page starts the next one). Idempotent.
  void Layout();
  int page_count();
  // Where the bands went: a band with a growing text that does not fit on what is left of a
  // page is cut between two lines and goes on at the top of the next page, so no text is
  // lost past a page's end; any other band moves to the next page whole.
  struct Placed {
    const SheetBand* band;
    int page;
    qreal top;     // on the page
    qreal offset;  // of this piece in the band
    qreal height;  // of this piece
  };
  const std::vector<Placed>& placed();
  // Paints page `page` (0-based) with the painter's origin at the top left of the printable
  // area and one unit per logical pixel at 96 dpi.
  void PaintPage(QPainter& painter, int page);

 private:
  QString title_;
  bool landscape_;
  std::deque<SheetBand> bands_;
  std::vector<Placed> placed_;
  bool laid_out_ = false;
};

// The fonts of the sheets: one family, pixel heights in units, no hinting, so the preview,
// the printer and the PDF lay a text out alike.
QFont SheetFont(qreal pixel_height, bool bold = false, bool italic = false);
// The device texts are measured on: 96 dpi exactly.
QPaintDevice* MeasureDevice();

// Prints every page onto a printer or a PDF writer: A4, the sheet's orientation, 10 mm
// margins. False when the device cannot be painted on.
bool PrintSheet(Sheet& sheet, QPagedPaintDevice& device);
// Writes the sheet as a PDF file (fonts embedded). Throws karvista::Error (German) when the
// file cannot be written.
void WriteSheetPdf(Sheet& sheet, const QString& file);
// One page as a picture of the whole A4 paper at `dpi`, on white.
QImage RenderSheetPage(Sheet& sheet, int page, int dpi);

}  // namespace karvista::documents
