#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <optional>

#include "imaging/image.h"
#include "imaging/image_format.h"

namespace karvista::pictures {

// The picture of a slot while an operation works on it: the encoded bytes it came with,
// the decoded picture when one was needed, and the storage format it will be written in.
// The bytes are written back unchanged as long as nothing changed the picture and the
// storage format is the one they are in, so an animation or a JPEG keeps every byte.
class SlotPicture {
 public:
  SlotPicture() = default;
  // Reads the header only. Throws karvista::Error (German) for bytes that are no picture.
  static SlotPicture FromBytes(const QByteArray& bytes);
  static SlotPicture FromImage(const imaging::Image& image, imaging::ImageFormat format);

  bool IsNull() const { return width_ <= 0; }
  int width() const { return width_; }
  int height() const { return height_; }
  QSize size() const { return {width_, height_}; }
  int frames() const { return frames_; }
  bool has_alpha() const { return has_alpha_; }
  // "jpeg", "png", "gif", "bmp", "tiff", ... of the bytes it came with; empty when made here.
  const QString& source_format() const { return source_format_; }

  imaging::ImageFormat format() const { return format_; }
  void SetFormat(imaging::ImageFormat format) { format_ = format; }

  // The decoded picture (the first frame of an animation), decoded on first use.
  imaging::Image image() const;
  void SetImage(const imaging::Image& image);
  // Lanczos-3 to exactly `size`. A picture still in its bytes is shrunk while it is decoded,
  // so a camera picture never lands in memory at full size.
  void Resample(const QSize& size);

  // The bytes to store in the slot's storage format.
  QByteArray Bytes() const;
  // True when Bytes() gives the bytes the picture came with.
  bool Unchanged() const;

 private:
  QByteArray bytes_;  // the source bytes while they still hold the picture
  QString source_format_;
  mutable imaging::Image image_;
  imaging::ImageFormat format_ = imaging::ImageFormat::kJpeg;
  int width_ = 0;
  int height_ = 0;
  int frames_ = 1;
  bool has_alpha_ = false;
};

// The storage format named by a path's extension (".jpg", ".jpeg", ".gif", ".png", any
// case); nullopt for any other.
std::optional<imaging::ImageFormat> FormatOfExtension(const QString& path);
// The loader name ReadPictureInfo gives for a storage format ("jpeg", "png", "gif", "bmp").
QString LoaderNameOf(imaging::ImageFormat format);
// The storage format of a loader name, nullopt for one the site does not store.
std::optional<imaging::ImageFormat> FormatOfLoader(const QString& loader);

}  // namespace karvista::pictures
