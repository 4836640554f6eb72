#include "imaging/thumbnail.h"

#include <algorithm>
#include <mutex>

#include "base/error.h"
#include "imaging/image.h"
#include "imaging/image_impl.h"
#include "imaging/picture_info.h"
#include "imaging/scaled_size.h"

namespace karvista::imaging {
namespace {

// The JPEG decoder can scale by 1/2, 1/4 and 1/8 while it decodes. At least a factor of
// two is left for the Lanczos-3 pass, as vipsthumbnail does, so the quality stays that
// of a proper resample.
int JpegShrinkFor(const PictureInfo& info, const QSize& size, JpegShrink mode) {
  const double shrink = std::min(static_cast<double>(info.width) / size.width(),
                                 static_cast<double>(info.height) / size.height());
  const double room = mode == JpegShrink::kKeepKernelRoom ? 2 : 1;
  for (int factor : {8, 4, 2})
    if (shrink >= factor * room) return factor;
  return 1;
}

std::mutex scope_mutex;
int scopes = 0;
int concurrency_before = 0;
int cache_before = 0;

}  // namespace

void StartImaging() { internal::EnsureVips(); }

void SetPipelineThreads(int threads) {
  internal::EnsureVips();
  vips_concurrency_set(threads);
}

PictureAtATimeScope::PictureAtATimeScope() {
  internal::EnsureVips();
  std::lock_guard lock(scope_mutex);
  if (scopes++ == 0) {
    concurrency_before = vips_concurrency_get();
    vips_concurrency_set(1);
    // Each picture of such a run is distinct and scaled once: the operation cache would
    // never be hit, and on every core at once it only holds decoded strips and copies of
    // the pictures' bytes.
    cache_before = vips_cache_get_max();
    vips_cache_set_max(0);
  }
}

PictureAtATimeScope::~PictureAtATimeScope() {
  std::lock_guard lock(scope_mutex);
  if (--scopes == 0) {
    vips_concurrency_set(concurrency_before);
    vips_cache_set_max(cache_before);
  }
}

namespace {

// The picture scaled to width x height, then encoded by encode (a function of the scaled
// vips image); throws as MakeThumbnail.
template <typename Encode>
QByteArray ScaleThenEncode(const QByteArray& data, int width, int height, JpegShrink shrink,
                           Encode encode) {
  const PictureInfo info = ReadPictureInfo(data);  // refuses oversized pictures first
  const QSize size = ScaledSize(info.width, info.height, width, height);
  if (static_cast<qint64>(size.width()) * size.height() > kMaxPixels) {
    throw Error(internal::TooLargeMessage(size.width(), size.height()));
  }
  if (info.format == QLatin1String("bmp")) {
    // Qt reads the bitmap; the rest is the editor's Lanczos-3 path.
    const Image scaled = Image::Decode(data).Resample(size.width(), size.height());
    return encode(ImageAccess::Vips(scaled));
  }
  try {
    // One sequential pass: decode (shrunk where the format allows), resample, encode,
    // all in small strips while `data` is alive. The orientation tag of a camera
    // picture is ignored here as everywhere else, since the stored sizes are those of
    // the unrotated file.
    vips::VImage image = internal::OpenForPixels(data, nullptr, VIPS_ACCESS_SEQUENTIAL,
                                                 JpegShrinkFor(info, size, shrink));
    image = internal::Normalise(image);
    // Decoded at the target size already: no pass of the kernel at a factor of one.
    if (shrink == JpegShrink::kKeepKernelRoom || image.width() != size.width() ||
        image.height() != size.height())
      image = internal::ResizeExactly(image, size.width(), size.height(), VIPS_KERNEL_LANCZOS3);
    return encode(image);
  } catch (const vips::VError&) {
    vips_error_clear();
    throw Error(internal::UnreadableMessage());
  } catch (const Error&) {
    throw Error(internal::UnreadableMessage());
  }
}

}  // namespace

QByteArray MakeThumbnail(const QByteArray& data, int width, int height, ImageFormat out,
                         JpegShrink shrink) {
  return ScaleThenEncode(data, width, height, shrink, [out](const vips::VImage& scaled) {
    return internal::EncodeVips(scaled, out);
  });
}

QByteArray MakeWebp(const QByteArray& data, int width, int height) {
  return ScaleThenEncode(
      data, width, height, JpegShrink::kKeepKernelRoom, [](const vips::VImage& scaled) {
        internal::EnsureVips();
        void* buffer = nullptr;
        size_t size = 0;
        try {
          scaled.write_to_buffer(
              ".webp", &buffer, &size,
              vips::VImage::option()->set("Q", kWebpQuality)->set("strip", true));
        } catch (const vips::VError&) {
          vips_error_clear();
          throw Error(internal::UnreadableMessage());
        }
        QByteArray bytes(static_cast<const char*>(buffer), static_cast<qsizetype>(size));
        g_free(buffer);
        return bytes;
      });
}

}  // namespace karvista::imaging
