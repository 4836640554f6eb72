#include "pictures/slot_picture.h"

#include <QFileInfo>

#include "base/error.h"
#include "imaging/picture_info.h"
#include "imaging/thumbnail.h"

namespace karvista::pictures {

using imaging::ImageFormat;

SlotPicture SlotPicture::FromBytes(const QByteArray& bytes) {
  const imaging::PictureInfo info = imaging::ReadPictureInfo(bytes);
  SlotPicture p;
  p.bytes_ = bytes;
  p.source_format_ = info.format;
  p.width_ = info.width;
  p.height_ = info.height;
  p.frames_ = info.frames;
  p.has_alpha_ = info.has_alpha;
  p.format_ = FormatOfLoader(info.format).value_or(ImageFormat::kJpeg);
  return p;
}

SlotPicture SlotPicture::FromImage(const imaging::Image& image, ImageFormat format) {
  SlotPicture p;
  p.SetImage(image);
  p.format_ = format;
  return p;
}

imaging::Image SlotPicture::image() const {
  if (image_.IsNull() && !bytes_.isEmpty()) image_ = imaging::Image::Decode(bytes_);
  return image_;
}

void SlotPicture::SetImage(const imaging::Image& image) {
  image_ = image;
  bytes_.clear();
  source_format_.clear();
  width_ = image.width();
  height_ = image.height();
  frames_ = 1;
  has_alpha_ = image.has_alpha();
}

void SlotPicture::Resample(const QSize& size) {
  if (image_.IsNull() && !bytes_.isEmpty()) {
    // Straight into the storage format: the shrunk bytes are the picture from now on.
    bytes_ = imaging::MakeThumbnail(bytes_, size.width(), size.height(), format_);
    source_format_ = LoaderNameOf(format_);
    width_ = size.width();
    height_ = size.height();
    frames_ = 1;
    return;
  }
  SetImage(image().Resample(size.width(), size.height(), imaging::ResampleFilter::kLanczos3));
}

bool SlotPicture::Unchanged() const {
  return !bytes_.isEmpty() && source_format_ == LoaderNameOf(format_);
}

QByteArray SlotPicture::Bytes() const {
  if (Unchanged()) return bytes_;
  return image().Encode(format_);
}

std::optional<ImageFormat> FormatOfExtension(const QString& path) {
  const QString ext = QFileInfo(path).suffix().toLower();
  if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return ImageFormat::kJpeg;
  if (ext == QLatin1String("gif")) return ImageFormat::kGif;
  if (ext == QLatin1String("png")) return ImageFormat::kPng;
  return std::nullopt;
}

QString LoaderNameOf(ImageFormat format) {
  switch (format) {
    case ImageFormat::kJpeg:
      return QStringLiteral("jpeg");
    case ImageFormat::kPng:
      return QStringLiteral("png");
    case ImageFormat::kGif:
      return QStringLiteral("gif");
    case ImageFormat::kBmp:
      return QStringLiteral("bmp");
  }
  return QString();
}

std::optional<ImageFormat> FormatOfLoader(const QString& loader) {
  if (loader == QLatin1String("jpeg")) return ImageFormat::kJpeg;
  if (loader == QLatin1String("png")) return ImageFormat::kPng;
  if (loader == QLatin1String("gif")) return ImageFormat::kGif;
  return std::nullopt;
}

}  // namespace karvista::pictures
