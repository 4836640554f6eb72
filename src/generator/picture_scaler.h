#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace karvista::generator {

// Scales a stored picture for the preview's local thumbnails and the logo. Pure pixel work;
// the imaging library does it, with its thumbnail cache so that a second preview is quick.
// Every method may be called from several threads at once (the run scales on a pool).
class PictureScaler {
 public:
  virtual ~PictureScaler() = default;
  // The picture scaled to width x height (0 keeps the proportion), encoded in the format
  // the extension names (".jpg", ".png", ".gif", ".bmp", ".webp"). Empty when it cannot be
  // done.
  virtual QByteArray Scale(const QByteArray& data, int width, int height,
                           const QString& extension) = 0;

  // The same for a picture whose content digest (ContentDigest) is known, so that the
  // cache need not work it out again.
  virtual QByteArray ScaleKnown(const QByteArray& data, const QByteArray& digest, int width,
                                int height, const QString& extension) {
    (void)digest;
    return Scale(data, width, height, extension);
  }
  // Whether the scaled copy of the picture with this digest is at hand without the picture
  // itself, and that copy (empty when it is not, or no longer).
  virtual bool HasScaled(const QByteArray& digest, int width, int height,
                         const QString& extension) {
    (void)digest, (void)width, (void)height, (void)extension;
    return false;
  }
  virtual QByteArray Scaled(const QByteArray& digest, int width, int height,
                            const QString& extension) {
    (void)digest, (void)width, (void)height, (void)extension;
    return QByteArray();
  }
  // The folder where the run may keep what it learnt about the pictures for the next run;
  // empty when there is none. The end of a run calls Flush.
  virtual QString StateDirectory() const { return QString(); }
  virtual void Flush() {}
};

// The key of a picture's content under which scaled copies are kept.
QByteArray ContentDigest(const QByteArray& data);

// The scaler over the imaging library; cache_dir empty means no cache.
std::unique_ptr<PictureScaler> MakeImagingScaler(const QString& cache_dir, qint64 max_bytes);

// The bound of the scaled pictures kept for a branch. The preview of 3,000 cars keeps about
// 300 MB; below what a branch needs, every run drops what the next one needs again.
inline constexpr qint64 kThumbnailCacheBytes = 1024LL * 1024 * 1024;

}  // namespace karvista::generator
