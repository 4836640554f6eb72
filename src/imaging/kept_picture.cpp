#include "imaging/kept_picture.h"

#include <QTemporaryFile>

#include "base/error.h"
#include "imaging/image_impl.h"

namespace karvista::imaging {

struct KeptPicture::File {
  explicit File(const QString& folder) : file(folder + QStringLiteral("/karvista-undo-XXXXXX")) {}
  QTemporaryFile file;
  int width = 0;
  int height = 0;
  int bands = 0;
  int frames = 1;
};

KeptPicture::KeptPicture(Image image) : image_(std::move(image)) {
  bytes_ = static_cast<qint64>(image_.width()) * image_.height() * std::max(1, image_.bands());
}

KeptPicture::~KeptPicture() = default;

bool KeptPicture::spilled() const { return file_ != nullptr; }

bool KeptPicture::Spill(const QString& folder) {
  if (file_ || image_.IsNull()) return file_ != nullptr;
  auto file = std::make_unique<File>(folder);
  const vips::VImage& v = ImageAccess::Vips(image_);
  const void* memory = vips_image_get_data(v.get_image());
  if (memory == nullptr) {
    vips_error_clear();
    return false;
  }
  if (!file->file.open()) return false;
  const qint64 written = file->file.write(static_cast<const char*>(memory), bytes_);
  if (written != bytes_ || !file->file.flush()) return false;  // the file is removed
  file->width = image_.width();
  file->height = image_.height();
  file->bands = image_.bands();
  file->frames = image_.frames();
  file_ = std::move(file);
  image_ = Image();
  return true;
}

Image KeptPicture::Get() const {
  if (!file_) return image_;
  const QString unreadable = QStringLiteral(
      "Der frühere Stand des Bildes kann nicht wiederhergestellt werden, weil seine "
      "Zwischenspeicherdatei nicht mehr lesbar ist. Das Bild bleibt, wie es ist.");
  uchar* mapped = file_->file.map(0, bytes_);
  if (mapped == nullptr) throw Error(unreadable);
  struct Unmap {
    QTemporaryFile& file;
    uchar* at;
    ~Unmap() { file.unmap(at); }
  } unmap{file_->file, mapped};
  internal::EnsureVips();
  VipsImage* raw = vips_image_new_from_memory(mapped, static_cast<size_t>(bytes_), file_->width,
                                              file_->height, file_->bands, VIPS_FORMAT_UCHAR);
  if (raw == nullptr) {
    vips_error_clear();
    throw Error(unreadable);
  }
  vips::VImage image(raw);
  // Wrap copies the pixels into memory before the mapping goes.
  return ImageAccess::Wrap(image.copy(vips::VImage::option()->set(
                               "interpretation", file_->bands <= 2 ? VIPS_INTERPRETATION_B_W
                                                                   : VIPS_INTERPRETATION_sRGB)),
                           file_->frames);
}

}  // namespace karvista::imaging
