#pragma once

#include <QByteArray>
#include <QString>

namespace karvista::imaging {

// What the header of an encoded picture tells, read without decoding any pixel.
struct PictureInfo {
  int width = 0;
  int height = 0;
  QString format;  // "jpeg", "png", "gif", "bmp", "tiff", "webp", ...
  int frames = 1;  // pages of a GIF animation or a multi-page TIFF
  bool has_alpha = false;
};

// Reads the header only. Throws karvista::Error (German text) when the bytes are no
// picture this program can read, or when the picture is larger than kMaxPixels.
PictureInfo ReadPictureInfo(const QByteArray& data);

// Pictures above this many pixels are refused before their pixels are decoded: a
// hostile header must not make the program allocate gigabytes.
inline constexpr long long kMaxPixels = 100'000'000;

}  // namespace karvista::imaging
