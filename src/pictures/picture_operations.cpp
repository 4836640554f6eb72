#include "pictures/picture_operations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "base/error.h"
#include "imaging/scaled_size.h"
#include "imaging/thumbnail.h"
#include "pictures/image_editing.h"
#include "store/record_set.h"

namespace karvista::pictures {

using base::Button;
using imaging::ImageFormat;

namespace {

const QString kBild = QStringLiteral("Bild");
const QString kPfad = QStringLiteral("Bild-Pfad");
const QString kBreite = QStringLiteral("Breite");
const QString kHoehe = QStringLiteral("Hoehe");
const QString kSection = QStringLiteral("Allgemein");
const QString kPictureDir = QStringLiteral("Bild-Dir");
const QString kPdfDir = QStringLiteral("PDF-Dir");
const QString kProcessing = QStringLiteral("Bildverarbeitung");
const QString kLoadCaption = QStringLiteral("Bild laden");
const QString kEmptySlot = QStringLiteral("Für diese Funktion muß ein Bild gewählt sein");

// Larger files are no picture of a web page; refused before they are read into memory.
constexpr qint64 kMaxFileBytes = 100ll * 1024 * 1024;

const QString& SizeNote() {
  static const QString note = QStringLiteral(
      "\r\n\r\n(Klicken Sie \"Nein\" wenn Sie das Bild noch drehen oder bearbeiten wollen, "
      "klicken Sie \"Ja\" wenn Sie das Bild so verwenden wollen wie es ist)");
  return note;
}

QString FormatName(ImageFormat format) {
  switch (format) {
    case ImageFormat::kJpeg:
      return QStringLiteral("JPG");
    case ImageFormat::kGif:
      return QStringLiteral("GIF");
    case ImageFormat::kPng:
      return QStringLiteral("PNG");
    case ImageFormat::kBmp:
      return QStringLiteral("BMP");
  }
  return QString();
}

QString FileName(const QString& file) { return QFileInfo(file).fileName(); }

// The bytes of a file, or the reason why not.
QString ReadBytes(const QString& file, QByteArray* out) {
  QFile f(file);
  if (!f.exists())
    return QStringLiteral("Die Datei „%1“ gibt es nicht mehr. Bitte wählen Sie eine andere Datei.")
        .arg(FileName(file));
  if (f.size() > kMaxFileBytes)
    return QStringLiteral(
               "Die Datei „%1“ ist mit %2 MB zu groß für ein Bild der Seite. Bitte verkleinern Sie "
               "das Bild mit einem Bildbearbeitungsprogramm und laden Sie es erneut.")
        .arg(FileName(file))
        .arg(f.size() / (1024 * 1024));
  if (!f.open(QIODevice::ReadOnly))
    return QStringLiteral(
               "Die Datei „%1“ kann nicht gelesen werden. Bitte prüfen Sie, ob Sie die Datei "
               "öffnen dürfen.")
        .arg(FileName(file));
  *out = f.readAll();
  if (out->size() != f.size())
    return QStringLiteral("Die Datei „%1“ konnte nicht vollständig gelesen werden.")
        .arg(FileName(file));
  return QString();
}

// A picture whose bytes are stored as they are must decode to its end: a cut-off JPEG or
// GIF would otherwise go onto the site half grey or with frames missing. A small
// thumbnail decodes every byte (JPEG shrinks while it decodes) at little cost.
void VerifyDecodes(const QByteArray& bytes, const SlotPicture& picture) {
  imaging::MakeThumbnail(bytes, std::min(16, std::max(1, picture.width())), 0, ImageFormat::kPng);
}

// The extension promises a format; the header must keep that promise, since the site names
// the file after the extension and browsers refuse what does not match.
QString CheckLabel(const QString& file, const SlotPicture& picture) {
  const std::optional<ImageFormat> promised = FormatOfExtension(file);
  if (!promised || picture.source_format() == LoaderNameOf(*promised)) return QString();
  const QString found =
      FormatOfLoader(picture.source_format())
          ? FormatName(*FormatOfLoader(picture.source_format())) + QStringLiteral("-Bild")
          : QStringLiteral("Bild im Format „%1“").arg(picture.source_format());
  return QStringLiteral(
             "Die Datei „%1“ trägt die Endung „.%2“, enthält aber ein %3. Bitte speichern Sie "
             "das Bild mit der richtigen Endung oder wählen Sie ein anderes Bild.")
      .arg(FileName(file), QFileInfo(file).suffix(), found);
}

// Reads a file that is stored with its bytes unchanged where it can be: header, label and
// a full decode. Empty error on success.
QString ReadPicture(const QString& file, bool check_label, bool verify, SlotPicture* out) {
  QByteArray bytes;
  QString error = ReadBytes(file, &bytes);
  if (!error.isEmpty()) return error;
  try {
    *out = SlotPicture::FromBytes(bytes);
    if (check_label) {
      error = CheckLabel(file, *out);
      if (!error.isEmpty()) return error;
    }
    if (verify) VerifyDecodes(bytes, *out);
  } catch (const Error& e) {
    return QStringLiteral("„%1“: %2").arg(FileName(file), e.message());
  }
  return QString();
}

// Removes the temporary bitmap of a PDF page on every way out.
struct RemoveFile {
  QString file;
  ~RemoveFile() {
    if (!file.isEmpty()) QFile::remove(file);
  }
};

bool ExceedsLimits(const QSize& size, int max_width, int max_height) {
  return (max_width != 0 && size.width() > max_width) ||
         (max_height != 0 && size.height() > max_height);
}

QString Verbal(const QString& action) {
  if (action == QLatin1String("Drehen")) return QStringLiteral("gedreht");
  if (action == QLatin1String("Verkleinern")) return QStringLiteral("verkleinert");
  return QStringLiteral("bearbeitet");
}

// Runs work(i) for i in [0, count) on a few threads; pixel work only, no tables, no windows.
template <class Work>
void ParallelFor(int count, Work work) {
  const int threads =
      std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::min(4, count));
  std::atomic<int> next{0};
  auto run = [&] {
    for (int i = next++; i < count; i = next++) work(i);
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(run);
  run();
  for (std::thread& t : pool) t.join();
}

}  // namespace

QString LowerCaseAsciiLetters(const QString& text) {
  QString out = text;
  for (QChar& c : out)
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + ('a' - 'A'));
  return out;
}

QString WithExtension(const QString& path, const QString& extension) {
  const QFileInfo info(path);
  const int dot = path.lastIndexOf(QLatin1Char('.'));
  const int slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf('\\'));
  if (info.suffix().isEmpty() || dot < slash) return path + extension;
  return path.left(dot) + extension;
}

PictureOperations::PictureOperations(PictureServices services) : services_(std::move(services)) {
  if (!services_.interaction) throw Error(QStringLiteral("PictureOperations ohne Interaction"));
}

QString PictureOperations::PictureFilter() {
  return QStringLiteral(
      "Bilder (*.jpg *.jpeg *.gif *.png *.bmp *.tif *.tiff *.webp *.pdf);;Alle Dateien (*)");
}

QString PictureOperations::PdfFilter() { return QStringLiteral("PDF (*.pdf)"); }

std::optional<ImageFormat> PictureOperations::BildformatAusEndung(const QString& path) {
  return FormatOfExtension(path);
}

QString PictureOperations::StartFolder(const QString& key) const {
  const QString fallback = services_.program_directory;
  if (!services_.settings) return fallback;
  const QString stored = services_.settings->ReadString(kSection, key, QString());
  return stored.isEmpty() ? fallback : stored;
}

void PictureOperations::RememberFolder(const QString& key, const QString& file) {
  if (!services_.settings) return;
  try {
    services_.settings->WriteString(kSection, key, QFileInfo(file).absolutePath());
  } catch (const Error&) {
    // The next dialog starts elsewhere; the picture itself is not concerned.
  }
}

std::unique_ptr<base::Progress> PictureOperations::Wait(const QString& text) const {
  if (!services_.wait_window) return nullptr;
  return services_.wait_window(text);
}

std::optional<ImageFormat> PictureOperations::AskFormat() { return AskWebFormat(ui()); }

bool PictureOperations::ConfirmAnimation(const SlotPicture& picture, const QString& action) {
  if (picture.frames() <= 1) return true;
  const QString text =
      QStringLiteral(
          "Das Bild ist eine Animation aus %1 Einzelbildern. Beim %2 bleibt nur das erste "
          "Einzelbild erhalten, die Animation geht verloren.\r\nSoll das Bild trotzdem %3 werden?")
          .arg(picture.frames())
          .arg(action, Verbal(action));
  return ui().Ask(kProcessing, text, {Button::kYes, Button::kNo}, base::Icon::kQuestion,
                  Button::kNo) == Button::kYes;
}

bool PictureOperations::PruefeBildgroesse(SlotPicture& picture, int mw, int mh, ImageFormat format,
                                          bool keep_format) {
  if (!keep_format) picture.SetFormat(format);
  const int w = picture.width();
  const int h = picture.height();
  QString question;
  QString done;
  QSize target;
  if (w > mw && h > mh && mw != 0 && mh != 0) {
    question = QStringLiteral(
                   "Das ausgewählte Bild hat eine Breite von %1 Pixel und eine Hoehe von %2 Pixel. "
                   "Es wird empfohlen, an dieser Stelle nur Bilder mit einer maximalen Breite von "
                   "%3 Pixeln und einer maximalen Hoehe von %4 Pixeln einzusetzen. Soll das Bild "
                   "automatisch konvertiert werden?")
                   .arg(w)
                   .arg(h)
                   .arg(mw)
                   .arg(mh);
    target = double(w) / mw > double(h) / mh ? imaging::ScaledToWidth(w, h, mw)
                                             : imaging::ScaledToHeight(w, h, mh);
    done = QStringLiteral("Das Bild wurde auf die gewünschte Breite und Höhe angepaßt.");
  } else if (h > mh && mh != 0) {
    question =
        QStringLiteral(
            "Das ausgewählte Bild hat eine Hoehe von %1 Pixel. Es wird empfohlen, an dieser "
            "Stelle nur Bilder mit einer maximalen Hoehe von %2 Pixeln einzusetzen. Soll das "
            "Bild automatisch konvertiert werden?")
            .arg(h)
            .arg(mh);
    target = imaging::ScaledToHeight(w, h, mh);
    done = QStringLiteral("Das Bild wurde auf die gewünschte Höhe angepaßt.");
  } else if (w > mw && mw != 0) {
    question =
        QStringLiteral(
            "Das ausgewählte Bild hat eine Breite von %1 Pixel. Es wird empfohlen, an dieser "
            "Stelle nur Bilder mit einer maximalen Breite von %2 Pixeln einzusetzen. Soll "
            "das Bild automatisch konvertiert werden?")
            .arg(w)
            .arg(mw);
    target = imaging::ScaledToWidth(w, h, mw);
    done = QStringLiteral("Das Bild wurde auf die gewünschte Breite angepaßt.");
  } else {
    return true;
  }
  const Button answer =
      ui().Ask(kProcessing, question + SizeNote(), {Button::kYes, Button::kNo, Button::kCancel},
               base::Icon::kWarning, Button::kYes);
  if (answer == Button::kCancel) return false;
  if (answer != Button::kYes) return true;
  // Scaling an animation keeps its first frame only; without consent it stays as it is.
  if (!ConfirmAnimation(picture, QStringLiteral("Verkleinern"))) return true;
  {
    auto wait = Wait(QStringLiteral("Verkleinere Bild"));
    picture.Resample(target);
  }
  ui().Info(kProcessing, done);
  return true;
}

bool PictureOperations::Fail(store::RecordSet& set, bool began, const QString& caption,
                             const QString& message) {
  try {
    if (began) set.Cancel();
  } catch (const Error&) {
  }
  ui().ShowError(caption, message);
  return false;
}

bool PictureOperations::Store(store::RecordSet& set, const SlotPicture& picture,
                              const QString& path, const QString& caption) {
  const QByteArray bytes = picture.Bytes();  // encoding may fail; nothing is touched yet
  const bool began = set.state() == store::RecordSet::State::kBrowse;
  try {
    set.Edit();
    set.SetBytes(kBild, bytes);
    set.SetValue(kPfad, path);
    set.SetValue(kBreite, picture.width());
    set.SetValue(kHoehe, picture.height());
    if (!set.Post()) {
      if (began) set.Cancel();
      return false;
    }
  } catch (const Error& e) {
    return Fail(set, began, caption, e.message());
  }
  return true;
}

std::optional<PictureOperations::Loaded> PictureOperations::ReadWebPicture(const QString& file,
                                                                           const QString& caption) {
  Loaded loaded;
  const QString error = ReadPicture(file, true, true, &loaded.picture);
  if (!error.isEmpty()) {
    ui().ShowError(caption, error);
    return std::nullopt;
  }
  loaded.path = LowerCaseAsciiLetters(file);
  // An animation keeps its bytes; its format is not reset by the size check.
  loaded.keep_format =
      loaded.picture.source_format() == QLatin1String("gif") && loaded.picture.frames() > 1;
  return loaded;
}

std::optional<PictureOperations::Loaded> PictureOperations::ReadOtherPicture(
    const QString& file, ImageFormat format, const QString& caption) {
  Loaded loaded;
  const QString error = ReadPicture(file, false, false, &loaded.picture);
  if (!error.isEmpty()) {
    ui().ShowError(caption, error);
    return std::nullopt;
  }
  try {
    loaded.picture.image();  // decoded now: a broken file is told before anything is stored
  } catch (const Error& e) {
    ui().ShowError(caption, QStringLiteral("„%1“: %2").arg(FileName(file), e.message()));
    return std::nullopt;
  }
  loaded.picture.SetFormat(format);
  loaded.path = WithExtension(LowerCaseAsciiLetters(file), imaging::ExtensionFor(format));
  return loaded;
}

std::optional<PictureOperations::Loaded> PictureOperations::RenderPdf(
    const QString& pdf_file, const Limits& limits, std::optional<ImageFormat> format,
    const QString& caption) {
  if (!services_.pdf_loader) return std::nullopt;
  const RenderedPdfPage page = services_.pdf_loader(pdf_file, QSize(limits.width, limits.height));
  if (page.page == 0) return std::nullopt;
  const RemoveFile remove{page.bitmap_file};
  if (!format) format = AskFormat();
  if (!format) return std::nullopt;
  std::optional<Loaded> loaded = ReadOtherPicture(page.bitmap_file, *format, caption);
  if (!loaded) return std::nullopt;
  loaded->path = WithExtension(LowerCaseAsciiLetters(pdf_file), imaging::ExtensionFor(*format));
  return loaded;
}

bool PictureOperations::LadeBild(store::RecordSet& set, int mw, int mh) {
  const QString file = ui().OpenFile(kLoadCaption, StartFolder(kPictureDir), PictureFilter());
  if (file.isEmpty()) return false;
  RememberFolder(kPictureDir, file);
  return LadeBildAusDatei(set, file, mw, mh);
}

bool PictureOperations::LadeBildAusDatei(store::RecordSet& set, const QString& file, int mw,
                                         int mh) {
  try {
    std::optional<Loaded> loaded;
    const QString ext = QFileInfo(file).suffix().toLower();
    if (FormatOfExtension(file)) {
      loaded = ReadWebPicture(file, kLoadCaption);
    } else if (ext == QLatin1String("pdf")) {
      loaded = RenderPdf(file, {mw, mh}, std::nullopt, kLoadCaption);
    } else {
      // Readable first, so that nobody is asked for a format of a file that is no picture.
      SlotPicture probe;
      const QString error = ReadPicture(file, false, false, &probe);
      if (!error.isEmpty()) {
        ui().ShowError(kLoadCaption, error);
        return false;
      }
      const std::optional<ImageFormat> format = AskFormat();
      if (!format) return false;
      loaded = ReadOtherPicture(file, *format, kLoadCaption);
    }
    if (!loaded) return false;
    if (!PruefeBildgroesse(loaded->picture, mw, mh, loaded->picture.format(), loaded->keep_format))
      return false;
    return Store(set, loaded->picture, loaded->path, kLoadCaption);
  } catch (const Error& e) {
    ui().ShowError(kLoadCaption, e.message());
    return false;
  }
}

bool PictureOperations::LadePDFBild(store::RecordSet& set, int mw, int mh) {
  const QString caption = QStringLiteral("PDF laden");
  if (!can_load_pdf()) return false;
  const QString file = ui().OpenFile(caption, StartFolder(kPdfDir), PdfFilter());
  if (file.isEmpty()) return false;
  RememberFolder(kPdfDir, file);
  try {
    std::optional<Loaded> loaded = RenderPdf(file, {mw, mh}, std::nullopt, caption);
    if (!loaded) return false;
    if (!PruefeBildgroesse(loaded->picture, mw, mh, loaded->picture.format(), false)) return false;
    return Store(set, loaded->picture, loaded->path, caption);
  } catch (const Error& e) {
    ui().ShowError(caption, e.message());
    return false;
  }
}

bool PictureOperations::FuegeBildEin(store::RecordSet& set, int mw, int mh) {
  const QString caption = QStringLiteral("Bild einfügen");
  if (!can_paste()) return false;
  try {
    imaging::Image pasted = services_.clipboard();
    if (pasted.IsNull()) {
      ui().Info(caption,
                QStringLiteral("Die Zwischenablage enthält kein Bild. Bitte kopieren Sie zuerst "
                               "ein Bild in die Zwischenablage."));
      return false;
    }
    // The site names its file after the recorded extension, so it names the stored format.
    if (services_.image_editor) {
      const auto edited = services_.image_editor(pasted, QStringLiteral("import.xxx"), true);
      if (!edited || edited->result.isEmpty()) return false;
      const ImageFormat format = FormatOfExtension(edited->file_name).value_or(ImageFormat::kJpeg);
      SlotPicture picture = SlotPicture::FromBytes(edited->result);
      picture.SetFormat(format);
      if (!PruefeBildgroesse(picture, mw, mh, format, false)) return false;
      return Store(set, picture, QStringLiteral("import") + imaging::ExtensionFor(format), caption);
    }
    SlotPicture picture = SlotPicture::FromImage(pasted, ImageFormat::kJpeg);
    if (!PruefeBildgroesse(picture, mw, mh, ImageFormat::kJpeg, false)) return false;
    return Store(set, picture, QStringLiteral("import") + imaging::ExtensionFor(picture.format()),
                 caption);
  } catch (const Error& e) {
    ui().ShowError(caption, e.message());
    return false;
  }
}

bool PictureOperations::BearbeiteBild(store::RecordSet& set, int mw, int mh) {
  const QString caption = QStringLiteral("Bildbearbeitung");
  if (!can_edit()) return false;
  try {
    const QByteArray bytes = set.AsBytes(kBild);
    if (bytes.isEmpty()) {
      ui().ShowError(caption, kEmptySlot);
      return false;
    }
    const SlotPicture current = SlotPicture::FromBytes(bytes);
    if (!ConfirmAnimation(current, QStringLiteral("Bearbeiten"))) return false;
    const QString path = set.AsString(kPfad);
    const auto edited = services_.image_editor(current.image(), path, false);
    if (!edited || edited->result.isEmpty()) return false;
    const QString name = LowerCaseAsciiLetters(edited->file_name);
    const ImageFormat format = FormatOfExtension(name).value_or(current.format());
    SlotPicture picture = SlotPicture::FromBytes(edited->result);
    picture.SetFormat(format);
    if (!PruefeBildgroesse(picture, mw, mh, format, false)) return false;
    const QString stored = FormatOfExtension(name) || name.isEmpty()
                               ? name
                               : WithExtension(name, imaging::ExtensionFor(picture.format()));
    return Store(set, picture, stored, caption);
  } catch (const Error& e) {
    ui().ShowError(caption, e.message());
    return false;
  }
}

bool PictureOperations::DreheBild(store::RecordSet& set, int mw, int angle, int mh) {
  const QString caption = QStringLiteral("Bild links drehen");
  try {
    const QByteArray bytes = set.AsBytes(kBild);
    if (bytes.isEmpty()) {
      ui().ShowError(caption, kEmptySlot);
      return false;
    }
    SlotPicture picture = SlotPicture::FromBytes(bytes);
    if (!ConfirmAnimation(picture, QStringLiteral("Drehen"))) return false;
    const QString path = set.AsString(kPfad);
    const ImageFormat format = FormatOfExtension(path).value_or(picture.format());
    const imaging::Image image = picture.image();
    picture.SetImage(angle % 90 == 0 ? image.RotateQuarter(angle)
                                     : image.Rotate(angle, false, Qt::white));
    if (!PruefeBildgroesse(picture, mw, mh, format, false)) return false;
    // A path that names no storage format ("import.xxx") gets the one stored.
    const QString stored = FormatOfExtension(path) || path.isEmpty()
                               ? path
                               : WithExtension(path, imaging::ExtensionFor(picture.format()));
    return Store(set, picture, stored, caption);
  } catch (const Error& e) {
    ui().ShowError(caption, e.message());
    return false;
  }
}

bool PictureOperations::LoescheBild(store::RecordSet& set) {
  const bool began = set.state() == store::RecordSet::State::kBrowse;
  try {
    set.Edit();
    for (const QString& f : {kPfad, kBild, kHoehe, kBreite}) set.SetNull(f);
    if (!set.Post() && began) set.Cancel();
  } catch (const Error& e) {
    return Fail(set, began, QStringLiteral("Bild löschen"), e.message());
  }
  return true;
}

bool PictureOperations::LadeTeaserBild(store::RecordSet& set, int mw) {
  const QString file = ui().OpenFile(kLoadCaption, StartFolder(kPictureDir), PictureFilter());
  if (file.isEmpty()) return false;
  RememberFolder(kPictureDir, file);
  try {
    std::optional<Loaded> loaded;
    if (QFileInfo(file).suffix().toLower() == QLatin1String("jpg")) {
      loaded = ReadWebPicture(file, kLoadCaption);
    } else {
      SlotPicture probe;
      const QString error = ReadPicture(file, true, false, &probe);
      if (!error.isEmpty()) {
        ui().ShowError(kLoadCaption, error);
        return false;
      }
      loaded = ReadOtherPicture(file, ImageFormat::kJpeg, kLoadCaption);
      // A teaser is a JPEG: what was transparent becomes the white of the teaser box.
      if (loaded && loaded->picture.has_alpha()) {
        loaded->picture.SetImage(loaded->picture.image().ReplaceTransparentWithWhite());
        loaded->picture.SetFormat(ImageFormat::kJpeg);
      }
    }
    if (!loaded) return false;
    if (!PruefeBildgroesse(loaded->picture, mw, 0, ImageFormat::kJpeg, false)) return false;
    return Store(set, loaded->picture, loaded->path, kLoadCaption);
  } catch (const Error& e) {
    ui().ShowError(kLoadCaption, e.message());
    return false;
  }
}

bool PictureOperations::LadeHintergrundBild(store::RecordSet& set, const QString& blob_field,
                                            const QString& path_field) {
  const QString file = ui().OpenFile(kLoadCaption, StartFolder(kPictureDir), PictureFilter());
  if (file.isEmpty()) return false;
  RememberFolder(kPictureDir, file);
  try {
    std::optional<Loaded> loaded;
    const QString ext = QFileInfo(file).suffix().toLower();
    if (ext == QLatin1String("jpg") || ext == QLatin1String("gif")) {
      loaded = ReadWebPicture(file, kLoadCaption);
    } else {
      SlotPicture probe;
      const QString error = ReadPicture(file, true, false, &probe);
      if (!error.isEmpty()) {
        ui().ShowError(kLoadCaption, error);
        return false;
      }
      const std::optional<ImageFormat> format = AskFormat();
      if (!format) return false;
      loaded = ReadOtherPicture(file, *format, kLoadCaption);
    }
    if (!loaded) return false;
    const QByteArray bytes = loaded->picture.Bytes();
    const bool began = set.state() == store::RecordSet::State::kBrowse;
    try {
      set.Edit();
      set.SetBytes(blob_field, bytes);
      set.SetValue(path_field, loaded->path);
      if (!set.Post() && began) set.Cancel();
    } catch (const Error& e) {
      return Fail(set, began, kLoadCaption, e.message());
    }
    return true;
  } catch (const Error& e) {
    ui().ShowError(kLoadCaption, e.message());
    return false;
  }
}

bool PictureOperations::BearbeiteHintergrundBild(store::RecordSet& set, const QString& blob_field,
                                                 const QString& path_field) {
  const QString caption = QStringLiteral("Bildbearbeitung");
  if (!can_edit()) return false;
  try {
    const QByteArray bytes = set.AsBytes(blob_field);
    if (bytes.isEmpty()) {
      ui().ShowError(caption, kEmptySlot);
      return false;
    }
    SlotPicture current;
    {
      auto wait = Wait(QStringLiteral("Grafikverarbeitung: Bitte warten"));
      if (wait) {
        wait->SetMaximum(100);
        wait->SetPosition(0);
      }
      current = SlotPicture::FromBytes(bytes);
      current.image();
      if (wait) wait->SetPosition(100);
    }
    if (!ConfirmAnimation(current, QStringLiteral("Bearbeiten"))) return false;
    const QString path = set.AsString(path_field);
    const auto edited = services_.image_editor(current.image(), path, false);
    if (!edited || edited->result.isEmpty()) return false;
    const QString name = LowerCaseAsciiLetters(edited->file_name);
    const ImageFormat format = FormatOfExtension(name).value_or(current.format());
    SlotPicture picture = SlotPicture::FromBytes(edited->result);
    picture.SetFormat(format);
    const QByteArray out = picture.Bytes();
    const bool began = set.state() == store::RecordSet::State::kBrowse;
    try {
      set.Edit();
      set.SetBytes(blob_field, out);
      set.SetValue(path_field, FormatOfExtension(name) || name.isEmpty()
                                   ? name
                                   : WithExtension(name, imaging::ExtensionFor(format)));
      if (!set.Post() && began) set.Cancel();
    } catch (const Error& e) {
      return Fail(set, began, caption, e.message());
    }
    return true;
  } catch (const Error& e) {
    ui().ShowError(caption, e.message());
    return false;
  }
}

bool PictureOperations::LoescheHintergrundBild(store::RecordSet& set, const QString& blob_field,
                                               const QString& path_field) {
  const bool began = set.state() == store::RecordSet::State::kBrowse;
  try {
    set.Edit();
    set.SetNull(blob_field);
    set.SetNull(path_field);
    if (!set.Post() && began) set.Cancel();
  } catch (const Error& e) {
    return Fail(set, began, QStringLiteral("Bild löschen"), e.message());
  }
  return true;
}

// ---- several files at once ----

int PictureOperations::LadeBilder(store::RecordSet& pictures, const QStringList& files, int mw,
                                  int mh, base::Progress& progress) {
  const QString caption = QStringLiteral("Bilder laden");
  struct Candidate {
    QString file;    // what is read: the picture, or the bitmap of a PDF page
    QString origin;  // what the user chose
    QString path;    // recorded in `Bild-Pfad`
    QSize size;
    bool web = false;  // stored with its bytes where nothing changes them
    bool animation = false;
    std::optional<ImageFormat> format;  // nullopt: the one question decides
  };
  std::vector<Candidate> candidates;
  std::vector<std::unique_ptr<RemoveFile>> bitmaps;
  QStringList refused;

  // First pass, one file at a time: headers and labels, PDF pages, so that every question
  // is asked before any pixel work begins.
  progress.SetCaption(QStringLiteral("Prüfe Bilder"));
  progress.SetMaximum(files.size());
  progress.SetPosition(0);
  bool need_format = false;
  for (const QString& file : files) {
    progress.Step(1);
    progress.ProcessEvents();
    Candidate c;
    c.origin = file;
    c.file = file;
    const QString ext = QFileInfo(file).suffix().toLower();
    if (ext == QLatin1String("pdf")) {
      if (!services_.pdf_loader) {
        refused << QStringLiteral("„%1“: PDF-Dateien können hier nicht geladen werden.")
                       .arg(FileName(file));
        continue;
      }
      const RenderedPdfPage page = services_.pdf_loader(file, QSize(mw, mh));
      if (page.page == 0) continue;
      bitmaps.push_back(std::make_unique<RemoveFile>(RemoveFile{page.bitmap_file}));
      c.file = page.bitmap_file;
    }
    SlotPicture header;
    const bool web = FormatOfExtension(file).has_value();
    const QString error = ReadPicture(c.file, web, false, &header);
    if (!error.isEmpty()) {
      refused << error;
      continue;
    }
    c.size = header.size();
    c.web = web;
    c.animation = header.source_format() == QLatin1String("gif") && header.frames() > 1;
    if (web) {
      c.format = header.format();
      c.path = LowerCaseAsciiLetters(file);
    } else {
      need_format = true;
    }
    candidates.push_back(std::move(c));
  }

  std::optional<ImageFormat> chosen;
  if (need_format) {
    chosen = AskFormat();
    if (!chosen) return 0;
  }
  for (Candidate& c : candidates) {
    if (c.format) continue;
    c.format = chosen;
    c.path = WithExtension(LowerCaseAsciiLetters(c.origin), imaging::ExtensionFor(*chosen));
  }

  // The size question, once for all pictures beyond the limits.
  int oversized = 0;
  for (const Candidate& c : candidates)
    if (!c.animation && ExceedsLimits(c.size, mw, mh)) ++oversized;
  bool scale = false;
  if (oversized > 0) {
    QString limits = QStringLiteral("einer maximalen Breite von %1 Pixeln").arg(mw);
    if (mw == 0) limits = QStringLiteral("einer maximalen Hoehe von %1 Pixeln").arg(mh);
    if (mw != 0 && mh != 0)
      limits += QStringLiteral(" und einer maximalen Hoehe von %1 Pixeln").arg(mh);
    const QString text =
        QStringLiteral(
            "%1 von %2 gewählten Bildern sind größer als empfohlen. Es wird empfohlen, an dieser "
            "Stelle nur Bilder mit %3 einzusetzen. Sollen diese Bilder automatisch konvertiert "
            "werden?")
            .arg(oversized)
            .arg(candidates.size())
            .arg(limits);
    const int answer = ui().Choose(
        kProcessing, text,
        {QStringLiteral("Ja, für alle übernehmen"), QStringLiteral("Nein, für alle übernehmen")});
    if (answer < 0) return 0;
    scale = answer == 0;
  }

  // Second pass: the pixel work on a few threads, a handful of pictures at a time so that
  // memory stays bounded; the records are written here, on this thread, in order.
  struct Result {
    QByteArray bytes;
    QSize size;
    QString error;
  };
  progress.SetCaption(QStringLiteral("Lade Bilder"));
  progress.SetMaximum(static_cast<int>(candidates.size()));
  progress.SetPosition(0);
  int stored = 0;
  const int batch = 8;
  // Four pictures at a time, each pipeline on two threads: all cores busy, memory bounded.
  imaging::SetPipelineThreads(2);
  struct RestoreThreads {
    ~RestoreThreads() { imaging::SetPipelineThreads(0); }
  } restore_threads;
  for (size_t start = 0; start < candidates.size(); start += batch) {
    const int n = static_cast<int>(std::min<size_t>(batch, candidates.size() - start));
    std::vector<Result> results(n);
    ParallelFor(n, [&](int i) {
      const Candidate& c = candidates[start + i];
      Result& r = results[i];
      SlotPicture picture;
      r.error = ReadPicture(c.file, false, false, &picture);
      if (!r.error.isEmpty()) return;
      try {
        if (!c.animation) picture.SetFormat(*c.format);
        const bool shrink = scale && !c.animation && ExceedsLimits(picture.size(), mw, mh);
        if (shrink) {
          picture.Resample(imaging::FitIntoLimits(picture.width(), picture.height(), mw, mh));
        } else if (picture.Unchanged()) {
          VerifyDecodes(picture.Bytes(), picture);
        }
        r.bytes = picture.Bytes();
        r.size = picture.size();
      } catch (const Error& e) {
        r.error = QStringLiteral("„%1“: %2").arg(FileName(c.origin), e.message());
      }
    });
    for (int i = 0; i < n; ++i) {
      const Candidate& c = candidates[start + i];
      Result& r = results[i];
      progress.Step(1);
      progress.ProcessEvents();
      if (!r.error.isEmpty()) {
        refused << r.error;
        continue;
      }
      try {
        if (!pictures.Append()) continue;
        pictures.SetBytes(kBild, r.bytes);
        pictures.SetValue(kPfad, c.path);
        pictures.SetValue(kBreite, r.size.width());
        pictures.SetValue(kHoehe, r.size.height());
        if (pictures.Post())
          ++stored;
        else
          pictures.Cancel();
      } catch (const Error& e) {
        try {
          pictures.Cancel();
        } catch (const Error&) {
        }
        refused << QStringLiteral("„%1“: %2").arg(FileName(c.origin), e.message());
      }
      r.bytes.clear();
    }
  }
  if (!refused.isEmpty()) {
    ui().Warning(caption, QStringLiteral("Diese Dateien wurden nicht geladen:\r\n") +
                              refused.join(QStringLiteral("\r\n")));
  }
  return stored;
}

QString ReadPictureFile(const QString& file, SlotPicture* out, bool verify) {
  return ReadPicture(file, true, verify, out);
}

}  // namespace karvista::pictures
