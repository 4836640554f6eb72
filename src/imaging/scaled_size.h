#pragma once

#include <QSize>

namespace karvista::imaging {

// The size a picture of width x height gets when it is scaled to the given width (or
// height) with the other side following the aspect ratio, rounded to the nearest
// pixel and never below 1: 1600 x 1200 to width 800 is 800 x 600, 3000 x 400 to height
// 200 is 1500 x 200, 4000 x 300 to width 1920 is 1920 x 144.
QSize ScaledToWidth(int width, int height, int target_width);
QSize ScaledToHeight(int width, int height, int target_height);

// Both targets given: exactly that size. One of them 0: the other side follows the
// aspect ratio. Both 0: the size as it is.
QSize ScaledSize(int width, int height, int target_width, int target_height);

// The picture rule for a place with a maximum width and height (0 = no limit): when
// both limits are exceeded the side with the larger excess decides; otherwise the one
// exceeded limit; a picture within its limits keeps its size.
QSize FitIntoLimits(int width, int height, int max_width, int max_height);

}  // namespace karvista::imaging
