#pragma once

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QString>

#include "imaging/image.h"

namespace karvista::imaging::testing {

// A colour picture whose every pixel is different enough to tell where it went:
// red = x * 255 / (w - 1), green = y * 255 / (h - 1), blue = 40.
inline Image Gradient(int width, int height) {
  QByteArray pixels(width * height * 3, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      char* p = pixels.data() + (y * width + x) * 3;
      p[0] = static_cast<char>(width > 1 ? x * 255 / (width - 1) : 0);
      p[1] = static_cast<char>(height > 1 ? y * 255 / (height - 1) : 0);
      p[2] = 40;
    }
  }
  return Image::FromPixels(pixels, width, height, 3);
}

// RGBA: the left half opaque red, the right half fully transparent (blue underneath).
inline Image HalfTransparent(int width, int height) {
  QByteArray pixels(width * height * 4, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      char* p = pixels.data() + (y * width + x) * 4;
      const bool left = x < width / 2;
      p[0] = static_cast<char>(left ? 255 : 0);
      p[2] = static_cast<char>(left ? 0 : 255);
      p[3] = static_cast<char>(left ? 255 : 0);
    }
  }
  return Image::FromPixels(pixels, width, height, 4);
}

inline QByteArray Fixture(const QString& name) {
  QFile file(QStringLiteral(TEST_DATA_DIR "/imaging/") + name);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  return file.readAll();
}

}  // namespace karvista::imaging::testing
