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

}  // namespace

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
  }
}

PictureAtATimeScope::~PictureAtATimeScope() {
  std::lock_guard lock(scope_mutex);
  if (--scopes == 0) vips_concurrency_set(concurrency_before);
}

QByteArray MakeThumbnail(const QByteArray& data, int width, int height, ImageFormat out,
                         JpegShrink shrink) {
  const PictureInfo info = ReadPictureInfo(data);  // refuses oversized pictures first
  const QSize size = ScaledSize(info.width, info.height, width, height);
  if (static_cast<qint64>(size.width()) * size.height() > kMaxPixels) {
    throw Error(internal::TooLargeMessage(size.width(), size.height()));
  }
  if (info.format == QLatin1String("bmp")) {
    // Qt reads the bitmap; the rest is the editor's Lanczos-3 path.
    return Image::Decode(data).Resample(size.width(), size.height()).Encode(out);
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
    return internal::EncodeVips(image, out);
  } catch (const vips::VError&) {
    vips_error_clear();
    throw Error(internal::UnreadableMessage());
  } catch (const Error&) {
    throw Error(internal::UnreadableMessage());
  }
}

}  // namespace karvista::imaging
