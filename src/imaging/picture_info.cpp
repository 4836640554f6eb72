#include "imaging/picture_info.h"

#include <QBuffer>
#include <QImageReader>

#include "base/error.h"
#include "imaging/vips_runtime.h"

namespace karvista::imaging {

namespace internal {

// Header of a Windows bitmap through Qt's reader, which reads the size without pixels.
PictureInfo ReadBmpInfo(const QByteArray& data) {
  QByteArray copy = data;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "BMP");
  const QSize size = reader.size();
  if (!reader.canRead() || !size.isValid() || size.isEmpty()) throw Error(UnreadableMessage());
  if (static_cast<qint64>(size.width()) * size.height() > kMaxPixels) {
    throw Error(TooLargeMessage(size.width(), size.height()));
  }
  PictureInfo info;
  info.width = size.width();
  info.height = size.height();
  info.format = QStringLiteral("bmp");
  info.frames = 1;
  const QImage::Format format = reader.imageFormat();
  info.has_alpha = format == QImage::Format_ARGB32 || format == QImage::Format_RGBA8888;
  return info;
}

}  // namespace internal

PictureInfo ReadPictureInfo(const QByteArray& data) {
  if (internal::LooksLikeBmp(data) && internal::FindBufferLoader(data).isEmpty()) {
    return internal::ReadBmpInfo(data);
  }
  PictureInfo info;
  const vips::VImage image = internal::OpenHeader(data, &info.format);
  info.width = image.width();
  info.height = image.height();
  info.has_alpha = image.has_alpha();
  info.frames = 1;
  if (vips_image_get_typeof(image.get_image(), "n-pages") != 0) {
    info.frames = std::max(1, image.get_int("n-pages"));
  }
  return info;
}

}  // namespace karvista::imaging
