#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

#include "imaging/image.h"

namespace karvista::imaging {

// A picture kept for undo: in memory until Spill() moves its pixels into a temporary file,
// so that a chain of undo steps on camera pictures costs disk space instead of memory.
// The file goes with the object.
class KeptPicture {
 public:
  explicit KeptPicture(Image image);
  ~KeptPicture();
  KeptPicture(const KeptPicture&) = delete;
  KeptPicture& operator=(const KeptPicture&) = delete;

  // Writes the pixels to a temporary file in `folder` and lets go of them in memory. False
  // when the file cannot be written (full disk, ...): the picture then stays in memory.
  bool Spill(const QString& folder);
  bool spilled() const;
  // The picture, read back from its file where it was spilled. Throws karvista::Error
  // (German) when the file cannot be read.
  Image Get() const;
  // The size of its pixels in bytes.
  qint64 bytes() const { return bytes_; }

  struct File;

 private:
  Image image_;
  std::unique_ptr<File> file_;
  qint64 bytes_ = 0;
};

}  // namespace karvista::imaging
