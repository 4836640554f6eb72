#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace karvista::generator {

// Scales a stored picture for the preview's local thumbnails and the logo. Pure pixel work;
// the imaging library does it, with its thumbnail cache so that a second preview is quick.
class PictureScaler {
 public:
  virtual ~PictureScaler() = default;
  // The picture scaled to width x height (0 keeps the proportion), encoded in the format
  // the extension names (".jpg", ".png", ".gif", ".bmp"). Empty when it cannot be done.
  virtual QByteArray Scale(const QByteArray& data, int width, int height,
                           const QString& extension) = 0;
};

// The scaler over the imaging library; cache_dir empty means no cache.
std::unique_ptr<PictureScaler> MakeImagingScaler(const QString& cache_dir, qint64 max_bytes);

}  // namespace karvista::generator
