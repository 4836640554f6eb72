// The image editor's commands on a camera picture (6000 x 4000), as the window runs them:
// each command three times from the same picture (undone in between), its median time and
// the undo's, then a chain of changes and undos for the memory the undo steps hold. Peak
// memory is the process's resident high-water mark after the picture was made.
//   karvista-image-editor-bench [--quick]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "base/error.h"
#include "base/interaction.h"
#include "imaging/qimage_conversion.h"
#include "pictures/image_editing.h"

namespace {

namespace kv = karvista;
using kv::imaging::ResampleFilter;

constexpr qint64 kGoalMs = 500;
constexpr qint64 kGoalMegabytes = 600;

kv::imaging::Image Photo(int width, int height) {
  QByteArray pixels(static_cast<qsizetype>(width) * height * 3, 0);
  char* p = pixels.data();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, p += 3) {
      p[0] = static_cast<char>(x * 7 + y);
      p[1] = static_cast<char>(y * 3 + (x >> 4));
      p[2] = static_cast<char>((x ^ y) & 0xff);
    }
  }
  return kv::imaging::Image::FromPixels(pixels, width, height, 3);
}

qint64 StatusMegabytes(const char* key) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(key))
      return line.mid(static_cast<int>(qstrlen(key))).trimmed().split(' ')[0].toLongLong() / 1024;
  }
  return -1;
}

// Starts the high-water mark anew (Linux: "5" into clear_refs).
void ResetPeak() {
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

qint64 Millis(const std::function<void()>& step) {
  QElapsedTimer t;
  t.start();
  step();
  return t.elapsed();
}

qint64 Median(std::vector<qint64> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool quick = app.arguments().contains(QStringLiteral("--quick"));
  const int runs = quick ? 1 : 3;
  try {
    kv::base::ScriptedInteraction ui;
    kv::pictures::ImageEditing editing(ui);
    editing.SetPicture(Photo(6000, 4000));
    ResetPeak();
    std::printf("picture 6000 x 4000, resident %lld MB\n",
                static_cast<long long>(StatusMegabytes("VmRSS:")));

    struct Command {
      const char* name;
      std::function<bool()> run;
      bool goal;  // one of the commands the 0.5 s goal is for
    };
    const std::vector<Command> commands = {
        {"rotate 90 right (tool bar)", [&] { return editing.RotateRight(); }, true},
        {"rotate 90 left (tool bar)", [&] { return editing.RotateLeft(); }, true},
        {"rotate 7 degrees", [&] { return editing.Rotate(7, false); }, true},
        {"rotate 7 degrees antialias", [&] { return editing.Rotate(7, true); }, true},
        {"rotate 33 degrees antialias", [&] { return editing.Rotate(33, true); }, true},
        {"resample Lanczos3 to 1600",
         [&] { return editing.Resample(1600, 1067, ResampleFilter::kLanczos3); }, true},
        {"resample Lanczos3 to 3000",
         [&] { return editing.Resample(3000, 2000, ResampleFilter::kLanczos3); }, true},
        {"resample Hermite to 3000",
         [&] { return editing.Resample(3000, 2000, ResampleFilter::kHermite); }, true},
        {"resample Mitchell to 8000",
         [&] { return editing.Resample(8000, 5333, ResampleFilter::kMitchell); }, true},
        {"colour adjustment",
         [&] {
           return editing.AdjustColours({10, 20, 10, 1.2});
         },
         false},
        {"effect blur 2", [&] { return editing.ApplyEffect(kv::imaging::Effect::kBlur, 2); },
         false},
        {"effect sharpen 2", [&] { return editing.ApplyEffect(kv::imaging::Effect::kSharpen, 2); },
         false},
        {"display (picture to screen)",
         [&] { return !kv::imaging::ToQImage(editing.picture()).isNull(); }, false},
    };
    bool missed = false;
    std::printf("%-30s %9s %9s %8s\n", "command", "median ms", "undo ms", "peak MB");
    qint64 peak = 0;
    for (const Command& c : commands) {
      std::vector<qint64> times;
      std::vector<qint64> undos;
      ResetPeak();
      for (int i = 0; i < runs; ++i) {
        const bool undoable = editing.can_undo();
        bool changed = false;
        times.push_back(Millis([&] { changed = c.run(); }));
        if (changed && editing.can_undo() != undoable)
          undos.push_back(Millis([&] { editing.Undo(); }));
      }
      const qint64 t = Median(times);
      const qint64 u = undos.empty() ? 0 : Median(undos);
      const bool over = c.goal && (t > kGoalMs || u > kGoalMs);
      missed = missed || over;
      const qint64 command_peak = StatusMegabytes("VmHWM:");
      peak = std::max(peak, command_peak);
      std::printf("%-30s %9lld %9lld %8lld%s\n", c.name, static_cast<long long>(t),
                  static_cast<long long>(u), static_cast<long long>(command_peak),
                  over ? "   over 0.5 s" : "");
    }

    // The chain: eight changes kept for undo, then all undone.
    ResetPeak();
    const qint64 chain = Millis([&] {
      editing.RotateLeft();
      editing.Rotate(7, true);
      editing.Resample(5000, 3600, ResampleFilter::kLanczos3);
      editing.MirrorHorizontal();
      editing.AdjustColours({5, 5, 5, 1.0});
      editing.RotateRight();
      editing.Negative();
      editing.Greyscale();
    });
    std::vector<qint64> chain_undos;
    while (editing.can_undo()) chain_undos.push_back(Millis([&] { editing.Undo(); }));
    const qint64 slowest_undo =
        chain_undos.empty() ? 0 : *std::max_element(chain_undos.begin(), chain_undos.end());
    std::printf("chain of 8 changes %lld ms, %zu undos, slowest undo %lld ms\n",
                static_cast<long long>(chain), chain_undos.size(),
                static_cast<long long>(slowest_undo));
    const qint64 chain_peak = StatusMegabytes("VmHWM:");
    std::printf("peak memory of the chain %lld MB\n", static_cast<long long>(chain_peak));
    peak = std::max(peak, chain_peak);
    std::printf("peak memory %lld MB (goal under %lld MB)\n", static_cast<long long>(peak),
                static_cast<long long>(kGoalMegabytes));
    missed = missed || peak >= kGoalMegabytes || slowest_undo > kGoalMs;
    std::printf("%s\n", missed ? "goal missed" : "goal met");
    return ui.shown().isEmpty() ? 0 : 1;
  } catch (const kv::Error& e) {
    std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
    return 1;
  }
}
