#include "gui/imageeditor/image_editor_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <cstdlib>

#include "base/error.h"
#include "base/ini_file.h"
#include "base/paths.h"
#include "base/release.h"
#include "gui/imageeditor/image_editor_dialogs.h"
#include "gui/imageeditor/image_tools_dialogs.h"
#include "gui/preview/browser_window.h"
#include "imaging/qimage_conversion.h"
#include "imaging/sane_scanner.h"

namespace karvista::gui {
namespace {

const QString kSection = QStringLiteral("Allgemein");
const QString kFolderKey = QStringLiteral("GM-Bild-Dir");
const QString kCaption = QStringLiteral("Grafikverarbeitung");
const QString kSourceKey = QStringLiteral("GM-Scanner");
const QString kCameraKey = QStringLiteral("GM-Kamera-Dir");
// Scans come at this resolution in colour: enough for a document or a photo on the site.
constexpr int kScanResolution = 150;

QString Plain(QString text) { return text.remove(QLatin1Char('&')); }

}  // namespace

// --- ImageCanvas

ImageCanvas::ImageCanvas(QWidget* parent) : QWidget(parent) {
  setMouseTracking(false);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageCanvas::SetImage(const QImage& image) {
  image_ = image;
  selection_ = QRect();
  polygon_.clear();
  drawing_.clear();
  resize(sizeHint());
  update();
}

void ImageCanvas::SetZoom(int percent) {
  zoom_ = std::clamp(percent, pictures::kZoomMinimum, pictures::kZoomMaximum);
  resize(sizeHint());
  update();
}

void ImageCanvas::SetSelection(const QRect& rect, const QPolygon& polygon) {
  selection_ = rect;
  polygon_ = polygon;
  update();
}

QSize ImageCanvas::sizeHint() const {
  if (image_.isNull()) return QSize(1, 1);
  return QSize(std::max(1, static_cast<int>(static_cast<qint64>(image_.width()) * zoom_ / 100)),
               std::max(1, static_cast<int>(static_cast<qint64>(image_.height()) * zoom_ / 100)));
}

QPoint ImageCanvas::ToPicture(const QPoint& w) const {
  return QPoint(static_cast<int>(static_cast<qint64>(w.x()) * 100 / zoom_),
                static_cast<int>(static_cast<qint64>(w.y()) * 100 / zoom_));
}

QPoint ImageCanvas::ToWidget(const QPoint& p) const {
  return QPoint(static_cast<int>(static_cast<qint64>(p.x()) * zoom_ / 100),
                static_cast<int>(static_cast<qint64>(p.y()) * zoom_ / 100));
}

void ImageCanvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), palette().dark());
  if (image_.isNull()) return;
  // Only the exposed part is scaled, so a camera picture stays quick at any zoom.
  const QRect target = event->rect().intersected(rect());
  const QRectF source(target.x() * 100.0 / zoom_, target.y() * 100.0 / zoom_,
                      target.width() * 100.0 / zoom_, target.height() * 100.0 / zoom_);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, zoom_ < 100);
  painter.drawImage(QRectF(target), image_, source);
  QPen pen(Qt::black, 1, Qt::DashLine);
  painter.setPen(pen);
  if (dragging_ && tool_ == Tool::kRectangle) {
    painter.drawRect(QRect(drag_start_, drag_now_).normalized());
  } else if (!polygon_.isEmpty()) {
    QPolygon shown;
    for (const QPoint& p : polygon_) shown << ToWidget(p);
    painter.drawPolygon(shown);
  } else if (!selection_.isEmpty()) {
    painter.drawRect(QRect(ToWidget(selection_.topLeft()),
                           ToWidget(selection_.bottomRight() + QPoint(1, 1)) - QPoint(1, 1)));
  }
  if (!drawing_.isEmpty()) {
    QPolygon shown;
    for (const QPoint& p : drawing_) shown << ToWidget(p);
    painter.drawPolyline(shown);
  }
}

void ImageCanvas::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() != Qt::LeftButton) {
    if (tool_ == Tool::kZoom && event->button() == Qt::RightButton) Q_EMIT zoomRequested(zoom_ / 2);
    QWidget::mousePressEvent(event);
    return;
  }
  switch (tool_) {
    case Tool::kRectangle:
      dragging_ = true;
      drag_start_ = drag_now_ = at;
      break;
    case Tool::kPolygon:
      drawing_ << ToPicture(at);
      update();
      break;
    case Tool::kZoom:
      Q_EMIT zoomRequested(zoom_ * 2);
      break;
    case Tool::kMove:
      dragging_ = true;
      drag_start_ = event->globalPosition().toPoint();
      break;
  }
}

void ImageCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  if (tool_ == Tool::kMove) {
    const QPoint now = event->globalPosition().toPoint();
    Q_EMIT scrollBy(drag_start_ - now);
    drag_start_ = now;
    return;
  }
  drag_now_ = event->position().toPoint();
  update();
}

void ImageCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_ || event->button() != Qt::LeftButton) return;
  dragging_ = false;
  if (tool_ == Tool::kRectangle) {
    drag_now_ = event->position().toPoint();
    // The pixels between the two corners: a drag of 400 points selects 400 pixels.
    const QPoint a = ToPicture(drag_start_);
    const QPoint b = ToPicture(drag_now_);
    const QRect r(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QSize(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
    if (!r.isEmpty()) Q_EMIT rectangleSelected(r);
  }
  update();
}

void ImageCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  if (tool_ != Tool::kPolygon) return QWidget::mouseDoubleClickEvent(event);
  if (drawing_.size() >= 3) Q_EMIT polygonSelected(drawing_);
  drawing_.clear();
  update();
}

// --- ImageEditorWindow

ImageEditorWindow::ImageEditorWindow(pictures::ImageEditing& editing, base::IniFile* settings,
                                     QWidget* parent, const QString& sane_library)
    : QDialog(parent),
      editing_(editing),
      settings_(settings),
      scanner_(std::make_unique<imaging::SaneScanner>(
          sane_library.isEmpty() ? QString::fromLatin1(imaging::SaneScanner::kLibrary)
                                 : sane_library)) {
  setWindowTitle(QStringLiteral("Karvista Grafikverarbeitung"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  resize(900, 680);

  canvas_ = new ImageCanvas;
  scroll_ = new QScrollArea(this);
  scroll_->setWidget(canvas_);
  scroll_->setWidgetResizable(false);
  scroll_->setAlignment(Qt::AlignCenter);
  scroll_->setBackgroundRole(QPalette::Dark);

  auto* bar = new QMenuBar(this);
  QMenu* file = bar->addMenu(QStringLiteral("&Datei"));
  Add(file, QStringLiteral("&Öffnen"), [this] { Open(); });
  Add(file, QStringLiteral("S&chliessen"), [this] {
    if (editing_.ClosePicture()) Refresh();
  });
  Add(file, QStringLiteral("&Speichern"), [this] { Save(); });
  Add(file, QStringLiteral("Speichern &unter..."), [this] { SaveAs(); });
  file->addSeparator();
  Add(file, QStringLiteral("Scanner/Kamera aus&wählen"), [this] { ChooseSource(); });
  Add(file, QStringLiteral("&S&cannen/Bild aus Kamera"), [this] { Acquire(); });
  if (!scanner_->available()) {
    // Said in the menu itself, so nobody looks for a scanner that cannot work.
    QAction* missing =
        file->addAction(QStringLiteral("Scanner nicht verfügbar: SANE (libsane1) fehlt"));
    missing->setEnabled(false);
    actions_.insert(QStringLiteral("Scanner nicht verfügbar"), missing);
    for (const char* name : {"Scanner/Kamera auswählen", "Scannen/Bild aus Kamera"}) {
      actions_.value(QString::fromUtf8(name))
          ->setStatusTip(QStringLiteral("Ohne SANE nur Bilder aus dem Kamera-Ordner"));
    }
  }
  file->addSeparator();
  Add(file, QStringLiteral("&Zu Karvista übernehmen"), [this] { Finish(); });
  Add(file, QStringLiteral("Abbruch"), [this] {
    editing_.Abort();
    closing_ = true;
    done(QDialog::Rejected);
  });

  QMenu* edit = bar->addMenu(QStringLiteral("&Bearbeiten"));
  Add(edit, QStringLiteral("&Rückgängig"), [this] {
    editing_.Undo();
    Refresh();
  })->setShortcut(QKeySequence::Undo);
  edit->addSeparator();
  Add(edit, QStringLiteral("&Zurechtschneiden"), [this] {
    if (editing_.Crop()) Refresh();
  });
  Add(edit, QStringLiteral("A&usschneiden"), [this] {
    const imaging::Image piece = editing_.Cut();
    if (!piece.IsNull()) CopyToClipboard(piece);
    Refresh();
  });
  Add(edit, QStringLiteral("&Kopieren"), [this] { CopyToClipboard(editing_.Copy()); });
  Add(edit, QStringLiteral("E&infügen"), [this] {
    if (editing_.Paste(Clipboard())) Refresh();
  });
  Add(edit, QStringLiteral("P&aste to Rect"), [this] {
    if (editing_.PasteToRect(Clipboard())) Refresh();
  });

  QMenu* image = bar->addMenu(QStringLiteral("B&ild"));
  Add(image, QStringLiteral("&Farbeinstellungen"), [this] { AdjustColours(); });
  Add(image, QStringLiteral("H&istogram"), [this] { ShowHistogram(); });
  Add(image, QStringLiteral("&Effekte..."), [this] { Effects(); });
  image->addSeparator();
  Add(image, QStringLiteral("&Hintergrund"), [this] { ChooseBackground(); });
  Add(image, QStringLiteral("Farben &zählen"), [this] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString text = editing_.CountColoursText();
    QApplication::restoreOverrideCursor();
    editing_.ui().Info(kCaption, text);
  });
  Add(image, QStringLiteral("Farben &umkehren"), [this] {
    if (editing_.Negative()) Refresh();
  });
  Add(image, QStringLiteral("&Graustufen"), [this] {
    if (editing_.Greyscale()) Refresh();
  });
  Add(image, QStringLiteral("&Truecolor"), [this] {
    if (editing_.TrueColour()) Refresh();
  });
  Add(image, QStringLiteral("Farben &reduzieren"), [this] { ReduceColours(); });
  Add(image, QStringLiteral("&Schwarz-Weiß"), [this] { BlackWhite(); });
  image->addSeparator();
  Add(image, QStringLiteral("Größe ä&ndern"), [this] { Resample(false); });
  Add(image, QStringLiteral("Größe än&dern1"), [this] { Resample(true); });
  Add(image, QStringLiteral("&Löschen"), [this] {
    if (editing_.Clear()) Refresh();
  });
  Add(image, QStringLiteral("&Drehen"), [this] { Rotate(); });
  Add(image, QStringLiteral("&Vertikal spiegeln"), [this] {
    if (editing_.MirrorVertical()) Refresh();
  });
  Add(image, QStringLiteral("&Horizontal spiegeln"), [this] {
    if (editing_.MirrorHorizontal()) Refresh();
  });

  QMenu* extras = bar->addMenu(QStringLiteral("&Extras"));
  Add(extras, QStringLiteral("&Merge..."), [this] { Merge(); });
  Add(extras, QStringLiteral("Versteckter &Text"), [this] { StampHiddenText(); });
  Add(extras, QStringLiteral("Versteckten Text &lesen"), [this] {
    editing_.ui().Info(QStringLiteral("Versteckter Text"), editing_.HiddenTextReport());
  });
  Add(extras, QStringLiteral("&Zoom-Einstellungen"), [this] {
    zoom_list_->setFocus();
    zoom_list_->lineEdit()->selectAll();
  });

  QMenu* help = bar->addMenu(QStringLiteral("&Hilfe"));
  Add(help, QStringLiteral("&Inhalt"), [this] { OpenHelp(QString()); });
  Add(help, QStringLiteral("&Suchen"), [this] { OpenHelp(QStringLiteral("stichwoerter")); });
  Add(help, QStringLiteral("&Hilfe benutzen"), [this] { OpenHelp(QStringLiteral("hilfe")); });
  help->addSeparator();
  Add(help, QStringLiteral("liesmicho.txt"),
      [this] { ShowTextFile(QStringLiteral("liesmicho.txt")); });
  Add(help, QStringLiteral("neues.txt"), [this] { ShowTextFile(QStringLiteral("neues.txt")); });
  help->addSeparator();
  Add(help, QStringLiteral("In&fo ..."), [this] {
    editing_.ui().Info(QStringLiteral("Info"),
                       QStringLiteral("Karvista Grafikverarbeitung\r\n") + base::ReleaseText());
  });

  // The tool bar: finishing, undo, the quarter turns and the selection tools.
  auto* tools = new QToolBar(this);
  tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
  QAction* done_action = tools->addAction(QStringLiteral("Fertig"), this, [this] { Finish(); });
  actions_.insert(QStringLiteral("Fertig"), done_action);
  tools->addAction(actions_.value(QStringLiteral("Rückgängig")));
  tools->addSeparator();
  QAction* left = tools->addAction(QStringLiteral("Links drehen"), this, [this] {
    if (editing_.RotateLeft()) Refresh();
  });
  QAction* right = tools->addAction(QStringLiteral("Rechts drehen"), this, [this] {
    if (editing_.RotateRight()) Refresh();
  });
  actions_.insert(QStringLiteral("Links drehen"), left);
  actions_.insert(QStringLiteral("Rechts drehen"), right);
  tools->addSeparator();
  auto* group = new QActionGroup(this);
  const QList<std::pair<QString, ImageCanvas::Tool>> tool_list = {
      {QStringLiteral("Rechteck"), ImageCanvas::Tool::kRectangle},
      {QStringLiteral("Polygon"), ImageCanvas::Tool::kPolygon},
      {QStringLiteral("Zoom"), ImageCanvas::Tool::kZoom},
      {QStringLiteral("Verschieben"), ImageCanvas::Tool::kMove}};
  for (const auto& [name, tool] : tool_list) {
    QAction* a = tools->addAction(name);
    a->setCheckable(true);
    a->setChecked(tool == ImageCanvas::Tool::kRectangle);
    group->addAction(a);
    const ImageCanvas::Tool t = tool;
    connect(a, &QAction::triggered, this, [this, t] { canvas_->SetTool(t); });
    actions_.insert(name, a);
  }

  // The context menu of the selection tools.
  context_menu_ = new QMenu(this);
  QAction* unselect = context_menu_->addAction(QStringLiteral("Aus&wahl aufheben"), this, [this] {
    editing_.ClearSelection();
    canvas_->SetSelection(QRect(), QPolygon());
  });
  actions_.insert(QStringLiteral("Auswahl aufheben"), unselect);
  context_menu_->addAction(actions_.value(QStringLiteral("Ausschneiden")));
  context_menu_->addAction(actions_.value(QStringLiteral("Kopieren")));
  context_menu_->addAction(actions_.value(QStringLiteral("Einfügen")));
  QAction* paste_rect = context_menu_->addAction(QStringLiteral("P&aste Rect"), this, [this] {
    if (editing_.PasteToRect(Clipboard())) Refresh();
  });
  actions_.insert(QStringLiteral("Paste Rect"), paste_rect);

  // The zoom list and slider under the view.
  zoom_list_ = new QComboBox(this);
  zoom_list_->setEditable(true);
  zoom_list_->addItems(pictures::ZoomEntries());
  zoom_list_->setCurrentText(QStringLiteral("100"));
  zoom_slider_ = new QSlider(Qt::Horizontal, this);
  zoom_slider_->setRange(pictures::kZoomMinimum, pictures::kZoomMaximum);
  zoom_slider_->setValue(100);
  auto* zoom_row = new QHBoxLayout;
  zoom_row->addWidget(new QLabel(QStringLiteral("Zoom:"), this));
  zoom_row->addWidget(zoom_list_);
  zoom_row->addWidget(zoom_slider_, 1);
  connect(zoom_list_, &QComboBox::textActivated, this, &ImageEditorWindow::ZoomEntered);
  connect(zoom_list_->lineEdit(), &QLineEdit::editingFinished, this,
          [this] { ZoomEntered(zoom_list_->currentText()); });
  connect(zoom_slider_, &QSlider::valueChanged, this, [this](int value) {
    canvas_->SetZoom(value);
    zoom_list_->setCurrentText(QString::number(value));
  });

  connect(canvas_, &ImageCanvas::rectangleSelected, this, [this](const QRect& r) {
    editing_.SelectRectangle(r);
    canvas_->SetSelection(editing_.selection(), QPolygon());
    Refresh();
  });
  connect(canvas_, &ImageCanvas::polygonSelected, this, [this](const QPolygon& p) {
    editing_.SelectPolygon(p);
    canvas_->SetSelection(editing_.selection(), editing_.polygon());
    Refresh();
  });
  connect(canvas_, &ImageCanvas::zoomRequested, this, [this](int z) { SetZoom(z); });
  connect(canvas_, &ImageCanvas::scrollBy, this, [this](const QPoint& d) {
    scroll_->horizontalScrollBar()->setValue(scroll_->horizontalScrollBar()->value() + d.x());
    scroll_->verticalScrollBar()->setValue(scroll_->verticalScrollBar()->value() + d.y());
  });

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(bar);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(tools);
  layout->addWidget(scroll_, 1);
  layout->addLayout(zoom_row);
  ShowPicture();
  Refresh();
}

ImageEditorWindow::~ImageEditorWindow() = default;

QAction* ImageEditorWindow::Add(QMenu* menu, const QString& text,
                                const std::function<void()>& handler) {
  QAction* a = menu->addAction(text);
  if (handler) {
    connect(a, &QAction::triggered, this, [handler] { handler(); });
  } else {
    // Commands of their own later work: present, named, and not yet available.
    a->setEnabled(false);
    a->setData(QStringLiteral("later"));
  }
  actions_.insert(Plain(text), a);
  return a;
}

QAction* ImageEditorWindow::action(const QString& text) const { return actions_.value(text); }

bool ImageEditorWindow::RunDialog(QDialog& dialog) {
  if (dialog_runner) {
    dialog.show();
    dialog_runner(dialog);
    const bool accepted = dialog.result() == QDialog::Accepted;
    dialog.hide();
    return accepted;
  }
  return dialog.exec() == QDialog::Accepted;
}

void ImageEditorWindow::ShowPicture() {
  shown_revision_ = editing_.revision();
  canvas_->SetImage(editing_.has_picture() ? imaging::ToQImage(editing_.picture()) : QImage());
  canvas_->SetSelection(editing_.selection(), editing_.polygon());
}

void ImageEditorWindow::Refresh() {
  // Every change of the picture is shown, also one that keeps its size (colours, effects).
  if (editing_.revision() != shown_revision_) ShowPicture();
  const bool has = editing_.has_picture();
  const bool selected = editing_.has_selection();
  actions_.value(QStringLiteral("Rückgängig"))->setEnabled(editing_.can_undo());
  for (const char* name :
       {"Schliessen",      "Speichern",         "Speichern unter...",  "Kopieren",
        "Hintergrund",     "Farben zählen",     "Farbeinstellungen",   "Histogram",
        "Effekte...",      "Merge...",          "Versteckter Text",    "Versteckten Text lesen",
        "Farben umkehren", "Graustufen",        "Truecolor",           "Farben reduzieren",
        "Schwarz-Weiß",    "Größe ändern",      "Größe ändern1",       "Löschen",
        "Drehen",          "Vertikal spiegeln", "Horizontal spiegeln", "Links drehen",
        "Rechts drehen",   "Ausschneiden"}) {
    if (QAction* a = actions_.value(QString::fromUtf8(name))) a->setEnabled(has);
  }
  for (const char* name : {"Zurechtschneiden", "Paste to Rect", "Paste Rect", "Auswahl aufheben"}) {
    if (QAction* a = actions_.value(QString::fromUtf8(name))) a->setEnabled(has && selected);
  }
}

void ImageEditorWindow::SetZoom(int percent) {
  const int z = std::clamp(percent, pictures::kZoomMinimum, pictures::kZoomMaximum);
  zoom_slider_->setValue(z);  // zooms and writes the list's text
  canvas_->SetZoom(z);
  zoom_list_->setCurrentText(QString::number(z));
}

void ImageEditorWindow::ZoomEntered(const QString& text) {
  if (text == QLatin1String("Fit")) {
    Fit();
    return;
  }
  SetZoom(pictures::ZoomFromText(text));
}

void ImageEditorWindow::Fit() {
  const QSize view = scroll_->viewport()->size() - QSize(2, 2);
  SetZoom(pictures::FitZoom(editing_.picture().size(), view));
}

void ImageEditorWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (fitted_once_) return;
  fitted_once_ = true;
  const QSize view = scroll_->viewport()->size();
  const QSize picture = editing_.picture().size();
  if (picture.width() > view.width() || picture.height() > view.height()) Fit();
}

void ImageEditorWindow::contextMenuEvent(QContextMenuEvent* event) {
  const ImageCanvas::Tool t = canvas_->tool();
  if (t != ImageCanvas::Tool::kRectangle && t != ImageCanvas::Tool::kPolygon) return;
  context_menu_->popup(event->globalPos());
}

void ImageEditorWindow::Finish() {
  if (editing_.RequestClose() == pictures::ImageEditing::Close::kStayOpen) return;
  closing_ = true;
  done(editing_.modified() ? QDialog::Accepted : QDialog::Rejected);
}

void ImageEditorWindow::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->accept();
    return;
  }
  if (editing_.RequestClose() == pictures::ImageEditing::Close::kStayOpen) {
    event->ignore();
    return;
  }
  closing_ = true;
  setResult(editing_.modified() ? QDialog::Accepted : QDialog::Rejected);
  event->accept();
}

void ImageEditorWindow::reject() {
  // Escape and the window's close go through the same question.
  if (closing_) {
    QDialog::reject();
    return;
  }
  Finish();
}

void ImageEditorWindow::Open() {
  QString folder = settings_ ? settings_->ReadString(kSection, kFolderKey, QString()) : QString();
  if (folder.isEmpty()) folder = base::ProgramDirectory();
  const QString file = editing_.ui().OpenFile(
      QStringLiteral("Öffnen"), folder,
      QStringLiteral("Bilder (*.jpg *.jpeg *.png *.gif *.bmp *.tif *.tiff *.webp);;Alle Dateien "
                     "(*)"));
  if (file.isEmpty()) return;
  if (settings_) {
    try {
      settings_->WriteString(kSection, kFolderKey, QFileInfo(file).absolutePath());
    } catch (const Error&) {
      // The next dialog starts elsewhere; the picture is not concerned.
    }
  }
  if (editing_.Open(file)) {
    ShowPicture();
    Refresh();
    Fit();
  }
}

void ImageEditorWindow::Save() {
  const QString ext = QFileInfo(editing_.file_name()).suffix().toLower();
  const QStringList savable = {"tif", "tiff", "jpg", "jpeg", "png", "gif", "bmp"};
  if (editing_.file_name().isEmpty() || !savable.contains(ext)) {
    SaveAs();
    return;
  }
  editing_.Save(editing_.file_name());
}

void ImageEditorWindow::SaveAs() {
  if (!editing_.has_picture()) {
    editing_.Save(QString());  // the message for a missing picture
    return;
  }
  QString folder = settings_ ? settings_->ReadString(kSection, kFolderKey, QString()) : QString();
  if (folder.isEmpty()) folder = base::ProgramDirectory();
  const QString proposal = QDir(folder).filePath(
      QFileInfo(editing_.file_name()).completeBaseName().isEmpty()
          ? QStringLiteral("bild.tif")
          : QFileInfo(editing_.file_name()).completeBaseName() + QStringLiteral(".tif"));
  QString file = editing_.ui().SaveFile(
      QStringLiteral("Speichern unter"), proposal,
      QStringLiteral("TIFF (*.tif);;JPEG (*.jpg);;PNG (*.png);;GIF (*.gif);;BMP (*.bmp)"));
  if (file.isEmpty()) return;
  if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".tif");
  if (QFileInfo::exists(file) &&
      editing_.ui().Ask(QStringLiteral("Speichern unter"),
                        QStringLiteral("Die Datei „%1“ gibt es schon. Soll sie ersetzt werden?")
                            .arg(QFileInfo(file).fileName()),
                        {base::Button::kYes, base::Button::kNo}, base::Icon::kQuestion,
                        base::Button::kNo) != base::Button::kYes) {
    return;
  }
  editing_.Save(file);
}

void ImageEditorWindow::Rotate() {
  if (!editing_.has_picture()) {
    editing_.Rotate(1, false);  // the message for a missing picture
    return;
  }
  RotateDialog dialog(editing_.picture(), this);
  if (!RunDialog(dialog)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool changed = editing_.Rotate(dialog.angle(), dialog.antialias());
  QApplication::restoreOverrideCursor();
  if (changed) Refresh();
}

void ImageEditorWindow::Resample(bool canvas) {
  if (!editing_.has_picture()) {
    // Refused before the dialog, which would divide by the size of an empty picture.
    editing_.Resample(1, 1, imaging::ResampleFilter::kNone);
    return;
  }
  ResampleDialog dialog(editing_.picture().size(), !canvas, this);
  if (!RunDialog(dialog)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool changed =
      canvas ? editing_.ResizeCanvas(dialog.width_value(), dialog.height_value())
             : editing_.Resample(dialog.width_value(), dialog.height_value(), dialog.filter());
  QApplication::restoreOverrideCursor();
  if (changed) Refresh();
}

void ImageEditorWindow::BlackWhite() {
  if (!editing_.has_picture()) {
    editing_.BlackWhite(pictures::BlackWhiteMethod::kOrdered, QString(), false);
    return;
  }
  BlackWhiteDialog dialog(this);
  if (!RunDialog(dialog)) return;
  if (editing_.BlackWhite(dialog.method(), dialog.value(), dialog.automatic())) Refresh();
}

void ImageEditorWindow::ReduceColours() {
  const std::optional<QString> entered = editing_.ui().InputText(
      QStringLiteral("Farben verringern"), QStringLiteral("Gewünschte Farbanzahl:"),
      QStringLiteral("256"), false);
  if (!entered) return;
  if (editing_.ReduceColours(*entered)) Refresh();
}

void ImageEditorWindow::ChooseBackground() {
  const QColor colour =
      QColorDialog::getColor(editing_.background(), this, QStringLiteral("Hintergrund"));
  if (colour.isValid()) editing_.set_background(colour);
}

void ImageEditorWindow::CopyToClipboard(const imaging::Image& image) {
  if (image.IsNull()) return;
  QGuiApplication::clipboard()->setImage(imaging::ToQImage(image));
}

imaging::Image ImageEditorWindow::Clipboard() const {
  return imaging::FromQImage(QGuiApplication::clipboard()->image());
}

void ImageEditorWindow::ShowTextFile(const QString& name) {
  QFile file(base::ProgramDirectory() + name);
  if (!file.open(QIODevice::ReadOnly)) {
    editing_.ui().Info(kCaption, QStringLiteral("Die Datei „%1“ ist nicht vorhanden.").arg(name));
    return;
  }
  editing_.ui().Info(name, QString::fromUtf8(file.read(64 * 1024)));
}

}  // namespace karvista::gui

namespace karvista::gui {

QString ImageEditorWindow::HelpFile() {
  return base::ShareDirectory() + QStringLiteral("help/grafikverarbeitung.html");
}

void ImageEditorWindow::OpenHelp(const QString& anchor) {
  const QString file = HelpFile();
  if (!QFileInfo::exists(file)) {
    editing_.ui().Warning(QStringLiteral("Hilfe"),
                          QStringLiteral("Die Hilfe der Grafikverarbeitung ist nicht installiert. "
                                         "Bitte installieren Sie Karvista neu."));
    return;
  }
  const QString path = anchor.isEmpty() ? file : file + QLatin1Char('#') + anchor;
  if (help_opener) {
    help_opener(path);
    return;
  }
  auto* opener = findChild<PageOpener*>(QStringLiteral("HelpOpener"));
  if (!opener) {
    opener = new PageOpener(editing_.ui(), this);
    opener->setObjectName(QStringLiteral("HelpOpener"));
  }
  opener->Open(path, QStringLiteral("Hilfe"), QStringLiteral("Die Hilfe"));
}

void ImageEditorWindow::AdjustColours() {
  if (!editing_.has_picture()) {
    editing_.AdjustColours({1, 0, 0, 1.0});  // the message for a missing picture
    return;
  }
  ColourDialog dialog(editing_.picture(), this);
  if (!RunDialog(dialog)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool changed = editing_.AdjustColours(dialog.adjustment());
  QApplication::restoreOverrideCursor();
  if (changed) Refresh();
}

void ImageEditorWindow::ShowHistogram() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::optional<imaging::Histogram> histogram = editing_.ComputeHistogram();
  QApplication::restoreOverrideCursor();
  if (!histogram) return;
  HistogramDialog dialog(*histogram, this);
  RunDialog(dialog);
}

void ImageEditorWindow::Effects() {
  if (!editing_.has_picture()) {
    editing_.ApplyEffect(imaging::Effect::kBlur, 1);  // the message for a missing picture
    return;
  }
  EffectsDialog dialog(editing_.picture(), this);
  if (!RunDialog(dialog)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool changed = editing_.ApplyEffect(dialog.effect(), dialog.strength());
  QApplication::restoreOverrideCursor();
  if (changed) Refresh();
}

void ImageEditorWindow::Merge() {
  if (!editing_.has_picture()) {
    editing_.Merge(QString(), 0);  // the message for a missing picture
    return;
  }
  QString folder = settings_ ? settings_->ReadString(kSection, kFolderKey, QString()) : QString();
  if (folder.isEmpty()) folder = base::ProgramDirectory();
  const QString file = editing_.ui().OpenFile(
      QStringLiteral("Merge: zweites Bild wählen"), folder,
      QStringLiteral("Bilder (*.jpg *.jpeg *.png *.gif *.bmp *.tif *.tiff *.webp);;Alle Dateien "
                     "(*)"));
  if (file.isEmpty()) return;
  const std::optional<QString> entered = editing_.ui().InputText(
      QStringLiteral("Merge"),
      QStringLiteral("Deckkraft des zweiten Bildes in Prozent (0 bis 100):"), QStringLiteral("50"),
      false);
  if (!entered) return;
  bool ok = false;
  const int opacity = entered->trimmed().toInt(&ok);
  if (!ok || opacity < 0 || opacity > 100) {
    editing_.ui().ShowError(QStringLiteral("Merge"),
                            QStringLiteral("Die Deckkraft muss eine Zahl von 0 bis 100 sein. "
                                           "Bitte geben Sie sie noch einmal ein."));
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool changed = editing_.Merge(file, opacity);
  QApplication::restoreOverrideCursor();
  if (changed) Refresh();
}

void ImageEditorWindow::StampHiddenText() {
  if (!editing_.has_picture()) {
    editing_.StampHiddenText(QString());  // the message for a missing picture
    return;
  }
  const std::optional<QString> text = editing_.ui().InputText(
      QStringLiteral("Versteckter Text"),
      QStringLiteral("Text, der unsichtbar in das Bild geschrieben wird:"), QString(), false);
  if (!text) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool changed = editing_.StampHiddenText(*text);
  QApplication::restoreOverrideCursor();
  if (changed) Refresh();
}

void ImageEditorWindow::ChooseSource() {
  std::vector<imaging::ScannerDevice> devices;
  QString note;
  if (!scanner_->available()) {
    note = imaging::SaneScanner::MissingMessage();
  } else {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
      devices = scanner_->Devices();
    } catch (const Error& e) {
      note = e.message();
    }
    QApplication::restoreOverrideCursor();
    if (devices.empty() && note.isEmpty()) {
      note = QStringLiteral(
          "SANE findet keinen Scanner. Bitte prüfen Sie, ob der Scanner "
          "angeschlossen und eingeschaltet ist.");
    }
  }
  const QString current =
      settings_ ? settings_->ReadString(kSection, kSourceKey, QString()) : QString();
  const QString camera =
      settings_ ? settings_->ReadString(kSection, kCameraKey, QString()) : QString();
  SourceDialog dialog(devices, note, camera, current, this);
  if (!RunDialog(dialog)) return;
  if (!settings_) return;
  try {
    settings_->WriteString(kSection, kSourceKey, dialog.device());
    settings_->WriteString(kSection, kCameraKey, dialog.camera_folder());
  } catch (const Error& e) {
    editing_.ui().ShowError(QStringLiteral("Scanner/Kamera auswählen"), e.message());
  }
}

void ImageEditorWindow::Acquire() {
  const QString caption = QStringLiteral("Scannen/Bild aus Kamera");
  QString device = settings_ ? settings_->ReadString(kSection, kSourceKey, QString()) : QString();
  QString camera = settings_ ? settings_->ReadString(kSection, kCameraKey, QString()) : QString();
  if (device.isEmpty() && camera.isEmpty()) {
    ChooseSource();
    device = settings_ ? settings_->ReadString(kSection, kSourceKey, QString()) : QString();
    camera = settings_ ? settings_->ReadString(kSection, kCameraKey, QString()) : QString();
    if (device.isEmpty() && camera.isEmpty()) return;
  }
  if (device.isEmpty()) {
    // The camera: its card is mounted as a folder; the dealer picks the picture there.
    if (!QFileInfo(camera).isDir()) {
      editing_.ui().ShowError(caption, QStringLiteral("Der Kamera-Ordner „%1“ ist nicht "
                                                      "erreichbar. Bitte schließen Sie die Kamera "
                                                      "an oder wählen Sie unter „Scanner/Kamera "
                                                      "auswählen“ einen anderen Ordner.")
                                           .arg(QDir::toNativeSeparators(camera)));
      return;
    }
    const QString file = editing_.ui().OpenFile(
        QStringLiteral("Bild aus Kamera"), pictures::CameraStartFolder(camera),
        QStringLiteral("Bilder (*.jpg *.jpeg *.JPG *.JPEG *.png *.tif *.tiff);;Alle Dateien (*)"));
    if (file.isEmpty()) return;
    if (editing_.Open(file)) {
      ShowPicture();
      Refresh();
      Fit();
    }
    return;
  }
  if (!scanner_->available()) {
    editing_.ui().ShowError(caption, imaging::SaneScanner::MissingMessage());
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  imaging::Image scanned;
  QString failure;
  try {
    scanned = scanner_->Scan(device, {kScanResolution, QStringLiteral("Color")});
  } catch (const Error& e) {
    failure = e.message();
  }
  QApplication::restoreOverrideCursor();
  if (!failure.isEmpty()) {
    editing_.ui().ShowError(caption, failure);
    return;
  }
  if (editing_.Acquire(scanned)) {
    ShowPicture();
    Refresh();
    Fit();
  }
}

}  // namespace karvista::gui
