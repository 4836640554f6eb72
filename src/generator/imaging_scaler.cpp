#include <QtGlobal>
#include <system_error>
#include <thread>

#include "base/error.h"
#include "generator/picture_scaler.h"
#include "imaging/thumbnail.h"

namespace karvista::generator {

namespace {

bool FormatOfExtension(const QString& extension, imaging::ImageFormat* format) {
  const QString ext = extension.toLower();
  if (ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg"))
    *format = imaging::ImageFormat::kJpeg;
  else if (ext == QLatin1String(".png"))
    *format = imaging::ImageFormat::kPng;
  else if (ext == QLatin1String(".gif"))
    *format = imaging::ImageFormat::kGif;
  else if (ext == QLatin1String(".bmp"))
    *format = imaging::ImageFormat::kBmp;
  else
    return false;
  return true;
}

// The WebP copies beside the site's JPEGs: the output record of a site folder keeps a copy
// in place, and the thumbnail cache keeps them for a folder that starts empty (the first
// publication of a branch after its previews encodes none of them again).
bool IsWebp(const QString& extension) {
  return extension.compare(QLatin1String(".webp"), Qt::CaseInsensitive) == 0;
}

QByteArray MakeWebp(const QByteArray& data, int width, int height) {
  try {
    return imaging::MakeWebp(data, width, height);
  } catch (const Error&) {
    return QByteArray();
  }
}

class ImagingScaler : public PictureScaler {
 public:
  ImagingScaler(const QString& cache_dir, qint64 max_bytes) {
    // The library starts beside whatever the caller does next (reading the tables, the first
    // pages), not when the first picture waits for it.
    try {
      start_ = std::thread([] {
        try {
          imaging::StartImaging();
        } catch (const Error&) {
          // The first picture meets the same failure and reports it.
        }
      });
    } catch (const std::system_error&) {
      // No thread to spare: the library starts at its first use.
    }
    if (!cache_dir.isEmpty())
      cache_ = std::make_unique<imaging::ThumbnailCache>(cache_dir, max_bytes);
  }
  ~ImagingScaler() override {
    if (start_.joinable()) start_.join();
  }
  ImagingScaler(const ImagingScaler&) = delete;
  ImagingScaler& operator=(const ImagingScaler&) = delete;

  QByteArray Scale(const QByteArray& data, int width, int height,
                   const QString& extension) override {
    if (IsWebp(extension)) return MakeWebp(data, width, height);
    imaging::ImageFormat format;
    if (!FormatOfExtension(extension, &format)) return QByteArray();
    try {
      if (cache_) return cache_->Get(data, width, height, format);
      return imaging::MakeThumbnail(data, width, height, format);
    } catch (const Error&) {
      // A picture the imaging library cannot read is published as stored.
      return QByteArray();
    }
  }

  QByteArray ScaleKnown(const QByteArray& data, const QByteArray& digest, int width, int height,
                        const QString& extension) override {
    if (IsWebp(extension)) {
      if (!cache_) return MakeWebp(data, width, height);
      QByteArray cached = cache_->FindWebp(digest, width, height);
      if (!cached.isEmpty()) return cached;
      try {
        return cache_->MakeWebp(data, digest, width, height);
      } catch (const Error&) {
        return QByteArray();
      }
    }
    imaging::ImageFormat format;
    if (!cache_ || !FormatOfExtension(extension, &format))
      return Scale(data, width, height, extension);
    try {
      QByteArray cached = cache_->Find(digest, width, height, format);
      if (!cached.isEmpty()) return cached;
      return cache_->Make(data, digest, width, height, format);
    } catch (const Error&) {
      return QByteArray();
    }
  }

  bool HasScaled(const QByteArray& digest, int width, int height,
                 const QString& extension) override {
    imaging::ImageFormat format;
    if (cache_ && IsWebp(extension)) return cache_->ContainsWebp(digest, width, height);
    return cache_ && FormatOfExtension(extension, &format) &&
           cache_->Contains(digest, width, height, format);
  }

  QByteArray Scaled(const QByteArray& digest, int width, int height,
                    const QString& extension) override {
    imaging::ImageFormat format;
    if (cache_ && IsWebp(extension)) return cache_->FindWebp(digest, width, height);
    if (!cache_ || !FormatOfExtension(extension, &format)) return QByteArray();
    return cache_->Find(digest, width, height, format);
  }

  // Below the cache folder (a file added there does not change the folder the cache's own
  // index describes), by the cache's version, so new pixels never count as in place.
  QString StateDirectory() const override {
    return cache_ ? cache_->directory() + QStringLiteral("stand-") +
                        imaging::ThumbnailCache::Version() + QLatin1Char('/')
                  : QString();
  }

  void Flush() override {
    if (cache_) cache_->Flush();
  }

 private:
  std::thread start_;
  std::unique_ptr<imaging::ThumbnailCache> cache_;
};

}  // namespace

QByteArray ContentDigest(const QByteArray& data) {
  return imaging::ThumbnailCache::ContentDigest(data);
}

std::unique_ptr<PictureScaler> MakeImagingScaler(const QString& cache_dir, qint64 max_bytes) {
  return std::make_unique<ImagingScaler>(cache_dir, max_bytes);
}

}  // namespace karvista::generator
