#include "pictures/image_editing.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "base/error.h"
#include "pictures/picture_operations.h"

namespace karvista::pictures {

using base::Button;
using imaging::Image;
using imaging::ImageFormat;

namespace {

const QString kCaption = QStringLiteral("Grafikverarbeitung");
const QString kNoPicture = QStringLiteral("Für diese Funktion muß ein Bild gewählt sein");
// Files beyond this are no picture the editor could hold; refused before they are read.
constexpr qint64 kMaxFileBytes = 200ll * 1024 * 1024;

// A command on a camera picture frees tens of megabytes in the library's worker threads;
// without handing them back the program would keep the high-water mark of every command.
void ReturnFreedMemory() { imaging::ReleaseUnusedMemory(); }

QString FormatQuestion() {
  return QStringLiteral(
             "Das gewählte Bild ist weder im JPG noch im GIF oder PNG-Format.\r\nFür Webgrafiken "
             "sind jedoch nur Bilder im JPG, GIF oder PNG-Format möglich. \r\nBitte wählen Sie "
             "ein Format, in das das Bild konvertiert werden soll.") +
         QStringLiteral("\r\n\r\n") +
         QStringLiteral("Für Fotos empfehlen wir JPG, für Zeichnungen, Diagramme, etc. GIF");
}

}  // namespace

QString CameraStartFolder(const QString& chosen) {
  QDir dir(chosen);
  if (dir.exists(QStringLiteral("DCIM"))) dir.cd(QStringLiteral("DCIM"));
  const QStringList patterns = {"*.jpg", "*.jpeg", "*.png", "*.tif", "*.tiff"};
  QString newest_folder;
  QDateTime newest;
  QDirIterator it(dir.path(), patterns, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info(it.next());
    if (newest_folder.isEmpty() || info.lastModified() > newest) {
      newest = info.lastModified();
      newest_folder = info.absolutePath();
    }
  }
  return newest_folder.isEmpty() ? chosen : newest_folder;
}

std::optional<ImageFormat> AskWebFormat(base::Interaction& ui) {
  const int choice = ui.Choose(
      QStringLiteral("Bildverarbeitung"), FormatQuestion(),
      {QStringLiteral("JPG (Fotos)"), QStringLiteral("GIF (Zeichnungen)"), QStringLiteral("PNG")});
  switch (choice) {
    case 0:
      return ImageFormat::kJpeg;
    case 1:
      return ImageFormat::kGif;
    case 2:
      return ImageFormat::kPng;
    default:
      return std::nullopt;  // "Abbrechen"
  }
}

QStringList ZoomEntries() {
  return {QStringLiteral("Fit"), QStringLiteral("25"),  QStringLiteral("33"),
          QStringLiteral("50"),  QStringLiteral("100"), QStringLiteral("200"),
          QStringLiteral("300"), QStringLiteral("400"), QStringLiteral("600"),
          QStringLiteral("1600")};
}

int ZoomFromText(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  if (!ok) return 100;
  return std::clamp(value, kZoomMinimum, kZoomMaximum);
}

int FitZoom(const QSize& picture, const QSize& view) {
  if (picture.isEmpty() || view.isEmpty()) return 100;
  const double ratio = std::min(static_cast<double>(view.width()) / picture.width(),
                                static_cast<double>(view.height()) / picture.height());
  return std::clamp(static_cast<int>(std::floor(ratio * 100.0)), kZoomMinimum, kZoomMaximum);
}

int AspectFollow(int entered, int this_side, int other_side) {
  // An empty side has no aspect to keep (and nothing to divide by).
  if (this_side <= 0 || other_side <= 0) return 0;
  return static_cast<int>(std::lround(static_cast<double>(entered) * other_side / this_side));
}

ImageEditing::ImageEditing(base::Interaction& ui) : ui_(ui) {}

void ImageEditing::SetPicture(const Image& image) {
  picture_ = image;
  ++revision_;
  undo_.clear();
  ClearSelection();
}

bool ImageEditing::SetInput(const QByteArray& encoded) {
  input_ = encoded;
  try {
    SetPicture(Image::Decode(encoded));
    return true;
  } catch (const Error& e) {
    ui_.ShowError(kCaption, e.message());
    SetPicture(Image());
    return false;
  }
}

bool ImageEditing::Apply(const Image& next) {
  // The step before goes to its file; where that fails it simply stays in memory.
  if (!undo_.empty()) undo_.back()->Spill(undo_folder_.isEmpty() ? QDir::tempPath() : undo_folder_);
  undo_.push_back(std::make_unique<imaging::KeptPicture>(picture_));
  qint64 kept = 0;
  for (const auto& i : undo_) kept += i->bytes();
  while (undo_.size() > 1 && kept > kUndoBudget) {
    kept -= undo_.front()->bytes();
    undo_.pop_front();
  }
  picture_ = next;
  ++revision_;
  modified_ = true;
  ClearSelection();
  ReturnFreedMemory();
  return true;
}

void ImageEditing::Undo() {
  if (undo_.empty()) return;
  try {
    picture_ = undo_.back()->Get();
  } catch (const Error& e) {
    // That step is lost; the picture stays as it is.
    undo_.pop_back();
    ui_.ShowError(QStringLiteral("Rückgängig"), e.message());
    return;
  }
  undo_.pop_back();
  ++revision_;
  modified_ = true;
  ClearSelection();
  ReturnFreedMemory();
}

bool ImageEditing::Refuse(const QString& caption, const QString& text) {
  ui_.ShowError(caption, text);
  return false;
}

bool ImageEditing::Run(const QString& caption, const std::function<Image()>& step) {
  if (!has_picture()) return Refuse(caption, kNoPicture);
  try {
    return Apply(step());
  } catch (const Error& e) {
    return Refuse(caption, e.message());
  }
}

void ImageEditing::SelectRectangle(const QRect& rect) {
  polygon_.clear();
  selection_ = rect.normalized().intersected(QRect(QPoint(0, 0), picture_.size()));
}

void ImageEditing::SelectPolygon(const QPolygon& polygon) {
  SelectRectangle(polygon.boundingRect());
  if (!selection_.isEmpty()) polygon_ = polygon;
}

void ImageEditing::ClearSelection() {
  selection_ = QRect();
  polygon_.clear();
}

bool ImageEditing::Crop() {
  const QString caption = QStringLiteral("Zurechtschneiden");
  if (!has_picture()) return Refuse(caption, kNoPicture);
  if (!has_selection()) {
    return Refuse(caption, QStringLiteral("Bitte wählen Sie zuerst mit der Auswahl einen "
                                          "Ausschnitt des Bildes."));
  }
  const QRect rect = selection_;
  const QPolygon polygon = polygon_;
  return Run(caption, [&] {
    return polygon.isEmpty() ? picture_.Crop(rect)
                             : imaging::CropToPolygon(picture_, polygon, background_);
  });
}

Image ImageEditing::Copy() const {
  if (!has_picture()) return Image();
  if (!has_selection()) return picture_;
  // Outside the polygon the piece is transparent, so that it pastes as the shape it was.
  return polygon_.isEmpty() ? picture_.Crop(selection_)
                            : imaging::CropToPolygon(picture_, polygon_, QColor());
}

Image ImageEditing::Cut() {
  const QString caption = QStringLiteral("Ausschneiden");
  if (!has_picture()) {
    Refuse(caption, kNoPicture);
    return Image();
  }
  try {
    const Image piece = Copy();
    const QRect rect = has_selection() ? selection_ : QRect(QPoint(0, 0), picture_.size());
    const Image blank = Image::Blank(rect.width(), rect.height(), background_);
    const Image filled = picture_.Insert(blank, rect);
    Apply(polygon_.isEmpty() ? filled : imaging::ReplaceInsidePolygon(picture_, filled, polygon_));
    return piece;
  } catch (const Error& e) {
    Refuse(caption, e.message());
    return Image();
  }
}

bool ImageEditing::Paste(const Image& image) {
  if (image.IsNull()) {
    return Refuse(QStringLiteral("Einfügen"),
                  QStringLiteral("Die Zwischenablage enthält kein Bild. Bitte kopieren Sie "
                                 "zuerst ein Bild in die Zwischenablage."));
  }
  return Apply(image);
}

bool ImageEditing::PasteToRect(const Image& image) {
  const QString caption = QStringLiteral("Paste to Rect");
  if (!has_picture()) return Refuse(caption, kNoPicture);
  if (image.IsNull()) {
    return Refuse(caption, QStringLiteral("Die Zwischenablage enthält kein Bild. Bitte kopieren "
                                          "Sie zuerst ein Bild in die Zwischenablage."));
  }
  if (!has_selection()) {
    return Refuse(caption, QStringLiteral("Bitte wählen Sie zuerst mit der Auswahl das Rechteck, "
                                          "in das eingefügt werden soll."));
  }
  const QRect rect = selection_;
  const QPolygon polygon = polygon_;
  return Run(caption, [&] {
    const Image pasted = picture_.Insert(image, rect);
    return polygon.isEmpty() ? pasted : imaging::ReplaceInsidePolygon(picture_, pasted, polygon);
  });
}

bool ImageEditing::RotateLeft() {
  return Run(QStringLiteral("Drehen"), [&] { return picture_.RotateQuarter(90); });
}

bool ImageEditing::RotateRight() {
  return Run(QStringLiteral("Drehen"), [&] { return picture_.RotateQuarter(-90); });
}

bool ImageEditing::Rotate(double degrees, bool antialias) {
  if (has_picture() && std::fmod(degrees, 360.0) == 0.0) return false;
  return Run(QStringLiteral("Drehen"), [&] {
    if (std::fmod(degrees, 90.0) == 0.0) return picture_.RotateQuarter(static_cast<int>(degrees));
    return picture_.Rotate(degrees, antialias, background_);
  });
}

bool ImageEditing::MirrorVertical() {
  return Run(QStringLiteral("Vertikal spiegeln"), [&] { return picture_.MirrorVertical(); });
}

bool ImageEditing::MirrorHorizontal() {
  return Run(QStringLiteral("Horizontal spiegeln"), [&] { return picture_.MirrorHorizontal(); });
}

bool ImageEditing::Resample(int width, int height, imaging::ResampleFilter filter) {
  const QString caption = QStringLiteral("Größe ändern");
  if (!has_picture()) return Refuse(caption, kNoPicture);
  if (width < 1 || height < 1) return false;
  if (QSize(width, height) == picture_.size()) return false;
  return Run(caption, [&] { return picture_.Resample(width, height, filter); });
}

bool ImageEditing::ResizeCanvas(int width, int height) {
  const QString caption = QStringLiteral("Größe ändern");
  if (!has_picture()) return Refuse(caption, kNoPicture);
  if (width < 1 || height < 1) return false;
  if (QSize(width, height) == picture_.size()) return false;
  return Run(caption, [&] { return picture_.ResizeCanvas(width, height, background_); });
}

bool ImageEditing::Greyscale() {
  return Run(QStringLiteral("Graustufen"), [&] { return picture_.Greyscale(); });
}

bool ImageEditing::Negative() {
  return Run(QStringLiteral("Farben umkehren"), [&] { return picture_.Negative(); });
}

bool ImageEditing::TrueColour() {
  return Run(QStringLiteral("Truecolor"), [&] { return picture_.ToTrueColour(background_); });
}

bool ImageEditing::ReduceColours(const QString& entered) {
  bool ok = false;
  int colours = entered.trimmed().toInt(&ok);
  if (!ok) colours = 0;
  if (!has_picture()) return Refuse(QStringLiteral("Farben verringern"), kNoPicture);
  if (colours <= 0) return false;
  return Run(QStringLiteral("Farben verringern"), [&] { return picture_.ReduceColours(colours); });
}

QString ImageEditing::CountColoursText() const {
  if (!has_picture()) return kNoPicture;
  return QStringLiteral("Das Bild hat ") + QString::number(picture_.CountColours()) +
         QStringLiteral(" verwendete Farben.");
}

bool ImageEditing::BlackWhite(BlackWhiteMethod method, const QString& value, bool automatic) {
  const QString caption = QStringLiteral("In schwarz/Weiß umrechnen");
  if (method == BlackWhiteMethod::kOrdered) {
    return Run(caption, [&] { return picture_.DitherOrdered(); });
  }
  if (automatic) return Run(caption, [&] { return picture_.ThresholdAuto(); });
  bool ok = false;
  int threshold = value.trimmed().toInt(&ok);
  if (!ok) threshold = 0;
  return Run(caption, [&] { return picture_.Threshold(threshold); });
}

bool ImageEditing::AdjustColours(const imaging::ColourAdjustment& adjustment) {
  const QString caption = QStringLiteral("Farbeinstellungen");
  if (has_picture() && adjustment.IsNeutral()) return false;
  return Run(caption, [&] { return imaging::AdjustColours(picture_, adjustment); });
}

std::optional<imaging::Histogram> ImageEditing::ComputeHistogram() const {
  if (!has_picture()) {
    ui_.ShowError(QStringLiteral("Histogram"), kNoPicture);
    return std::nullopt;
  }
  try {
    return imaging::ComputeHistogram(picture_);
  } catch (const Error& e) {
    ui_.ShowError(QStringLiteral("Histogram"), e.message());
    return std::nullopt;
  }
}

bool ImageEditing::ApplyEffect(imaging::Effect effect, int strength) {
  return Run(QStringLiteral("Effekte"),
             [&] { return imaging::ApplyEffect(picture_, effect, strength); });
}

bool ImageEditing::Merge(const QString& file, int opacity_percent) {
  const QString caption = QStringLiteral("Merge");
  if (!has_picture()) return Refuse(caption, kNoPicture);
  const std::optional<Image> overlay = ReadPictureFile(caption, file);
  if (!overlay) return false;
  const QPoint at = has_selection() ? selection_.topLeft() : QPoint(0, 0);
  return Run(caption, [&] { return imaging::Merge(picture_, *overlay, at, opacity_percent); });
}

bool ImageEditing::StampHiddenText(const QString& text) {
  const QString caption = QStringLiteral("Versteckter Text");
  if (!has_picture()) return Refuse(caption, kNoPicture);
  if (text.isEmpty()) {
    return Refuse(caption, QStringLiteral("Bitte geben Sie den Text ein, der unsichtbar in das "
                                          "Bild geschrieben werden soll."));
  }
  if (!Run(caption, [&] { return imaging::StampHiddenText(picture_, text); })) return false;
  ui_.Info(caption, QStringLiteral("Der Text wurde unsichtbar in das Bild geschrieben. Er bleibt "
                                   "nur erhalten, wenn das Bild als PNG, TIFF oder BMP "
                                   "gespeichert wird; als JPG oder GIF geht er verloren."));
  return true;
}

QString ImageEditing::HiddenTextReport() const {
  if (!has_picture()) return kNoPicture;
  try {
    const std::optional<QString> text = imaging::ReadHiddenText(picture_);
    if (!text) return QStringLiteral("Das Bild enthält keinen versteckten Text.");
    return QStringLiteral("Das Bild enthält den versteckten Text:\r\n") + *text;
  } catch (const Error& e) {
    return e.message();
  }
}

bool ImageEditing::Acquire(const Image& image) {
  if (image.IsNull()) {
    return Refuse(QStringLiteral("Scannen"), QStringLiteral("Es wurde kein Bild geliefert. Bitte "
                                                            "versuchen Sie es noch einmal."));
  }
  return Apply(image);
}

bool ImageEditing::Clear() {
  if (!has_picture()) return false;
  return Apply(Image());
}

bool ImageEditing::ClosePicture() {
  if (!has_picture()) return false;
  return Apply(Image());
}

std::optional<Image> ImageEditing::ReadPictureFile(const QString& caption, const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) {
    Refuse(caption, QStringLiteral("Die Datei „%1“ kann nicht geöffnet werden. Bitte "
                                   "prüfen Sie, ob sie vorhanden und lesbar ist.")
                        .arg(QFileInfo(file).fileName()));
    return std::nullopt;
  }
  if (in.size() > kMaxFileBytes) {
    Refuse(caption, QStringLiteral("Die Datei „%1“ ist zu groß für ein Bild. Bitte wählen "
                                   "Sie ein anderes Bild.")
                        .arg(QFileInfo(file).fileName()));
    return std::nullopt;
  }
  try {
    return Image::Decode(in.readAll());
  } catch (const Error& e) {
    Refuse(caption, e.message());
    return std::nullopt;
  }
}

bool ImageEditing::Open(const QString& file) {
  const std::optional<Image> image = ReadPictureFile(QStringLiteral("Öffnen"), file);
  if (!image) return false;
  Apply(*image);
  file_name_ = file;
  return true;
}

bool ImageEditing::Save(const QString& file) {
  const QString caption = QStringLiteral("Speichern");
  if (!has_picture()) return Refuse(caption, kNoPicture);
  const QString ext = QFileInfo(file).suffix().toLower();
  QByteArray bytes;
  try {
    if (ext == QLatin1String("tif") || ext == QLatin1String("tiff")) {
      bytes = picture_.EncodeTiff();
    } else if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) {
      bytes = picture_.Encode(ImageFormat::kJpeg);
    } else if (ext == QLatin1String("png")) {
      bytes = picture_.Encode(ImageFormat::kPng);
    } else if (ext == QLatin1String("gif")) {
      bytes = picture_.Encode(ImageFormat::kGif);
    } else if (ext == QLatin1String("bmp")) {
      bytes = picture_.Encode(ImageFormat::kBmp);
    } else {
      return Refuse(caption, QStringLiteral("Bilder können als TIFF, JPEG, GIF, PNG oder BMP "
                                            "gespeichert werden. Bitte wählen Sie eine dieser "
                                            "Endungen (zum Beispiel „.tif“)."));
    }
  } catch (const Error& e) {
    return Refuse(caption, e.message());
  }
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
    return Refuse(caption, QStringLiteral("Das Bild konnte nicht als „%1“ gespeichert werden. "
                                          "Bitte prüfen Sie den Ordner und den freien Platz.")
                               .arg(QFileInfo(file).fileName()));
  }
  file_name_ = file;
  return true;
}

bool ImageEditing::WriteResult() {
  result_.clear();
  if (!has_picture()) {
    return Refuse(kCaption, QStringLiteral("Es ist kein Bild geöffnet, ein leeres Bild kann nicht "
                                           "in Karvista übernommen werden. Bitte öffnen Sie ein "
                                           "Bild, machen Sie das Schließen oder Löschen mit "
                                           "„Rückgängig“ rückgängig, oder wählen Sie „Abbruch“."));
  }
  // Only these three, compared exactly: another spelling goes through the format choice.
  std::optional<ImageFormat> format;
  if (file_name_.endsWith(QLatin1String(".jpg"))) format = ImageFormat::kJpeg;
  if (file_name_.endsWith(QLatin1String(".gif"))) format = ImageFormat::kGif;
  if (file_name_.endsWith(QLatin1String(".png"))) format = ImageFormat::kPng;
  QString name = file_name_;
  if (!format) {
    format = AskWebFormat(ui_);
    if (!format) return false;
    name = WithExtension(file_name_, imaging::ExtensionFor(*format));
  }
  try {
    result_ = picture_.Encode(*format);
  } catch (const Error& e) {
    result_.clear();
    return Refuse(kCaption, e.message());
  }
  file_name_ = name;
  return true;
}

ImageEditing::Close ImageEditing::RequestClose() {
  if (!modified_) {
    result_.clear();
    return Close::kClose;
  }
  const Button answer =
      ui_.Ask(kCaption, QStringLiteral("Geändertes Bild in Karvista übernehmen?"),
              {Button::kYes, Button::kNo, Button::kCancel}, base::Icon::kQuestion, Button::kYes);
  if (answer == Button::kCancel) return Close::kStayOpen;
  if (answer == Button::kNo) {
    Abort();
    return Close::kClose;
  }
  return WriteResult() ? Close::kClose : Close::kStayOpen;
}

}  // namespace karvista::pictures
