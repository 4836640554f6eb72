#pragma once

#include <QString>

namespace karvista::imaging {

// The formats a picture can be written in. The site itself only uses JPEG, GIF and PNG;
// BMP is what the PDF page renderer hands over and what the editor may save.
enum class ImageFormat { kJpeg, kPng, kGif, kBmp };

// The quality every JPEG of the site is written with.
inline constexpr int kJpegQuality = 75;

// ".jpg", ".png", ".gif", ".bmp".
QString ExtensionFor(ImageFormat format);

}  // namespace karvista::imaging
