#pragma once

// Private to src/imaging: what an Image holds.

#include "imaging/image.h"
#include "imaging/pixel_ops.h"
#include "imaging/vips_runtime.h"

namespace karvista::imaging {

struct Image::Impl {
  vips::VImage image;  // normalised, pixels in memory
  int frames = 1;
};

struct ImageAccess {
  static const vips::VImage& Vips(const Image& image);
  // Normalises, decodes into memory and wraps.
  static Image Wrap(const vips::VImage& image, int frames = 1);
  static internal::PixelBuffer Buffer(const Image& image);
  static Image FromBuffer(const internal::PixelBuffer& buffer);
};

}  // namespace karvista::imaging
