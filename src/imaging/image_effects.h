#pragma once

// The image editor's picture work beyond the basic operations of Image: colour
// adjustment, histogram, effects, merging a second picture, the hidden-text stamp and
// the polygon masks. Each function returns a new picture and throws karvista::Error
// (German) when it fails.

#include <QColor>
#include <QPoint>
#include <QPolygon>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "imaging/image.h"

namespace karvista::imaging {

// The colour adjustment dialog's values. Applied in this order to the colour samples
// (alpha stays): gamma (out = 255 * (in / 255) ^ (1 / gamma)), brightness (adds
// brightness * 2.55), contrast (scales the distance from 128 by 1 + contrast / 100),
// saturation (scales the distance from the pixel's grey by 1 + saturation / 100).
struct ColourAdjustment {
  static constexpr int kMinimum = -100;
  static constexpr int kMaximum = 100;
  static constexpr double kGammaMinimum = 0.1;
  static constexpr double kGammaMaximum = 5.0;
  int brightness = 0;
  int contrast = 0;
  int saturation = 0;
  double gamma = 1.0;
  bool IsNeutral() const {
    return brightness == 0 && contrast == 0 && saturation == 0 && gamma == 1.0;
  }
};
Image AdjustColours(const Image& image, const ColourAdjustment& adjustment);

// Counts per value 0..255 of red, green, blue and luminance (0.299 R + 0.587 G +
// 0.114 B, rounded); a grey picture has the same counts in all four. Alpha is ignored.
struct Histogram {
  std::array<qint64, 256> red{};
  std::array<qint64, 256> green{};
  std::array<qint64, 256> blue{};
  std::array<qint64, 256> luminance{};
};
Histogram ComputeHistogram(const Image& image);

enum class Effect { kBlur, kSharpen, kEmboss, kEdges };
// The effects in the dialog's order with their German names.
QStringList EffectNames();  // "Weichzeichnen", "Schärfen", "Relief", "Kanten finden"
inline constexpr int kEffectStrengthMinimum = 1;
inline constexpr int kEffectStrengthMaximum = 10;
// Blur: Gaussian with sigma = strength. Sharpen: unsharp mask adding strength / 2 times
// the difference from a blur of sigma 1. Emboss: a relief around mid grey, its depth
// growing with the strength. Edges: Sobel magnitude of the grey picture (flat areas
// black), times strength / 2 at least 1. The colour bands follow the picture; alpha stays.
Image ApplyEffect(const Image& image, Effect effect, int strength);

// `overlay` laid over `base` with its top left at `at`, with the opacity in percent
// (0..100) times the overlay's own alpha; the part outside base is cut off. The
// overlay takes base's colour bands; base's alpha stays.
Image Merge(const Image& base, const Image& overlay, const QPoint& at, int opacity_percent);

// The hidden-text stamp: the lowest bit of every colour sample (row by row, sample by
// sample, alpha skipped) carries the bytes "KVT1", the length of the text's UTF-8 as four
// bytes (most significant first), then the UTF-8 bytes, each byte from its highest bit
// down. The change is at most 1 in each sample, invisible to the eye; it survives PNG,
// TIFF and BMP, not JPEG or a GIF palette.
Image StampHiddenText(const Image& image, const QString& text);
// The text of a stamp, or nullopt when the picture carries none.
std::optional<QString> ReadHiddenText(const Image& image);
// How many UTF-8 bytes a picture of this size can carry.
qint64 HiddenTextCapacity(const Image& image);

// The polygon selection: a pixel belongs to the polygon when its centre lies inside
// (even-odd rule). The polygon's bounding rectangle is clipped to the picture.
//
// The bounding rectangle's part of the picture with every pixel outside the polygon set
// to `outside`; an invalid colour makes them transparent (the result gets an alpha band).
Image CropToPolygon(const Image& image, const QPolygon& polygon, const QColor& outside);
// The pixels inside the polygon taken from `changed` (same size as image), the others
// from image.
Image ReplaceInsidePolygon(const Image& image, const Image& changed, const QPolygon& polygon);

// Drops what the library keeps of finished operations and hands freed memory back to the
// system: after a command on a camera picture, the pictures no longer in use really go.
void ReleaseUnusedMemory();

}  // namespace karvista::imaging
