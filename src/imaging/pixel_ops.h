#pragma once

// Private to src/imaging: pixel work that libvips has no operation for (the editor's
// resampling kernels, colour reduction, dithering), on plain 8-bit buffers.

#include <cstdint>
#include <vector>

#include "imaging/image.h"

namespace karvista::imaging::internal {

struct PixelBuffer {
  int width = 0;
  int height = 0;
  int bands = 0;  // 1 grey, 2 grey+alpha, 3 RGB, 4 RGBA
  std::vector<std::uint8_t> data;
  bool has_alpha() const { return bands == 2 || bands == 4; }
  int colour_bands() const { return has_alpha() ? bands - 1 : bands; }
};

// Separable resampling with the filter's own kernel; alpha is premultiplied while
// filtering so that transparent pixels do not bleed their colour into the edges.
PixelBuffer ResamplePixels(const PixelBuffer& in, int width, int height, ResampleFilter filter);

qint64 CountDistinctColours(const PixelBuffer& in);
PixelBuffer ReduceColourCount(const PixelBuffer& in, int colours);

// in is one grey band.
int OtsuThreshold(const PixelBuffer& grey);
PixelBuffer ThresholdPixels(const PixelBuffer& grey, int value);
PixelBuffer OrderedDither(const PixelBuffer& grey);

}  // namespace karvista::imaging::internal
