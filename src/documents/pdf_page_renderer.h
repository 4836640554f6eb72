#pragma once

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>

#include "base/interaction.h"
#include "base/progress.h"

class QPdfDocument;

namespace karvista::documents {

// The PDF document the program has open: at most one at a time, opened for choosing and
// rendering one page.
class PdfDocument {
 public:
  PdfDocument();
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // Opens the file, closing the one open before. A protected file asks for its password
  // through the Interaction (three tries). False when it cannot be opened; the reason has
  // been shown then (also for a cancelled password question, silently).
  bool Open(const QString& file, base::Interaction& interaction);
  void Close();
  bool IsOpen() const;
  QString file_name() const { return file_; }
  int page_count() const;
  // The size of page p (1-based) in points.
  QSizeF PageSize(int page) const;
  // Page p (1-based) at exactly `size` pixels, on white; the null image when it fails.
  QImage Render(int page, const QSize& size) const;
  // For the page viewer of the selector window.
  QPdfDocument* document() const { return document_.get(); }

 private:
  std::unique_ptr<QPdfDocument> document_;
  QString file_;
};

// The pixel size a page of `points` is rendered at: 150 dots per inch, and more where the
// picture slot takes a larger picture (least width or height, 0 = none), so the size check
// only ever scales down. At most 40 megapixels.
QSize RenderSize(const QSizeF& points, const QSize& least);

// The bitmap file of a page: temp folder + PDF name without extension + "_" + page + ".bmp".
QString PageBitmapFile(const QString& temp_folder, const QString& pdf_file, int page);

// Picks a page of a document with several pages (the window "PDF-Seite auswählen"); 0 for
// none.
using PagePicker = std::function<int(PdfDocument& document)>;

struct PdfPageResult {
  int page = 0;  // 0: nothing rendered
  QString file;  // the bitmap file, when a page was rendered
};

// LadePDF: opens the file, lets the picker choose a page when there are several (a single
// page is taken without asking), and renders the page into its bitmap file in the temp
// folder while the wait window shows "Rendere PDF". A file that cannot be opened, a
// cancelled choice or a failed rendering gives page 0; failures are shown with their
// reason.
PdfPageResult LadePDF(
    const QString& pdf_file, const QString& temp_folder, base::Interaction& interaction,
    const PagePicker& picker, const QSize& least_size,
    const std::function<std::unique_ptr<base::Progress>(const QString&)>& wait_window = nullptr);

}  // namespace karvista::documents
