#include "imaging/sane_scanner.h"

#include <dlfcn.h>

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/error.h"
#include "imaging/image_impl.h"
#include "imaging/picture_info.h"

namespace karvista::imaging {

namespace {

// The parts of the SANE 1 interface this program calls, as the standard fixes them.
using SaneStatus = int;
constexpr SaneStatus kGood = 0;
constexpr SaneStatus kEof = 5;
using SaneHandle = void*;
struct SaneDevice {
  const char* name;
  const char* vendor;
  const char* model;
  const char* type;
};
enum SaneFrame { kFrameGray = 0, kFrameRgb = 1, kFrameRed = 2, kFrameGreen = 3, kFrameBlue = 4 };
struct SaneParameters {
  int format;
  int last_frame;
  int bytes_per_line;
  int pixels_per_line;
  int lines;
  int depth;
};
using AuthCallback = void (*)(const char*, char*, char*);
enum SaneValueType { kTypeBool = 0, kTypeInt = 1, kTypeFixed = 2, kTypeString = 3 };
constexpr int kCapSoftSelect = 1;
constexpr int kCapInactive = 32;
constexpr int kActionSetValue = 1;
struct SaneOptionDescriptor {
  const char* name;
  const char* title;
  const char* desc;
  int type;
  int unit;
  int size;
  int cap;
  int constraint_type;
  const void* constraint;
};

QString StatusText(SaneStatus status) {
  switch (status) {
    case 3:
      return QStringLiteral("Der Scanner ist belegt.");
    case 6:
      return QStringLiteral("Im Scanner klemmt das Papier.");
    case 7:
      return QStringLiteral("Im Einzug liegt kein Blatt.");
    case 8:
      return QStringLiteral("Der Deckel des Scanners ist offen.");
    case 9:
      return QStringLiteral("Die Verbindung zum Scanner ist gestört.");
    case 10:
      return QStringLiteral("Für den Scan reicht der Speicher nicht.");
    case 11:
      return QStringLiteral("Der Zugriff auf den Scanner wurde verweigert.");
    case 2:
      return QStringLiteral("Der Scan wurde abgebrochen.");
    default:
      return QStringLiteral("Der Scanner meldet einen Fehler (%1).").arg(status);
  }
}

[[noreturn]] void Fail(const QString& what, SaneStatus status) {
  throw Error(what + QLatin1Char(' ') + StatusText(status) +
              QStringLiteral(" Bitte prüfen Sie den Scanner und versuchen Sie es noch einmal."));
}

}  // namespace

struct SaneScanner::Library {
  void* handle = nullptr;
  SaneStatus (*init)(int*, AuthCallback) = nullptr;
  void (*exit)() = nullptr;
  SaneStatus (*get_devices)(const SaneDevice***, int) = nullptr;
  SaneStatus (*open)(const char*, SaneHandle*) = nullptr;
  void (*close)(SaneHandle) = nullptr;
  SaneStatus (*start)(SaneHandle) = nullptr;
  SaneStatus (*get_parameters)(SaneHandle, SaneParameters*) = nullptr;
  SaneStatus (*read)(SaneHandle, unsigned char*, int, int*) = nullptr;
  void (*cancel)(SaneHandle) = nullptr;
  const SaneOptionDescriptor* (*get_option_descriptor)(SaneHandle, int) = nullptr;
  SaneStatus (*control_option)(SaneHandle, int, int, void*, int*) = nullptr;

  template <typename F>
  bool Bind(F& f, const char* name) {
    f = reinterpret_cast<F>(dlsym(handle, name));
    return f != nullptr;
  }
};

namespace {

// sane_init and sane_exit around each use: the backends are loaded only while needed and
// a scanner plugged in meanwhile shows up in the next list.
class Session {
 public:
  explicit Session(SaneScanner::Library& lib) : lib_(lib) {
    int version = 0;
    const SaneStatus status = lib_.init(&version, nullptr);
    if (status != kGood) Fail(QStringLiteral("SANE konnte nicht gestartet werden."), status);
  }
  ~Session() { lib_.exit(); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

 private:
  SaneScanner::Library& lib_;
};

class Device {
 public:
  Device(SaneScanner::Library& lib, const QString& name) : lib_(lib) {
    const SaneStatus status = lib_.open(name.toUtf8().constData(), &handle_);
    if (status != kGood || handle_ == nullptr) {
      Fail(QStringLiteral("Der Scanner „%1“ kann nicht geöffnet werden.").arg(name), status);
    }
  }
  ~Device() {
    lib_.cancel(handle_);
    lib_.close(handle_);
  }
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;
  SaneHandle handle() const { return handle_; }

 private:
  SaneScanner::Library& lib_;
  SaneHandle handle_ = nullptr;
};

// Sets one option by name where the device has it and lets it be set; a device without it
// keeps its own value.
void SetOption(SaneScanner::Library& lib, SaneHandle handle, const char* name, double number,
               const QByteArray& text) {
  for (int i = 1;; ++i) {
    const SaneOptionDescriptor* d = lib.get_option_descriptor(handle, i);
    if (d == nullptr) return;
    if (d->name == nullptr || std::strcmp(d->name, name) != 0) continue;
    if (!(d->cap & kCapSoftSelect) || (d->cap & kCapInactive)) return;
    int info = 0;
    SaneStatus status = kGood;
    if (d->type == kTypeInt) {
      int value = static_cast<int>(number);
      status = lib.control_option(handle, i, kActionSetValue, &value, &info);
    } else if (d->type == kTypeFixed) {
      int value = static_cast<int>(number * 65536.0);
      status = lib.control_option(handle, i, kActionSetValue, &value, &info);
    } else if (d->type == kTypeString && !text.isEmpty()) {
      QByteArray value = text;
      value.resize(std::max<qsizetype>(d->size, text.size() + 1));
      status = lib.control_option(handle, i, kActionSetValue, value.data(), &info);
    }
    if (status != kGood) {
      Fail(QStringLiteral("Der Scanner nimmt die Einstellung „%1“ nicht an.")
               .arg(QString::fromUtf8(name)),
           status);
    }
    return;
  }
}

// One frame's samples as 8 bits: 1-bit line art (1 is black), 8 bits, or 16 bits in the
// machine's byte order.
std::vector<std::uint8_t> ToEightBit(const QByteArray& raw, const SaneParameters& p, int lines,
                                     int samples_per_line) {
  std::vector<std::uint8_t> out(static_cast<size_t>(lines) * samples_per_line);
  for (int y = 0; y < lines; ++y) {
    const auto* row = reinterpret_cast<const std::uint8_t*>(raw.constData()) +
                      static_cast<size_t>(y) * p.bytes_per_line;
    std::uint8_t* o = out.data() + static_cast<size_t>(y) * samples_per_line;
    for (int s = 0; s < samples_per_line; ++s) {
      if (p.depth == 1) {
        o[s] = (row[s / 8] >> (7 - s % 8)) & 1 ? 0 : 255;
      } else if (p.depth == 16) {
        std::uint16_t v = 0;
        std::memcpy(&v, row + 2 * s, 2);
        o[s] = static_cast<std::uint8_t>(v >> 8);
      } else {
        o[s] = row[s];
      }
    }
  }
  return out;
}

}  // namespace

QString ScannerDevice::Label() const {
  const QString who = (vendor + QLatin1Char(' ') + model).trimmed();
  return who.isEmpty() ? name : who + QStringLiteral(" (") + name + QLatin1Char(')');
}

SaneScanner::SaneScanner(const QString& library) : library_(std::make_unique<Library>()) {
  library_->handle = dlopen(library.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
  if (library_->handle == nullptr) return;
  Library& l = *library_;
  const bool complete = l.Bind(l.init, "sane_init") && l.Bind(l.exit, "sane_exit") &&
                        l.Bind(l.get_devices, "sane_get_devices") && l.Bind(l.open, "sane_open") &&
                        l.Bind(l.close, "sane_close") && l.Bind(l.start, "sane_start") &&
                        l.Bind(l.get_parameters, "sane_get_parameters") &&
                        l.Bind(l.read, "sane_read") && l.Bind(l.cancel, "sane_cancel") &&
                        l.Bind(l.get_option_descriptor, "sane_get_option_descriptor") &&
                        l.Bind(l.control_option, "sane_control_option");
  if (!complete) {
    dlclose(l.handle);
    l.handle = nullptr;
  }
}

SaneScanner::~SaneScanner() {
  if (library_->handle != nullptr) dlclose(library_->handle);
}

bool SaneScanner::available() const { return library_->handle != nullptr; }

QString SaneScanner::MissingMessage() {
  return QStringLiteral(
      "Scannen ist nicht möglich, weil die Scanner-Unterstützung SANE nicht installiert ist. "
      "Bitte installieren Sie das Paket „libsane1“ (und für Ihren Scanner „sane-utils“) und "
      "starten Sie Karvista neu. Bilder aus der Kamera lesen Sie trotzdem über den "
      "Kamera-Ordner ein.");
}

std::vector<ScannerDevice> SaneScanner::Devices() {
  if (!available()) throw Error(MissingMessage());
  Session session(*library_);
  const SaneDevice** list = nullptr;
  const SaneStatus status = library_->get_devices(&list, 0);
  if (status != kGood) Fail(QStringLiteral("Die Scanner konnten nicht gesucht werden."), status);
  std::vector<ScannerDevice> devices;
  auto text = [](const char* s) { return s ? QString::fromUtf8(s) : QString(); };
  for (int i = 0; list != nullptr && list[i] != nullptr; ++i) {
    devices.push_back(
        {text(list[i]->name), text(list[i]->vendor), text(list[i]->model), text(list[i]->type)});
  }
  return devices;
}

Image SaneScanner::Scan(const QString& name, const Settings& settings) {
  if (!available()) throw Error(MissingMessage());
  internal::EnsureVips();
  Session session(*library_);
  Device device(*library_, name);
  if (!settings.mode.isEmpty()) {
    SetOption(*library_, device.handle(), "mode", 0, settings.mode.toUtf8());
  }
  if (settings.resolution > 0) {
    SetOption(*library_, device.handle(), "resolution", settings.resolution, QByteArray());
  }
  // Colour comes as one RGB frame or as three frames, one per channel.
  std::vector<std::uint8_t> channel[3];
  std::vector<std::uint8_t> packed;
  int width = 0;
  int height = 0;
  int bands = 0;
  for (int frame = 0; frame < 3; ++frame) {
    SaneStatus status = library_->start(device.handle());
    if (status != kGood) Fail(QStringLiteral("Der Scan konnte nicht beginnen."), status);
    SaneParameters p{};
    status = library_->get_parameters(device.handle(), &p);
    if (status != kGood) Fail(QStringLiteral("Der Scanner nennt keine Bildgröße."), status);
    if (p.pixels_per_line < 1 || p.bytes_per_line < 1 ||
        (p.depth != 1 && p.depth != 8 && p.depth != 16)) {
      throw Error(
          QStringLiteral("Der Scanner liefert ein Bildformat, das Karvista nicht lesen "
                         "kann. Bitte stellen Sie Graustufen oder Farbe mit 8 Bit ein."));
    }
    // A hand scanner does not know the height (lines -1): read to the end and count.
    QByteArray raw;
    if (p.lines > 0) raw.reserve(static_cast<qsizetype>(p.lines) * p.bytes_per_line);
    const qint64 limit = kMaxPixels * 6;
    std::vector<unsigned char> chunk(256 * 1024);
    for (;;) {
      int got = 0;
      status = library_->read(device.handle(), chunk.data(), static_cast<int>(chunk.size()), &got);
      if (status == kEof) break;
      if (status != kGood) Fail(QStringLiteral("Der Scan wurde unterbrochen."), status);
      raw.append(reinterpret_cast<const char*>(chunk.data()), got);
      if (raw.size() > limit) throw Error(internal::TooLargeMessage(p.pixels_per_line, 0));
    }
    const int lines = static_cast<int>(raw.size() / p.bytes_per_line);
    if (lines < 1) throw Error(QStringLiteral("Der Scanner hat kein Bild geliefert."));
    if (static_cast<qint64>(lines) * p.pixels_per_line > kMaxPixels) {
      throw Error(internal::TooLargeMessage(p.pixels_per_line, lines));
    }
    width = p.pixels_per_line;
    height = height == 0 ? lines : std::min(height, lines);
    if (p.format == kFrameGray || p.format == kFrameRgb) {
      bands = p.format == kFrameRgb ? 3 : 1;
      if (p.format == kFrameRgb && p.depth == 1) {
        throw Error(
            QStringLiteral("Der Scanner liefert Farbe mit 1 Bit, das Karvista nicht "
                           "lesen kann. Bitte stellen Sie Farbe mit 8 Bit ein."));
      }
      packed = ToEightBit(raw, p, lines, p.pixels_per_line * bands);
      break;
    }
    if (p.format < kFrameRed || p.format > kFrameBlue) {
      throw Error(
          QStringLiteral("Der Scanner liefert ein Bildformat, das Karvista nicht lesen "
                         "kann. Bitte stellen Sie Graustufen oder Farbe ein."));
    }
    channel[p.format - kFrameRed] = ToEightBit(raw, p, lines, p.pixels_per_line);
    bands = 3;
    if (p.last_frame) break;
  }
  if (packed.empty()) {
    packed.resize(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
      for (int c = 0; c < 3; ++c) packed[i * 3 + c] = i < channel[c].size() ? channel[c][i] : 0;
    }
  }
  packed.resize(static_cast<size_t>(width) * height * bands);
  return Image::FromPixels(QByteArray(reinterpret_cast<const char*>(packed.data()),
                                      static_cast<qsizetype>(packed.size())),
                           width, height, bands);
}

}  // namespace karvista::imaging
