#include "gui/editor/picture_panel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace karvista::gui {

PicturePanel::PicturePanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PicturePanel"));
  setMinimumWidth(250);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(6, 6, 6, 6);
  auto* box = new QGroupBox(QStringLiteral("Bild"), this);
  picture_box_ = box;
  auto* bv = new QVBoxLayout(box);
  view_ = new DBPictureView(box);
  bv->addWidget(view_, 1);
  auto* g = new QGridLayout;
  g->setSpacing(4);
  const struct {
    PictureCommand command;
    const char* text;
    const char* hint;
  } commands[] = {
      {PictureCommand::kLoad, "Bild laden", "Ein Bild von der Festplatte laden"},
      {PictureCommand::kDelete, "Bild löschen", "Das Bild des Datensatzes entfernen"},
      {PictureCommand::kLoadPdf, "PDF laden", "Eine Seite einer PDF-Datei als Bild laden"},
      {PictureCommand::kPaste, "Einfügen", "Ein Bild aus der Zwischenablage einfügen"},
      {PictureCommand::kRotateLeft, "Links drehen", "Das Bild um 90° nach links drehen"},
      {PictureCommand::kRotateRight, "Rechts drehen", "Das Bild um 90° nach rechts drehen"},
      {PictureCommand::kEdit, "Bearbeiten", "Das Bild im Bildeditor bearbeiten"},
      {PictureCommand::kExpose, "Expose", "Exposé des Datensatzes drucken"},
      {PictureCommand::kPictures, "+Bilder (0)", "Weitere Bilder des Datensatzes"},
      {PictureCommand::kFiles, "+Dateien (0)", "Dateien zum Herunterladen"},
  };
  int i = 0;
  for (const auto& c : commands) {
    auto* b = new QPushButton(QString::fromUtf8(c.text), box);
    b->setToolTip(QString::fromUtf8(c.hint));
    b->setEnabled(false);
    const PictureCommand command = c.command;
    connect(b, &QPushButton::clicked, this, [this, command] {
      if (auto h = handlers_.value(command)) h(command, binding_);
    });
    buttons_.insert(c.command, b);
    g->addWidget(b, i / 2, i % 2);
    ++i;
  }
  bv->addLayout(g);
  v->addWidget(box, 3);

  auto* list_box = new QGroupBox(QStringLiteral("Schnellauswahl"), this);
  auto* lv = new QVBoxLayout(list_box);
  quick_ = new QuickList(list_box);
  lv->addWidget(quick_);
  v->addWidget(list_box, 2);
}

void PicturePanel::SetHandler(PictureCommand command, Handler handler) {
  handlers_.insert(command, std::move(handler));
  UpdateButtons();
}

bool PicturePanel::Offered(PictureCommand command) const {
  const editor::PageBinding& b = binding_;
  if (b.picture_panel == editor::PicturePanel::kHidden) return false;
  switch (command) {
    case PictureCommand::kPictures:
      return b.pictures;
    case PictureCommand::kFiles:
      return b.files;
    case PictureCommand::kExpose:
      return b.expose;
    default:
      return b.picture_panel == editor::PicturePanel::kShown;
  }
}

void PicturePanel::Bind(const editor::PageBinding& binding, DataSource* picture) {
  binding_ = binding;
  view_->ResetBackground();
  view_->Bind(binding.picture_panel == editor::PicturePanel::kHidden ? nullptr : picture);
  picture_box_->setVisible(binding.picture_panel != editor::PicturePanel::kHidden);
  SetCounts(QStringLiteral("+Bilder (0)"), QStringLiteral("+Dateien (0)"));
  UpdateButtons();
}

void PicturePanel::SetLocked(bool locked) {
  locked_ = locked;
  UpdateButtons();
}

void PicturePanel::SetCounts(const QString& pictures, const QString& documents) {
  buttons_[PictureCommand::kPictures]->setText(pictures);
  buttons_[PictureCommand::kFiles]->setText(documents);
}

void PicturePanel::UpdateButtons() {
  for (auto it = buttons_.begin(); it != buttons_.end(); ++it) {
    // A dealer-system record keeps its pictures; only the exposé stays available.
    const bool lock = locked_ && it.key() != PictureCommand::kExpose;
    it.value()->setEnabled(Offered(it.key()) && handlers_.contains(it.key()) && !lock);
  }
}

}  // namespace karvista::gui
