#include "imaging/image.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "base/error.h"
#include "imaging/format_checks.h"
#include "imaging/image_impl.h"
#include "imaging/picture_info.h"
#include "imaging/qimage_conversion.h"
#include "imaging/scaled_size.h"

namespace karvista::imaging {

using internal::PixelBuffer;

namespace {

const QStringList& FilterNames() {
  static const QStringList names = {QStringLiteral("None"),    QStringLiteral("Triangle"),
                                    QStringLiteral("Hermite"), QStringLiteral("Bell"),
                                    QStringLiteral("BSpline"), QStringLiteral("Lanczos3"),
                                    QStringLiteral("Mitchell")};
  return names;
}

std::vector<double> Background(const vips::VImage& image, const QColor& colour) {
  std::vector<double> values;
  if (image.bands() <= 2) {
    values.push_back(qGray(colour.rgb()));
  } else {
    values = {static_cast<double>(colour.red()), static_cast<double>(colour.green()),
              static_cast<double>(colour.blue())};
  }
  if (image.has_alpha()) values.push_back(255.0);
  return values;
}

// A size asked for by the editor's dialogs: at least one pixel each way and within the
// pixel limit.
void CheckTargetSize(int width, int height) {
  if (width < 1 || height < 1) {
    throw Error(QStringLiteral("Breite und Höhe des Bildes müssen mindestens 1 Pixel betragen."));
  }
  if (static_cast<qint64>(width) * height > kMaxPixels) {
    throw Error(internal::TooLargeMessage(width, height));
  }
}

void RequireImage(const Image& image) {
  if (image.IsNull()) throw Error(QStringLiteral("Für diese Funktion muß ein Bild gewählt sein"));
}

Image DecodeBmp(const QByteArray& data) {
  if (!internal::BmpLengthPlausible(data)) throw Error(internal::UnreadableMessage());
  QByteArray copy = data;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "BMP");
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) throw Error(internal::UnreadableMessage());
  if (static_cast<qint64>(size.width()) * size.height() > kMaxPixels) {
    throw Error(internal::TooLargeMessage(size.width(), size.height()));
  }
  QImage image;
  if (!reader.read(&image) || image.isNull()) throw Error(internal::UnreadableMessage());
  return FromQImage(image);
}

}  // namespace

ResampleFilter ResampleFilterFromName(const QString& name) {
  const int index = FilterNames().indexOf(name);
  return index < 0 ? ResampleFilter::kNone : static_cast<ResampleFilter>(index);
}

QString ResampleFilterName(ResampleFilter filter) {
  return FilterNames().value(static_cast<int>(filter));
}

const vips::VImage& ImageAccess::Vips(const Image& image) {
  RequireImage(image);
  return image.impl_->image;
}

Image ImageAccess::Wrap(const vips::VImage& image, int frames) {
  auto impl = std::make_shared<Image::Impl>();
  try {
    impl->image = internal::Normalise(image).copy_memory();
  } catch (const vips::VError& error) {
    internal::ThrowVipsError(error);
  }
  impl->frames = frames;
  return Image(std::move(impl));
}

PixelBuffer ImageAccess::Buffer(const Image& image) {
  const vips::VImage& v = Vips(image);
  PixelBuffer buffer;
  buffer.width = v.width();
  buffer.height = v.height();
  buffer.bands = v.bands();
  // A picture's pixels are in memory (Wrap made them so): one copy, straight from there.
  const size_t size = static_cast<size_t>(v.width()) * v.height() * v.bands();
  const void* memory = vips_image_get_data(v.get_image());
  if (memory == nullptr || VIPS_IMAGE_SIZEOF_IMAGE(v.get_image()) != size) {
    vips_error_clear();
    throw Error(internal::FailedMessage(QString()));
  }
  const auto* bytes = static_cast<const std::uint8_t*>(memory);
  buffer.data.assign(bytes, bytes + size);
  return buffer;
}

Image ImageAccess::FromBuffer(const PixelBuffer& buffer) {
  internal::EnsureVips();
  if (buffer.width < 1 || buffer.height < 1 || buffer.bands < 1 || buffer.bands > 4 ||
      buffer.data.size() != static_cast<size_t>(buffer.width) * buffer.height * buffer.bands) {
    throw Error(internal::FailedMessage(QStringLiteral("ungültige Pixeldaten")));
  }
  // Wrapped without a copy: Wrap's copy into memory is the only one, while buffer lives.
  VipsImage* raw = vips_image_new_from_memory(buffer.data.data(), buffer.data.size(), buffer.width,
                                              buffer.height, buffer.bands, VIPS_FORMAT_UCHAR);
  if (raw == nullptr) {
    vips_error_clear();
    throw Error(internal::FailedMessage(QString()));
  }
  vips::VImage image(raw);
  return Wrap(image.copy(vips::VImage::option()->set(
      "interpretation", buffer.bands <= 2 ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_sRGB)));
}

Image::Image() = default;
Image::~Image() = default;
Image::Image(const Image&) = default;
Image& Image::operator=(const Image&) = default;
Image::Image(Image&&) noexcept = default;
Image& Image::operator=(Image&&) noexcept = default;
Image::Image(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}

Image Image::Decode(const QByteArray& data) {
  internal::EnsureVips();
  if (data.isEmpty()) throw Error(internal::UnreadableMessage());
  if (internal::LooksLikeBmp(data) && internal::FindBufferLoader(data).isEmpty()) {
    return DecodeBmp(data);
  }
  const vips::VImage header = internal::OpenForPixels(data, nullptr, VIPS_ACCESS_RANDOM, 1);
  int frames = 1;
  if (vips_image_get_typeof(header.get_image(), "n-pages") != 0) {
    frames = std::max(1, header.get_int("n-pages"));
  }
  try {
    // copy_memory decodes now, while `data` is alive, and turns a truncated or
    // corrupt file into an error here instead of in some later operation.
    return ImageAccess::Wrap(header, frames);
  } catch (const Error&) {
    throw Error(internal::UnreadableMessage());
  }
}

Image Image::Blank(int width, int height, const QColor& colour) {
  internal::EnsureVips();
  CheckTargetSize(width, height);
  try {
    vips::VImage black =
        vips::VImage::black(width, height, vips::VImage::option()->set("bands", 3));
    std::vector<double> values = {static_cast<double>(colour.red()),
                                  static_cast<double>(colour.green()),
                                  static_cast<double>(colour.blue())};
    vips::VImage filled = (black + values).cast(VIPS_FORMAT_UCHAR);
    return ImageAccess::Wrap(
        filled.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB)));
  } catch (const vips::VError& error) {
    internal::ThrowVipsError(error);
  }
}

Image Image::FromPixels(const QByteArray& pixels, int width, int height, int bands) {
  internal::EnsureVips();
  if (width < 1 || height < 1 || bands < 1 || bands > 4 ||
      pixels.size() != static_cast<qsizetype>(width) * height * bands) {
    throw Error(internal::FailedMessage(QStringLiteral("ungültige Pixeldaten")));
  }
  VipsImage* raw = vips_image_new_from_memory_copy(pixels.constData(), pixels.size(), width, height,
                                                   bands, VIPS_FORMAT_UCHAR);
  if (raw == nullptr) {
    vips_error_clear();
    throw Error(internal::FailedMessage(QString()));
  }
  vips::VImage image(raw);
  return ImageAccess::Wrap(image.copy(vips::VImage::option()->set(
      "interpretation", bands <= 2 ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_sRGB)));
}

QByteArray Image::Encode(ImageFormat format) const {
  return internal::EncodeVips(ImageAccess::Vips(*this), format);
}

QByteArray Image::EncodeTiff() const {
  const vips::VImage& v = ImageAccess::Vips(*this);
  try {
    void* buffer = nullptr;
    size_t size = 0;
    v.write_to_buffer(
        ".tif", &buffer, &size,
        vips::VImage::option()->set("compression", VIPS_FOREIGN_TIFF_COMPRESSION_LZW));
    QByteArray out(static_cast<const char*>(buffer), static_cast<qsizetype>(size));
    g_free(buffer);
    return out;
  } catch (const vips::VError& error) {
    internal::ThrowVipsError(error);
  }
}

bool Image::IsNull() const { return impl_ == nullptr; }
int Image::width() const { return impl_ ? impl_->image.width() : 0; }
int Image::height() const { return impl_ ? impl_->image.height() : 0; }
QSize Image::size() const { return QSize(width(), height()); }
int Image::bands() const { return impl_ ? impl_->image.bands() : 0; }
bool Image::has_alpha() const { return impl_ && impl_->image.has_alpha(); }
int Image::frames() const { return impl_ ? impl_->frames : 0; }

QByteArray Image::Pixels() const {
  const PixelBuffer buffer = ImageAccess::Buffer(*this);
  return QByteArray(reinterpret_cast<const char*>(buffer.data.data()),
                    static_cast<qsizetype>(buffer.data.size()));
}

QColor Image::PixelAt(int x, int y) const {
  const vips::VImage& v = ImageAccess::Vips(*this);
  if (x < 0 || y < 0 || x >= v.width() || y >= v.height()) return QColor();
  try {
    const std::vector<double> p = v.getpoint(x, y);
    if (v.bands() <= 2) {
      const int g = static_cast<int>(p[0]);
      return QColor(g, g, g, v.bands() == 2 ? static_cast<int>(p[1]) : 255);
    }
    return QColor(static_cast<int>(p[0]), static_cast<int>(p[1]), static_cast<int>(p[2]),
                  v.bands() == 4 ? static_cast<int>(p[3]) : 255);
  } catch (const vips::VError& error) {
    internal::ThrowVipsError(error);
  }
}

Image Image::Resample(int width, int height, ResampleFilter filter) const {
  RequireImage(*this);
  CheckTargetSize(width, height);
  if (width == this->width() && height == this->height()) return *this;
  // Shrinking with a kernel that libvips has runs there, on all cores; the editor's
  // other kernels and every enlargement run in our own resampler.
  if (width <= this->width() && height <= this->height()) {
    std::optional<VipsKernel> kernel;
    switch (filter) {
      case ResampleFilter::kNone:
        kernel = VIPS_KERNEL_NEAREST;
        break;
      case ResampleFilter::kTriangle:
        kernel = VIPS_KERNEL_LINEAR;
        break;
      case ResampleFilter::kLanczos3:
        kernel = VIPS_KERNEL_LANCZOS3;
        break;
      case ResampleFilter::kMitchell:
        kernel = VIPS_KERNEL_MITCHELL;
        break;
      default:
        break;
    }
    if (kernel) {
      try {
        return ImageAccess::Wrap(
            internal::ResizeExactly(ImageAccess::Vips(*this), width, height, *kernel), frames());
      } catch (const vips::VError& error) {
        internal::ThrowVipsError(error);
      }
    }
  }
  return ImageAccess::FromBuffer(
      internal::ResamplePixels(ImageAccess::Buffer(*this), width, height, filter));
}

Image Image::ScaleToWidth(int target_width) const {
  RequireImage(*this);
  const QSize size = ScaledToWidth(width(), height(), target_width);
  return Resample(size.width(), size.height(), ResampleFilter::kLanczos3);
}

Image Image::ScaleToHeight(int target_height) const {
  RequireImage(*this);
  const QSize size = ScaledToHeight(width(), height(), target_height);
  return Resample(size.width(), size.height(), ResampleFilter::kLanczos3);
}

Image Image::RotateQuarter(int degrees) const {
  const vips::VImage& v = ImageAccess::Vips(*this);
  int turns = ((degrees / 90) % 4 + 4) % 4;  // counter-clockwise quarter turns
  if (degrees % 90 != 0) return Rotate(degrees, false);
  try {
    switch (turns) {
      case 1:
        return ImageAccess::Wrap(v.rot(VIPS_ANGLE_D270), frames());
      case 2:
        return ImageAccess::Wrap(v.rot(VIPS_ANGLE_D180), frames());
      case 3:
        return ImageAccess::Wrap(v.rot(VIPS_ANGLE_D90), frames());
      default:
        return *this;
    }
  } catch (const vips::VError& error) {
    internal::ThrowVipsError(error);
  }
}

Image Image::Rotate(double degrees, bool antialias, const QColor& background) const {
  const vips::VImage& v = ImageAccess::Vips(*this);
  const double normal = std::fmod(degrees, 360.0);
  if (!antialias && std::fmod(normal, 90.0) == 0.0) {
    return RotateQuarter(static_cast<int>(normal));
  }
  try {
    vips::VInterpolate interpolate =
        vips::VInterpolate::new_from_name(antialias ? "bilinear" : "nearest");
    // libvips turns clockwise for positive angles (its y axis points down); ours turn
    // counter-clockwise like the editor's buttons.
    vips::VImage rotated = v.rotate(-normal, vips::VImage::option()
                                                 ->set("interpolate", interpolate)
                                                 ->set("background", Background(v, background)));
    return ImageAccess::Wrap(rotated.cast(VIPS_FORMAT_UCHAR), frames());
  } catch (const vips::VError& error) {
    internal::ThrowVipsError(error);
  }
}

Image Image::MirrorHorizontal() const {
  try {
    return ImageAccess::Wrap(ImageAccess::Vips(*this).flip(VIPS_DIRECTION_HORIZONTAL), frames());
  } catch (const vips::VError& error) {
    internal::ThrowVipsError(error);
  }
}

Image Image::MirrorVertical() const {
  try {
    return ImageAccess::Wrap(ImageAccess::Vips(*this).flip(VIPS_DIRECTION_VERTICAL), frames());
  } catch (const vips::VError& error) {
    internal::ThrowVipsError(error);
  }
}

Image Image::Crop(const QRect& rect) const {
  const vips::VImage& v = ImageAccess::Vips(*this);
  const QRect clipped = rect.normalized().intersected(QRect(0, 0, v.width(), v.height()));
  if (clipped.isEmpty()) {
    throw Error(QStringLiteral("Der gewählte Ausschnitt liegt außerhalb des Bildes."));
  }
  try {
    return ImageAccess::Wrap(
        v.extract_area(clipped.x(), clipped.y(), clipped.width(), clipped.height()), frames());
  } catch (const vips::VError& error) {
    internal::ThrowVipsError(error);
  }
}

Image Image::ResizeCanvas(int width, int height, const QColor& background) const {
  const vips::VImage& v = ImageAccess::Vips(*this);
  CheckTargetSize(width, height);
  try {
    vips::VImage part =
        v.extract_area(0, 0, std::min(width, v.width()), std::min(height, v.height()));
    vips::VImage canvas = part.embed(0, 0, width, height,
                                     vips::VImage::option()
                                         ->set("extend", VIPS_EXTEND_BACKGROUND)
                                         ->set("background", Background(v, background)));
    return ImageAccess::Wrap(canvas, frames());
  } catch (const vips::VError& error) {
    internal::ThrowVipsError(error);
  }
}

Image Image::Insert(const Image& piece, const QRect& rect) const {
  const vips::VImage& v = ImageAccess::Vips(*this);
  RequireImage(piece);
  const QRect target = rect.normalized();
  if (target.isEmpty() || !target.intersects(QRect(0, 0, v.width(), v.height()))) {
    throw Error(QStringLiteral("Der gewählte Ausschnitt liegt außerhalb des Bildes."));
  }
  const Image scaled =
      piece.size() == target.size() ? piece : piece.Resample(target.width(), target.height());
  try {
    vips::VImage p = ImageAccess::Vips(scaled);
    // The piece's colour bands follow the picture's, so that the insert keeps its type.
    const bool grey = v.bands() <= 2;
    vips::VImage colour = p.has_alpha() ? internal::FlattenOnto(p, 255, 255, 255) : p;
    if (grey && colour.bands() >= 3) colour = colour.colourspace(VIPS_INTERPRETATION_B_W);
    if (!grey && colour.bands() < 3) colour = colour.colourspace(VIPS_INTERPRETATION_sRGB);
    if (v.has_alpha()) colour = colour.bandjoin_const({255.0});
    colour = colour.cast(v.format());
    return ImageAccess::Wrap(v.insert(colour, target.x(), target.y()), frames());
  } catch (const vips::VError& error) {
    internal::ThrowVipsError(error);
  }
}

Image Image::Greyscale() const {
  const vips::VImage& v = ImageAccess::Vips(*this);
  if (v.bands() <= 2) return *this;
  try {
    return ImageAccess::Wrap(v.colourspace(VIPS_INTERPRETATION_B_W), frames());
  } catch (const vips::VError& error) {
    internal::ThrowVipsError(error);
  }
}

Image Image::Negative() const {
  const vips::VImage& v = ImageAccess::Vips(*this);
  try {
    if (!v.has_alpha()) return ImageAccess::Wrap(v.invert(), frames());
    const int colour = v.bands() - 1;
    vips::VImage inverted = v.extract_band(0, vips::VImage::option()->set("n", colour)).invert();
    return ImageAccess::Wrap(inverted.bandjoin(v.extract_band(colour)), frames());
  } catch (const vips::VError& error) {
    internal::ThrowVipsError(error);
  }
}

Image Image::ToTrueColour(const QColor& background) const {
  const vips::VImage& v = ImageAccess::Vips(*this);
  try {
    vips::VImage flat =
        internal::FlattenOnto(v, background.red(), background.green(), background.blue());
    if (flat.bands() == 1) flat = flat.colourspace(VIPS_INTERPRETATION_sRGB);
    return ImageAccess::Wrap(flat, frames());
  } catch (const vips::VError& error) {
    internal::ThrowVipsError(error);
  }
}

Image Image::ReplaceTransparentWithWhite() const {
  const vips::VImage& v = ImageAccess::Vips(*this);
  if (!v.has_alpha()) return *this;
  try {
    return ImageAccess::Wrap(internal::FlattenOnto(v, 255, 255, 255), frames());
  } catch (const vips::VError& error) {
    internal::ThrowVipsError(error);
  }
}

qint64 Image::CountColours() const {
  return internal::CountDistinctColours(ImageAccess::Buffer(*this));
}

Image Image::ReduceColours(int colours) const {
  RequireImage(*this);
  if (colours <= 0) return *this;
  return ImageAccess::FromBuffer(internal::ReduceColourCount(ImageAccess::Buffer(*this), colours));
}

Image Image::Threshold(int value) const {
  return ImageAccess::FromBuffer(
      internal::ThresholdPixels(ImageAccess::Buffer(Greyscale()), value));
}

int Image::AutoThresholdValue() const {
  return internal::OtsuThreshold(ImageAccess::Buffer(Greyscale()));
}

Image Image::ThresholdAuto() const {
  const PixelBuffer grey = ImageAccess::Buffer(Greyscale());
  return ImageAccess::FromBuffer(internal::ThresholdPixels(grey, internal::OtsuThreshold(grey)));
}

Image Image::DitherOrdered() const {
  return ImageAccess::FromBuffer(internal::OrderedDither(ImageAccess::Buffer(Greyscale())));
}

}  // namespace karvista::imaging
