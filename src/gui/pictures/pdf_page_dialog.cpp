#include "gui/pictures/pdf_page_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "documents/pdf_page_renderer.h"

namespace karvista::gui {

PdfPageDialog::PdfPageDialog(documents::PdfDocument& document, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PdfPageDialog"));
  setWindowTitle(QStringLiteral("PDF-Seite auswählen"));
  resize(760, 620);
  auto* v = new QVBoxLayout(this);
  v->addWidget(new QLabel(
      QStringLiteral(
          "    Das gewählte PDF ist mehrseitig, bitte wählen Sie die gewünschte Seite aus"),
      this));
  auto* h = new QHBoxLayout;
  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("PdfPages"));
  tree_->setHeaderHidden(true);
  tree_->setMaximumWidth(180);
  auto* root = new QTreeWidgetItem(tree_, {QStringLiteral("Seiten")});
  for (int p = 1; p <= document.page_count(); ++p)
    new QTreeWidgetItem(root, {QStringLiteral("Seite %1").arg(p)});
  root->setExpanded(true);
  h->addWidget(tree_);
  viewer_ = new QPdfView(this);
  viewer_->setObjectName(QStringLiteral("PdfViewer"));
  viewer_->setDocument(document.document());
  viewer_->setPageMode(QPdfView::PageMode::SinglePage);
  viewer_->setZoomMode(QPdfView::ZoomMode::FitInView);
  h->addWidget(viewer_, 1);
  v->addLayout(h, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* cancel = new QPushButton(QStringLiteral("Abbruch"), this);
  cancel->setObjectName(QStringLiteral("Abbruch"));
  auto* done = new QPushButton(QStringLiteral("Fertig"), this);
  done->setObjectName(QStringLiteral("Fertig"));
  done->setDefault(true);
  buttons->addWidget(cancel);
  buttons->addWidget(done);
  v->addLayout(buttons);

  connect(tree_, &QTreeWidget::currentItemChanged, this, [this, root](QTreeWidgetItem* item) {
    Select(!item || item == root ? 0 : root->indexOfChild(item) + 1);
  });
  connect(cancel, &QPushButton::clicked, this, [this] {
    page_ = 0;
    reject();
  });
  connect(done, &QPushButton::clicked, this, [this] {
    if (page_ == 0)
      reject();
    else
      accept();
  });
  if (root->childCount() > 0) tree_->setCurrentItem(root->child(0));
}

void PdfPageDialog::Select(int page) {
  page_ = page;
  if (page > 0) viewer_->pageNavigator()->jump(page - 1, QPointF(), 0);
}

int PdfPageDialog::Pick(documents::PdfDocument& document, QWidget* parent) {
  PdfPageDialog dialog(document, parent);
  return dialog.exec() == QDialog::Accepted ? dialog.page() : 0;
}

}  // namespace karvista::gui
