// Google Benchmark of the thumbnail path on one camera-sized JPEG made in memory.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <algorithm>
#include <random>

#include "imaging/image.h"
#include "imaging/thumbnail.h"

namespace {

using karvista::imaging::Image;
using karvista::imaging::ImageFormat;

// A 12-megapixel photo stand-in: smooth gradients with some noise, so the JPEG has
// the size and entropy of a camera file rather than of a flat colour.
const QByteArray& CameraJpeg() {
  static const QByteArray jpeg = [] {
    const int width = 4000;
    const int height = 3000;
    QByteArray pixels(static_cast<qsizetype>(width) * height * 3, Qt::Uninitialized);
    std::mt19937 random(42);
    std::uniform_int_distribution<int> noise(-12, 12);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        char* p = pixels.data() + (static_cast<qsizetype>(y) * width + x) * 3;
        p[0] = static_cast<char>(std::clamp(x * 255 / width + noise(random), 0, 255));
        p[1] = static_cast<char>(std::clamp(y * 255 / height + noise(random), 0, 255));
        p[2] = static_cast<char>(std::clamp(((x + y) / 16 % 2) * 120 + 60 + noise(random), 0, 255));
      }
    }
    return Image::FromPixels(pixels, width, height, 3).Encode(ImageFormat::kJpeg);
  }();
  return jpeg;
}

void BM_ThumbnailJpeg200(benchmark::State& state) {
  const QByteArray& jpeg = CameraJpeg();
  for (auto _ : state) {
    benchmark::DoNotOptimize(karvista::imaging::MakeThumbnail(jpeg, 200, 0, ImageFormat::kJpeg));
  }
}
BENCHMARK(BM_ThumbnailJpeg200)->Unit(benchmark::kMillisecond);

void BM_ScaleToWidth800Lanczos3(benchmark::State& state) {
  const Image image = Image::Decode(CameraJpeg());
  for (auto _ : state) benchmark::DoNotOptimize(image.ScaleToWidth(800));
}
BENCHMARK(BM_ScaleToWidth800Lanczos3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
