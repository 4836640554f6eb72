#pragma once

#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>

#include "imaging/image_format.h"

namespace karvista::imaging {

// The resampling filters of the image editor's size dialog, each with its own kernel.
enum class ResampleFilter { kNone, kTriangle, kHermite, kBell, kBSpline, kLanczos3, kMitchell };

// The filter for one of the editor's names ("None", "Triangle", "Hermite", "Bell",
// "BSpline", "Lanczos3", "Mitchell"); an unknown name gives kNone.
ResampleFilter ResampleFilterFromName(const QString& name);
QString ResampleFilterName(ResampleFilter filter);

// One decoded picture: 8 bits per sample, sRGB or grey, with or without an alpha
// channel. A value class: copies are cheap and share the pixels, and every operation
// returns a new picture and leaves this one as it is. Pixels are computed lazily and
// in small tiles where the library allows, so a chain of operations needs little memory.
// Every operation throws karvista::Error (German) when it fails.
class Image {
 public:
  Image();  // the null picture
  ~Image();
  Image(const Image&);
  Image& operator=(const Image&);
  Image(Image&&) noexcept;
  Image& operator=(Image&&) noexcept;

  // Decodes encoded bytes (JPEG, PNG, GIF's first frame, BMP, TIFF, WebP, ...). Refuses
  // pictures above kMaxPixels before decoding, and truncated or corrupt data.
  static Image Decode(const QByteArray& data);
  static Image Blank(int width, int height, const QColor& colour);
  // Packed 8-bit samples, rows of width * bands bytes; bands 1 (grey), 2 (grey+alpha),
  // 3 (RGB) or 4 (RGBA).
  static Image FromPixels(const QByteArray& pixels, int width, int height, int bands);

  // JPEG with quality 75 (alpha flattened onto white), PNG (keeping alpha), GIF with
  // a palette (keeping binary transparency), BMP (24 bits, alpha flattened onto white).
  QByteArray Encode(ImageFormat format) const;
  // TIFF (LZW, keeping alpha), for pictures the editor saves outside the site.
  QByteArray EncodeTiff() const;

  bool IsNull() const;
  int width() const;
  int height() const;
  QSize size() const;
  int bands() const;
  bool has_alpha() const;
  // Number of frames of the source (GIF animations); 1 for a picture made here.
  int frames() const;
  // The packed samples (see FromPixels); decodes the whole picture.
  QByteArray Pixels() const;
  // One pixel as a colour (grey repeated into red, green and blue).
  QColor PixelAt(int x, int y) const;

  // Resampling to exactly width x height (both at least 1).
  Image Resample(int width, int height, ResampleFilter filter = ResampleFilter::kLanczos3) const;
  // Lanczos-3 to a width or height with the other side keeping the aspect ratio.
  Image ScaleToWidth(int width) const;
  Image ScaleToHeight(int height) const;

  // Multiples of 90 degrees without any interpolation: +90 turns counter-clockwise
  // (left), -90 clockwise (right).
  Image RotateQuarter(int degrees) const;
  // Any angle (counter-clockwise for positive values, like RotateQuarter); the canvas
  // grows to hold the whole picture and the new corners get the background colour.
  // Without antialiasing every pixel is a source pixel (nearest neighbour).
  Image Rotate(double degrees, bool antialias, const QColor& background = Qt::white) const;
  Image MirrorHorizontal() const;  // left becomes right
  Image MirrorVertical() const;    // top becomes bottom
  // The part inside rect, clipped to the picture; an empty result throws.
  Image Crop(const QRect& rect) const;
  // A canvas of width x height with the picture at the top left and the rest filled
  // with the background colour; the picture is cut where the canvas is smaller.
  Image ResizeCanvas(int width, int height, const QColor& background = Qt::white) const;
  // This picture with `piece` scaled (Lanczos-3) into rect and laid over it; the part of
  // rect outside the picture is cut off. The piece takes this picture's colour bands.
  Image Insert(const Image& piece, const QRect& rect) const;

  Image Greyscale() const;
  Image Negative() const;  // alpha stays
  // 24-bit colour: three bands, alpha flattened onto the background colour.
  Image ToTrueColour(const QColor& background = Qt::white) const;
  // Every transparent pixel becomes white and the picture opaque (a GIF's transparent
  // colour before it is stored as JPEG).
  Image ReplaceTransparentWithWhite() const;

  // Distinct colours used (alpha ignored).
  qint64 CountColours() const;
  // At most `colours` colours (median cut, nearest palette entry); 0 or less changes
  // nothing.
  Image ReduceColours(int colours) const;

  // Black and white (one grey band of 0 and 255): pixels whose luminance is at least
  // the threshold become white.
  Image Threshold(int value) const;
  Image ThresholdAuto() const;  // threshold chosen from the histogram (Otsu)
  int AutoThresholdValue() const;
  Image DitherOrdered() const;  // 8 x 8 Bayer matrix

  struct Impl;

 private:
  explicit Image(std::shared_ptr<const Impl> impl);
  std::shared_ptr<const Impl> impl_;
  friend struct ImageAccess;
};

}  // namespace karvista::imaging
