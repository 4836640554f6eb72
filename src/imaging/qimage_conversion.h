#pragma once

#include <QImage>

#include "imaging/image.h"

namespace karvista::imaging {

// For the windows, which show pictures through Qt. Grey pictures become
// QImage::Format_Grayscale8, colour ones Format_RGB888 or, with alpha,
// Format_RGBA8888 (not premultiplied).
QImage ToQImage(const Image& image);
// Any QImage; a null QImage gives the null Image.
Image FromQImage(const QImage& image);

}  // namespace karvista::imaging
