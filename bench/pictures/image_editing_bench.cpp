// The image editor's heavy commands on a camera picture (6000 x 4000), as the window runs
// them: rotate by an angle, resample, undo. Prints each time and the peak memory:
//   karvista-image-editing-bench
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "base/error.h"
#include "base/interaction.h"
#include "pictures/image_editing.h"

namespace {

karvista::imaging::Image Photo(int width, int height) {
  QByteArray pixels(static_cast<qsizetype>(width) * height * 3, 0);
  char* p = pixels.data();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x, p += 3) {
      p[0] = static_cast<char>(x * 7 + y);
      p[1] = static_cast<char>(y * 3);
      p[2] = static_cast<char>((x ^ y) & 0xff);
    }
  return karvista::imaging::Image::FromPixels(pixels, width, height, 3);
}

template <typename F>
void Time(const char* name, F step) {
  QElapsedTimer t;
  t.start();
  step();
  std::printf("%-28s %7lld ms\n", name, static_cast<long long>(t.elapsed()));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  namespace kv = karvista;
  try {
    kv::base::ScriptedInteraction ui;
    kv::pictures::ImageEditing editing(ui);
    editing.SetPicture(Photo(6000, 4000));
    Time("rotate 90 (tool bar)", [&] { editing.RotateLeft(); });
    Time("rotate 7 degrees", [&] { editing.Rotate(7, false); });
    Time("rotate 7 degrees antialias", [&] { editing.Rotate(7, true); });
    Time("resample Lanczos3 to 3000",
         [&] { editing.Resample(3000, 2000, kv::imaging::ResampleFilter::kLanczos3); });
    Time("resample Mitchell to 8000",
         [&] { editing.Resample(8000, 5333, kv::imaging::ResampleFilter::kMitchell); });
    Time("undo x5", [&] {
      for (int i = 0; i < 5; ++i) editing.Undo();
    });
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory %ld MB\n", usage.ru_maxrss / 1024);
    return ui.shown().isEmpty() ? 0 : 1;
  } catch (const kv::Error& e) {
    std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
    return 1;
  }
}
