#include "imaging/image_format.h"

namespace karvista::imaging {

QString ExtensionFor(ImageFormat format) {
  switch (format) {
    case ImageFormat::kJpeg:
      return QStringLiteral(".jpg");
    case ImageFormat::kPng:
      return QStringLiteral(".png");
    case ImageFormat::kGif:
      return QStringLiteral(".gif");
    case ImageFormat::kBmp:
      return QStringLiteral(".bmp");
  }
  return QStringLiteral(".jpg");
}

}  // namespace karvista::imaging
