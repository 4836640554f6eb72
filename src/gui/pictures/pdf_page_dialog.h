#pragma once

#include <QDialog>

class QPdfView;
class QTreeWidget;

namespace karvista::documents {
class PdfDocument;
}

namespace karvista::gui {

// "PDF-Seite auswählen": the pages of a document with several pages as a list under
// "Seiten", the chosen page shown fitted beside it; "Fertig" takes the page, "Abbruch" none.
class PdfPageDialog : public QDialog {
  Q_OBJECT
 public:
  PdfPageDialog(documents::PdfDocument& document, QWidget* parent = nullptr);

  // 0 for the root entry or after "Abbruch".
  int page() const { return page_; }
  QTreeWidget* pages() const { return tree_; }
  QPdfView* viewer() const { return viewer_; }

  // Shows the dialog modally; the page chosen, 0 for none.
  static int Pick(documents::PdfDocument& document, QWidget* parent);

 private:
  void Select(int page);

  QTreeWidget* tree_ = nullptr;
  QPdfView* viewer_ = nullptr;
  int page_ = 1;
};

}  // namespace karvista::gui
