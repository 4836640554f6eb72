#pragma once

// Scanning through SANE, loaded at run time: the program starts and works without the
// library, and only the scanner commands say that it is missing.

#include <QString>
#include <memory>
#include <vector>

#include "imaging/image.h"

namespace karvista::imaging {

struct ScannerDevice {
  QString name;  // SANE's device name, e.g. "test:0"
  QString vendor;
  QString model;
  QString type;
  QString Label() const;  // "vendor model (name)"
};

class SaneScanner {
 public:
  static constexpr const char* kLibrary = "libsane.so.1";
  // Loads the library (tests name a missing one to see the program without SANE).
  explicit SaneScanner(const QString& library = QString::fromLatin1(kLibrary));
  ~SaneScanner();
  SaneScanner(const SaneScanner&) = delete;
  SaneScanner& operator=(const SaneScanner&) = delete;

  bool available() const;
  // The German explanation when the library is missing.
  static QString MissingMessage();

  // The scanners SANE knows now. Throws karvista::Error (German).
  std::vector<ScannerDevice> Devices();
  // One page from the device (grey or colour, 1, 8 or 16 bits). A resolution above 0 and
  // a mode ("Color", "Gray") are set where the device offers them; otherwise its own
  // settings stay. Throws karvista::Error (German).
  struct Settings {
    int resolution = 0;  // dots per inch
    QString mode;
  };
  Image Scan(const QString& device, const Settings& settings);
  Image Scan(const QString& device) { return Scan(device, Settings{}); }

  struct Library;

 private:
  std::unique_ptr<Library> library_;
};

}  // namespace karvista::imaging
