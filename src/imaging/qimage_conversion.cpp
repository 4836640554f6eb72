#include "imaging/qimage_conversion.h"

#include <cstring>

#include "imaging/image_impl.h"

namespace karvista::imaging {

QImage ToQImage(const Image& image) {
  if (image.IsNull()) return QImage();
  const internal::PixelBuffer buffer = ImageAccess::Buffer(image);
  QImage::Format format = QImage::Format_RGB888;
  int bands = buffer.bands;
  internal::PixelBuffer source = buffer;
  if (bands == 1) {
    format = QImage::Format_Grayscale8;
  } else if (bands == 4) {
    format = QImage::Format_RGBA8888;
  } else if (bands == 2) {
    // Grey with alpha has no QImage format of its own: spread it to RGBA.
    source.bands = 4;
    source.data.resize(static_cast<size_t>(buffer.width) * buffer.height * 4);
    for (size_t p = 0; p < static_cast<size_t>(buffer.width) * buffer.height; ++p) {
      const std::uint8_t g = buffer.data[p * 2];
      source.data[p * 4] = g;
      source.data[p * 4 + 1] = g;
      source.data[p * 4 + 2] = g;
      source.data[p * 4 + 3] = buffer.data[p * 2 + 1];
    }
    format = QImage::Format_RGBA8888;
    bands = 4;
  }
  QImage result(source.width, source.height, format);
  const size_t row_bytes = static_cast<size_t>(source.width) * bands;
  for (int y = 0; y < source.height; ++y) {
    std::memcpy(result.scanLine(y), &source.data[y * row_bytes], row_bytes);
  }
  return result;
}

Image FromQImage(const QImage& qimage) {
  if (qimage.isNull()) return Image();
  QImage converted;
  int bands = 3;
  if (qimage.hasAlphaChannel()) {
    converted = qimage.convertToFormat(QImage::Format_RGBA8888);
    bands = 4;
  } else if (qimage.format() == QImage::Format_Grayscale8 ||
             qimage.format() == QImage::Format_Mono || qimage.format() == QImage::Format_MonoLSB ||
             (qimage.format() == QImage::Format_Indexed8 && qimage.allGray())) {
    converted = qimage.convertToFormat(QImage::Format_Grayscale8);
    bands = 1;
  } else {
    converted = qimage.convertToFormat(QImage::Format_RGB888);
  }
  const qsizetype row_bytes = static_cast<qsizetype>(converted.width()) * bands;
  QByteArray pixels(row_bytes * converted.height(), Qt::Uninitialized);
  for (int y = 0; y < converted.height(); ++y) {
    std::memcpy(pixels.data() + y * row_bytes, converted.constScanLine(y), row_bytes);
  }
  return Image::FromPixels(pixels, converted.width(), converted.height(), bands);
}

}  // namespace karvista::imaging
