#include "imaging/scaled_size.h"

#include <algorithm>
#include <cmath>

namespace karvista::imaging {
namespace {

// Rounds a * b / c to the nearest whole number (halves upwards), never below 1. Done in
// integers so that 300 * 1920 / 4000 is exactly 144 and not 143.99999.
int ScaleSide(qint64 a, qint64 b, qint64 c) {
  if (c <= 0) return std::max<qint64>(1, a);
  const qint64 scaled = (2 * a * b + c) / (2 * c);
  return static_cast<int>(std::max<qint64>(1, scaled));
}

}  // namespace

QSize ScaledToWidth(int width, int height, int target_width) {
  return QSize(std::max(1, target_width), ScaleSide(height, target_width, width));
}

QSize ScaledToHeight(int width, int height, int target_height) {
  return QSize(ScaleSide(width, target_height, height), std::max(1, target_height));
}

QSize ScaledSize(int width, int height, int target_width, int target_height) {
  if (target_width > 0 && target_height > 0) return QSize(target_width, target_height);
  if (target_width > 0) return ScaledToWidth(width, height, target_width);
  if (target_height > 0) return ScaledToHeight(width, height, target_height);
  return QSize(width, height);
}

QSize FitIntoLimits(int width, int height, int max_width, int max_height) {
  const bool too_wide = max_width > 0 && width > max_width;
  const bool too_high = max_height > 0 && height > max_height;
  if (too_wide && too_high) {
    // Compare width / max_width with height / max_height without rounding.
    if (static_cast<qint64>(width) * max_height > static_cast<qint64>(height) * max_width) {
      return ScaledToWidth(width, height, max_width);
    }
    return ScaledToHeight(width, height, max_height);
  }
  if (too_high) return ScaledToHeight(width, height, max_height);
  if (too_wide) return ScaledToWidth(width, height, max_width);
  return QSize(width, height);
}

}  // namespace karvista::imaging
