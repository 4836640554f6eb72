#include "imaging/pixel_ops.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>
#include <unordered_map>

namespace karvista::imaging::internal {
namespace {

struct Kernel {
  double support;
  double (*weight)(double);
};

double Sinc(double x) {
  if (x == 0.0) return 1.0;
  x *= std::numbers::pi;
  return std::sin(x) / x;
}

double TriangleWeight(double x) {
  x = std::fabs(x);
  return x < 1.0 ? 1.0 - x : 0.0;
}

double HermiteWeight(double x) {
  x = std::fabs(x);
  return x < 1.0 ? (2.0 * x - 3.0) * x * x + 1.0 : 0.0;
}

double BellWeight(double x) {
  x = std::fabs(x);
  if (x < 0.5) return 0.75 - x * x;
  if (x < 1.5) return 0.5 * (x - 1.5) * (x - 1.5);
  return 0.0;
}

double BSplineWeight(double x) {
  x = std::fabs(x);
  if (x < 1.0) return 0.5 * x * x * x - x * x + 2.0 / 3.0;
  if (x < 2.0) {
    const double t = 2.0 - x;
    return t * t * t / 6.0;
  }
  return 0.0;
}

double Lanczos3Weight(double x) {
  x = std::fabs(x);
  return x < 3.0 ? Sinc(x) * Sinc(x / 3.0) : 0.0;
}

// Mitchell-Netravali with B = C = 1/3.
double MitchellWeight(double x) {
  constexpr double b = 1.0 / 3.0;
  constexpr double c = 1.0 / 3.0;
  x = std::fabs(x);
  if (x < 1.0) {
    return ((12 - 9 * b - 6 * c) * x * x * x + (-18 + 12 * b + 6 * c) * x * x + (6 - 2 * b)) / 6.0;
  }
  if (x < 2.0) {
    return ((-b - 6 * c) * x * x * x + (6 * b + 30 * c) * x * x + (-12 * b - 48 * c) * x +
            (8 * b + 24 * c)) /
           6.0;
  }
  return 0.0;
}

Kernel KernelFor(ResampleFilter filter) {
  switch (filter) {
    case ResampleFilter::kTriangle:
      return {1.0, TriangleWeight};
    case ResampleFilter::kHermite:
      return {1.0, HermiteWeight};
    case ResampleFilter::kBell:
      return {1.5, BellWeight};
    case ResampleFilter::kBSpline:
      return {2.0, BSplineWeight};
    case ResampleFilter::kMitchell:
      return {2.0, MitchellWeight};
    case ResampleFilter::kLanczos3:
    case ResampleFilter::kNone:
      break;
  }
  return {3.0, Lanczos3Weight};
}

// For each output position the first source index and its normalised weights.
struct Contributions {
  std::vector<int> first;
  std::vector<int> count;
  std::vector<float> weights;  // count[i] entries from offset[i]
  std::vector<int> offset;
};

Contributions Compute(int in_size, int out_size, ResampleFilter filter) {
  Contributions result;
  result.first.resize(out_size);
  result.count.resize(out_size);
  result.offset.resize(out_size);
  const double scale = static_cast<double>(in_size) / out_size;
  if (filter == ResampleFilter::kNone) {
    for (int i = 0; i < out_size; ++i) {
      result.first[i] = std::clamp(static_cast<int>((i + 0.5) * scale), 0, in_size - 1);
      result.count[i] = 1;
      result.offset[i] = i;
      result.weights.push_back(1.0f);
    }
    return result;
  }
  const Kernel kernel = KernelFor(filter);
  // When shrinking, the kernel is stretched so that it covers every source pixel.
  const double stretch = std::max(1.0, scale);
  const double support = kernel.support * stretch;
  for (int i = 0; i < out_size; ++i) {
    const double centre = (i + 0.5) * scale - 0.5;
    const int lo = std::max(0, static_cast<int>(std::floor(centre - support)) + 1);
    const int hi = std::min(in_size - 1, static_cast<int>(std::ceil(centre + support)) - 1);
    result.offset[i] = static_cast<int>(result.weights.size());
    double sum = 0.0;
    std::vector<double> w;
    for (int j = lo; j <= hi; ++j) {
      const double value = kernel.weight((j - centre) / stretch);
      w.push_back(value);
      sum += value;
    }
    if (w.empty() || std::fabs(sum) < 1e-12) {
      const int nearest = std::clamp(static_cast<int>(std::lround(centre)), 0, in_size - 1);
      result.first[i] = nearest;
      result.count[i] = 1;
      result.weights.push_back(1.0f);
      continue;
    }
    result.first[i] = lo;
    result.count[i] = static_cast<int>(w.size());
    for (double value : w) result.weights.push_back(static_cast<float>(value / sum));
  }
  return result;
}

}  // namespace

PixelBuffer ResamplePixels(const PixelBuffer& in, int width, int height, ResampleFilter filter) {
  const int bands = in.bands;
  const bool alpha = in.has_alpha();
  const int a = bands - 1;
  const Contributions horizontal = Compute(in.width, width, filter);
  const Contributions vertical = Compute(in.height, height, filter);

  PixelBuffer result;
  result.width = width;
  result.height = height;
  result.bands = bands;
  result.data.resize(static_cast<size_t>(width) * height * bands);
  const size_t stride = static_cast<size_t>(width) * bands;

  // The output rows go in bands of kRows, spread over the cores. Each band filters only the
  // source rows it needs horizontally, so no whole intermediate picture of floats is ever
  // held: a camera picture needs a few megabytes beside its input and output.
  constexpr int kRows = 32;
  const int chunks = (height + kRows - 1) / kRows;
  std::atomic<int> next{0};
  auto work = [&] {
    std::vector<float> source_row(static_cast<size_t>(in.width) * bands);
    std::vector<float> filtered;  // horizontally filtered source rows of this band
    std::vector<float> line(stride);
    for (int chunk = next++; chunk < chunks; chunk = next++) {
      const int y0 = chunk * kRows;
      const int y1 = std::min(height, y0 + kRows);
      int first = in.height;
      int last = -1;
      for (int y = y0; y < y1; ++y) {
        first = std::min(first, vertical.first[y]);
        last = std::max(last, vertical.first[y] + vertical.count[y] - 1);
      }
      if (last < first) continue;
      filtered.resize(static_cast<size_t>(last - first + 1) * stride);
      for (int sy = first; sy <= last; ++sy) {
        // Source as floats, premultiplied.
        const std::uint8_t* px = &in.data[static_cast<size_t>(sy) * in.width * bands];
        for (int x = 0; x < in.width; ++x, px += bands) {
          float* o = &source_row[static_cast<size_t>(x) * bands];
          const float factor = alpha ? px[a] / 255.0f : 1.0f;
          for (int b = 0; b < bands; ++b) o[b] = (alpha && b != a) ? px[b] * factor : px[b];
        }
        float* out = &filtered[static_cast<size_t>(sy - first) * stride];
        for (int x = 0; x < width; ++x) {
          const float* w = &horizontal.weights[horizontal.offset[x]];
          const float* src = source_row.data() + static_cast<size_t>(horizontal.first[x]) * bands;
          for (int b = 0; b < bands; ++b) {
            float sum = 0.0f;
            for (int k = 0; k < horizontal.count[x]; ++k) sum += w[k] * src[k * bands + b];
            out[x * bands + b] = sum;
          }
        }
      }
      for (int y = y0; y < y1; ++y) {
        std::fill(line.begin(), line.end(), 0.0f);
        const float* w = &vertical.weights[vertical.offset[y]];
        for (int k = 0; k < vertical.count[y]; ++k) {
          const float* src = &filtered[static_cast<size_t>(vertical.first[y] + k - first) * stride];
          const float weight = w[k];
          for (size_t i = 0; i < stride; ++i) line[i] += weight * src[i];
        }
        std::uint8_t* out = &result.data[static_cast<size_t>(y) * stride];
        for (int x = 0; x < width; ++x) {
          float* px = &line[static_cast<size_t>(x) * bands];
          float alpha_value = alpha ? std::clamp(px[a], 0.0f, 255.0f) : 255.0f;
          for (int b = 0; b < bands; ++b) {
            float value = px[b];
            if (alpha && b != a) value = alpha_value > 0.0f ? value * 255.0f / alpha_value : 0.0f;
            out[x * bands + b] =
                static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
          }
        }
      }
    }
  };
  const int threads =
      std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::min(16, chunks));
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  return result;
}

namespace {

std::uint32_t ColourKey(const std::uint8_t* px, int colour_bands) {
  if (colour_bands == 1) return px[0];
  return (static_cast<std::uint32_t>(px[0]) << 16) | (static_cast<std::uint32_t>(px[1]) << 8) |
         px[2];
}

}  // namespace

qint64 CountDistinctColours(const PixelBuffer& in) {
  // One bit per possible 24-bit colour: 2 MB, and no hashing per pixel.
  std::vector<std::uint64_t> seen((1u << 24) / 64, 0);
  qint64 count = 0;
  const int colour_bands = in.colour_bands();
  const size_t pixels = static_cast<size_t>(in.width) * in.height;
  for (size_t p = 0; p < pixels; ++p) {
    const std::uint32_t key = ColourKey(&in.data[p * in.bands], colour_bands);
    std::uint64_t& word = seen[key >> 6];
    const std::uint64_t bit = std::uint64_t{1} << (key & 63);
    if ((word & bit) == 0) {
      word |= bit;
      ++count;
    }
  }
  return count;
}

namespace {

struct WeightedColour {
  std::array<int, 3> value;
  qint64 count;
};

struct Box {
  size_t begin;
  size_t end;  // into the colour list
};

int Range(const std::vector<WeightedColour>& colours, const Box& box, int channel) {
  int lo = 255;
  int hi = 0;
  for (size_t i = box.begin; i < box.end; ++i) {
    lo = std::min(lo, colours[i].value[channel]);
    hi = std::max(hi, colours[i].value[channel]);
  }
  return hi - lo;
}

}  // namespace

PixelBuffer ReduceColourCount(const PixelBuffer& in, int wanted) {
  const int colour_bands = in.colour_bands();
  const size_t pixels = static_cast<size_t>(in.width) * in.height;
  std::unordered_map<std::uint32_t, qint64> histogram;
  for (size_t p = 0; p < pixels; ++p) ++histogram[ColourKey(&in.data[p * in.bands], colour_bands)];
  if (static_cast<qint64>(histogram.size()) <= wanted) return in;

  std::vector<WeightedColour> colours;
  colours.reserve(histogram.size());
  for (const auto& [key, count] : histogram) {
    if (colour_bands == 1) {
      colours.push_back({{static_cast<int>(key), 0, 0}, count});
    } else {
      colours.push_back({{static_cast<int>((key >> 16) & 255), static_cast<int>((key >> 8) & 255),
                          static_cast<int>(key & 255)},
                         count});
    }
  }
  // Median cut: split the box with the widest channel range at its weighted median until
  // there are as many boxes as colours wanted.
  std::vector<Box> boxes{{0, colours.size()}};
  while (static_cast<int>(boxes.size()) < wanted) {
    int best = -1;
    int best_range = 0;
    int best_channel = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].end - boxes[i].begin < 2) continue;
      for (int c = 0; c < colour_bands; ++c) {
        const int range = Range(colours, boxes[i], c);
        if (range > best_range) {
          best_range = range;
          best = static_cast<int>(i);
          best_channel = c;
        }
      }
    }
    if (best < 0) break;
    Box box = boxes[best];
    std::sort(colours.begin() + box.begin, colours.begin() + box.end,
              [best_channel](const WeightedColour& l, const WeightedColour& r) {
                return l.value[best_channel] < r.value[best_channel];
              });
    qint64 total = 0;
    for (size_t i = box.begin; i < box.end; ++i) total += colours[i].count;
    qint64 running = 0;
    size_t split = box.begin + 1;
    for (size_t i = box.begin; i < box.end - 1; ++i) {
      running += colours[i].count;
      split = i + 1;
      if (running * 2 >= total) break;
    }
    boxes[best] = {box.begin, split};
    boxes.push_back({split, box.end});
  }
  std::unordered_map<std::uint32_t, std::array<std::uint8_t, 3>> mapping;
  for (const Box& box : boxes) {
    std::array<double, 3> sum{0, 0, 0};
    qint64 total = 0;
    for (size_t i = box.begin; i < box.end; ++i) {
      for (int c = 0; c < 3; ++c)
        sum[c] += static_cast<double>(colours[i].value[c]) * colours[i].count;
      total += colours[i].count;
    }
    std::array<std::uint8_t, 3> mean{};
    for (int c = 0; c < 3; ++c) mean[c] = static_cast<std::uint8_t>(std::lround(sum[c] / total));
    for (size_t i = box.begin; i < box.end; ++i) {
      const auto& v = colours[i].value;
      const std::uint32_t key = colour_bands == 1
                                    ? static_cast<std::uint32_t>(v[0])
                                    : (static_cast<std::uint32_t>(v[0]) << 16) |
                                          (static_cast<std::uint32_t>(v[1]) << 8) | v[2];
      mapping[key] = mean;
    }
  }
  PixelBuffer out = in;
  for (size_t p = 0; p < pixels; ++p) {
    std::uint8_t* px = &out.data[p * in.bands];
    const auto& mean = mapping[ColourKey(px, colour_bands)];
    for (int c = 0; c < colour_bands; ++c) px[c] = mean[c];
  }
  return out;
}

int OtsuThreshold(const PixelBuffer& grey) {
  std::array<qint64, 256> histogram{};
  const size_t pixels = static_cast<size_t>(grey.width) * grey.height;
  for (size_t p = 0; p < pixels; ++p) ++histogram[grey.data[p * grey.bands]];
  double sum_all = 0;
  for (int i = 0; i < 256; ++i) sum_all += static_cast<double>(i) * histogram[i];
  double sum_below = 0;
  qint64 count_below = 0;
  double best_variance = -1;
  int best = 128;
  for (int t = 0; t < 256; ++t) {
    // Class "below" holds the values < t.
    if (t > 0) {
      count_below += histogram[t - 1];
      sum_below += static_cast<double>(t - 1) * histogram[t - 1];
    }
    const qint64 count_above = static_cast<qint64>(pixels) - count_below;
    if (count_below == 0 || count_above == 0) continue;
    const double mean_below = sum_below / count_below;
    const double mean_above = (sum_all - sum_below) / count_above;
    const double variance = static_cast<double>(count_below) * count_above *
                            (mean_below - mean_above) * (mean_below - mean_above);
    if (variance > best_variance) {
      best_variance = variance;
      best = t;
    }
  }
  return best;
}

PixelBuffer ThresholdPixels(const PixelBuffer& grey, int value) {
  PixelBuffer out;
  out.width = grey.width;
  out.height = grey.height;
  out.bands = 1;
  const size_t pixels = static_cast<size_t>(grey.width) * grey.height;
  out.data.resize(pixels);
  for (size_t p = 0; p < pixels; ++p) out.data[p] = grey.data[p * grey.bands] >= value ? 255 : 0;
  return out;
}

PixelBuffer OrderedDither(const PixelBuffer& grey) {
  static constexpr int kBayer[8][8] = {
      {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
      {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
      {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
      {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
  PixelBuffer out;
  out.width = grey.width;
  out.height = grey.height;
  out.bands = 1;
  out.data.resize(static_cast<size_t>(grey.width) * grey.height);
  for (int y = 0; y < grey.height; ++y) {
    for (int x = 0; x < grey.width; ++x) {
      const size_t p = static_cast<size_t>(y) * grey.width + x;
      // Thresholds spread evenly over 0..255: (k + 0.5) * 4.
      const int threshold = kBayer[y & 7][x & 7] * 4 + 2;
      out.data[p] = grey.data[p * grey.bands] >= threshold ? 255 : 0;
    }
  }
  return out;
}

}  // namespace karvista::imaging::internal
