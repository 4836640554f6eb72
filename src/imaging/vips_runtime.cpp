#include "imaging/vips_runtime.h"

#include <malloc.h>
#include <vips/vector.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <mutex>
#include <vector>

#include "base/error.h"
#include "imaging/format_checks.h"
#include "imaging/picture_info.h"

namespace karvista::imaging::internal {
namespace {

// libvips reports recoverable oddities of a file (a JPEG with extra bytes, ...) as glib
// warnings on standard error. Real failures reach us as errors, so the warnings are
// only noise for the dealer's console.
void SilentLog(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

}  // namespace

void EnsureVips() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (VIPS_INIT("karvista") != 0) {
      throw Error(QStringLiteral("Die Bildverarbeitung konnte nicht gestartet werden."));
    }
    // Loaders such as the ImageMagick one were never fuzzed; a picture from the dealer's
    // disk or clipboard is outside input, so only the hardened loaders may read it.
    vips_block_untrusted_set(TRUE);
    // The run-time compiled vector code of liborc 0.4.33 crashes now and then when several
    // pictures are scaled on threads at once (seen in previews, the stock import and tests);
    // the plain C paths give the same pixels and never take the program down.
    vips_vector_set_enabled(FALSE);
    // Every picture is processed once per run; a large cache would only hold memory.
    vips_cache_set_max(50);
    vips_cache_set_max_mem(64 * 1024 * 1024);
    vips_cache_set_max_files(10);
    // Picture-sized buffers get mappings of their own, so that the memory of a picture no
    // longer needed (an undo step, a command's intermediate) goes back to the system at
    // once instead of staying in the heap of whichever worker thread freed it.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    // Fixing that threshold also fixes the one above which free memory at the top of a heap
    // goes back to the system, at 128 KB: then nearly every freed photo of a run was given
    // back and faulted in anew, and with several threads each give-back interrupts the
    // other cores (a third of the picture writers' time). Smaller pieces are kept up to the
    // size of one mapped buffer.
    mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
    g_log_set_handler("VIPS",
                      static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE),
                      SilentLog, nullptr);
  });
}

QString UnreadableMessage() {
  return QStringLiteral(
      "Das Bild kann nicht gelesen werden: Die Datei ist beschädigt, unvollständig oder in "
      "keinem bekannten Bildformat. Bitte wählen Sie ein anderes Bild.");
}

QString TooLargeMessage(qint64 width, qint64 height) {
  return QStringLiteral(
             "Das Bild ist mit %1 x %2 Pixeln zu groß; es können höchstens 100 Megapixel "
             "verarbeitet werden. Bitte verkleinern Sie das Bild mit einem "
             "Bildbearbeitungsprogramm und laden Sie es erneut.")
      .arg(width)
      .arg(height);
}

QString FailedMessage(const QString& detail) {
  QString text = QStringLiteral("Die Bildverarbeitung ist fehlgeschlagen.");
  const QString trimmed = detail.trimmed();
  if (!trimmed.isEmpty()) text += QStringLiteral(" (") + trimmed + QStringLiteral(")");
  return text + QStringLiteral(" Bitte versuchen Sie es mit einem anderen Bild.");
}

void ThrowVipsError(const vips::VError& error) {
  vips_error_clear();
  throw Error(FailedMessage(QString::fromUtf8(error.what()).section(QLatin1Char('\n'), 0, 0)));
}

QString FindBufferLoader(const QByteArray& data) {
  EnsureVips();
  if (data.isEmpty()) return QString();
  const char* name = vips_foreign_find_load_buffer(data.constData(), data.size());
  vips_error_clear();
  if (name == nullptr) return QString();
  // "VipsForeignLoadJpegBuffer" -> "jpeg".
  QString loader = QString::fromUtf8(name);
  loader.remove(QLatin1String("VipsForeignLoad"));
  loader.remove(QLatin1String("Buffer"));
  loader = loader.toLower();
  if (loader == QLatin1String("nsgif")) loader = QStringLiteral("gif");
  // The PDF loader renders documents; PDF pages reach the picture slots through the
  // page renderer, never as picture bytes. The ImageMagick loader is not hardened.
  if (loader.startsWith(QLatin1String("pdf")) || loader.startsWith(QLatin1String("magick"))) {
    return QString();
  }
  return loader;
}

bool LooksLikeBmp(const QByteArray& data) { return data.size() >= 26 && data.startsWith("BM"); }

namespace {

vips::VImage Open(const QByteArray& data, QString* format_out, VipsAccess access, int jpeg_shrink,
                  bool check_structure);

}  // namespace

vips::VImage OpenHeader(const QByteArray& data, QString* format_out) {
  EnsureVips();
  return Open(data, format_out, VIPS_ACCESS_RANDOM, 1, false);
}

vips::VImage OpenForPixels(const QByteArray& data, QString* format_out, VipsAccess access,
                           int jpeg_shrink) {
  return Open(data, format_out, access, jpeg_shrink, true);
}

namespace {

vips::VImage Open(const QByteArray& data, QString* format_out, VipsAccess access, int jpeg_shrink,
                  bool check_structure) {
  EnsureVips();
  const QString loader = FindBufferLoader(data);
  if (loader.isEmpty()) throw Error(UnreadableMessage());
  if (check_structure && ((loader == QLatin1String("gif") && !GifStructureIntact(data)) ||
                          (loader == QLatin1String("jpeg") && !JpegStructureIntact(data)) ||
                          (loader == QLatin1String("png") && !PngStructureIntact(data)))) {
    throw Error(UnreadableMessage());
  }
  vips::VImage image;
  try {
    vips::VOption* options =
        vips::VImage::option()->set("access", access)->set("fail_on", VIPS_FAIL_ON_TRUNCATED);
    if (loader == QLatin1String("jpeg") && jpeg_shrink > 1) options->set("shrink", jpeg_shrink);
    image = vips::VImage::new_from_buffer(data.constData(), data.size(), "", options);
  } catch (const vips::VError&) {
    vips_error_clear();
    throw Error(UnreadableMessage());
  }
  const qint64 pixels =
      static_cast<qint64>(image.width()) * image.height() * jpeg_shrink * jpeg_shrink;
  if (pixels > kMaxPixels) throw Error(TooLargeMessage(image.width(), image.height()));
  if (format_out != nullptr) {
    *format_out = loader == QLatin1String("jp2k") ? QStringLiteral("jpeg2000") : loader;
  }
  return image;
}

}  // namespace

vips::VImage Normalise(const vips::VImage& input) {
  vips::VImage image = input;
  int bands = image.bands();
  const bool alpha = image.has_alpha();
  // Pictures with more channels than colour plus alpha (CMYK+alpha, multi-band TIFF)
  // keep what can be shown.
  const VipsInterpretation in = image.interpretation();
  if (in == VIPS_INTERPRETATION_CMYK) {
    image = image.colourspace(VIPS_INTERPRETATION_sRGB);
  } else if (in == VIPS_INTERPRETATION_GREY16 || in == VIPS_INTERPRETATION_B_W) {
    if (image.format() != VIPS_FORMAT_UCHAR) image = image.colourspace(VIPS_INTERPRETATION_B_W);
  } else if (in == VIPS_INTERPRETATION_sRGB || in == VIPS_INTERPRETATION_RGB16 ||
             in == VIPS_INTERPRETATION_scRGB || in == VIPS_INTERPRETATION_LAB ||
             in == VIPS_INTERPRETATION_XYZ || in == VIPS_INTERPRETATION_HSV ||
             in == VIPS_INTERPRETATION_LCH) {
    if (in != VIPS_INTERPRETATION_sRGB || image.format() != VIPS_FORMAT_UCHAR) {
      image = image.colourspace(VIPS_INTERPRETATION_sRGB);
    }
  }
  if (image.format() != VIPS_FORMAT_UCHAR) {
    image = image.cast(VIPS_FORMAT_UCHAR, vips::VImage::option()->set("shift", true));
  }
  bands = image.bands();
  const int colour_bands = alpha ? bands - 1 : bands;
  if (colour_bands == 2) {
    vips::VImage grey = image.extract_band(0);
    image = alpha ? grey.bandjoin(image.extract_band(bands - 1)) : grey;
  } else if (colour_bands > 3) {
    vips::VImage colour = image.extract_band(0, vips::VImage::option()->set("n", 3));
    image = alpha ? colour.bandjoin(image.extract_band(bands - 1)) : colour;
  }
  const VipsInterpretation target =
      image.bands() <= 2 ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_sRGB;
  if (image.interpretation() != target) {
    image = image.copy(vips::VImage::option()->set("interpretation", target));
  }
  return image;
}

vips::VImage ResizeExactly(vips::VImage image, int width, int height, VipsKernel kernel) {
  const bool alpha = image.has_alpha();
  const VipsInterpretation interpretation = image.interpretation();
  if (alpha) image = image.premultiply();
  const double hscale = static_cast<double>(width) / image.width();
  const double vscale = static_cast<double>(height) / image.height();
  image =
      image.resize(hscale, vips::VImage::option()->set("vscale", vscale)->set("kernel", kernel));
  if (alpha) image = image.unpremultiply();
  image = image.cast(VIPS_FORMAT_UCHAR);
  // libvips rounds the output size itself; the stored sizes of the site are ours.
  if (image.width() != width || image.height() != height) {
    image =
        image.embed(0, 0, width, height, vips::VImage::option()->set("extend", VIPS_EXTEND_COPY));
  }
  return image.copy(vips::VImage::option()->set("interpretation", interpretation));
}

vips::VImage FlattenOnto(const vips::VImage& image, int red, int green, int blue) {
  if (!image.has_alpha()) return image;
  std::vector<double> background;
  if (image.bands() == 2) {
    background = {static_cast<double>((red * 77 + green * 150 + blue * 29) >> 8)};
  } else {
    background = {static_cast<double>(red), static_cast<double>(green), static_cast<double>(blue)};
  }
  vips::VImage flat = image.flatten(vips::VImage::option()->set("background", background));
  return flat.cast(VIPS_FORMAT_UCHAR)
      .copy(vips::VImage::option()->set("interpretation", image.bands() == 2
                                                              ? VIPS_INTERPRETATION_B_W
                                                              : VIPS_INTERPRETATION_sRGB));
}

namespace {

QByteArray TakeBuffer(void* buffer, size_t size) {
  QByteArray bytes(static_cast<const char*>(buffer), static_cast<qsizetype>(size));
  g_free(buffer);
  return bytes;
}

// libvips has no safe BMP writer (only the ImageMagick one), so BMP goes through Qt.
QByteArray EncodeBmp(const vips::VImage& flat) {
  vips::VImage rgb = flat.bands() == 1 ? flat.colourspace(VIPS_INTERPRETATION_sRGB) : flat;
  rgb = rgb.copy_memory();
  size_t size = 0;
  void* memory = rgb.write_to_memory(&size);
  QImage qimage(static_cast<const uchar*>(memory), rgb.width(), rgb.height(), rgb.width() * 3,
                QImage::Format_RGB888);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "BMP");
  const bool ok = writer.write(qimage.convertToFormat(QImage::Format_RGB32));
  g_free(memory);
  if (!ok) throw Error(FailedMessage(writer.errorString()));
  return bytes;
}

}  // namespace

QByteArray EncodeVips(const vips::VImage& image, ImageFormat format) {
  EnsureVips();
  try {
    void* buffer = nullptr;
    size_t size = 0;
    switch (format) {
      case ImageFormat::kJpeg: {
        const vips::VImage flat = FlattenOnto(image, 255, 255, 255);
        flat.write_to_buffer(".jpg", &buffer, &size,
                             vips::VImage::option()->set("Q", kJpegQuality)->set("strip", true));
        break;
      }
      case ImageFormat::kPng:
        image.write_to_buffer(".png", &buffer, &size, vips::VImage::option()->set("strip", true));
        break;
      case ImageFormat::kGif: {
        vips::VImage rgb = image;
        if (rgb.bands() <= 2) rgb = rgb.colourspace(VIPS_INTERPRETATION_sRGB);
        rgb.write_to_buffer(".gif", &buffer, &size, vips::VImage::option()->set("strip", true));
        break;
      }
      case ImageFormat::kBmp:
        return EncodeBmp(FlattenOnto(image, 255, 255, 255));
    }
    return TakeBuffer(buffer, size);
  } catch (const vips::VError& error) {
    ThrowVipsError(error);
  }
}

}  // namespace karvista::imaging::internal
