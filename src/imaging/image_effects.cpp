#include "imaging/image_effects.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/error.h"
#include "imaging/image_impl.h"

namespace karvista::imaging {

using internal::PixelBuffer;

namespace {

const char kStampMagic[4] = {'K', 'V', 'T', '1'};
constexpr int kStampHeader = 8;  // magic and length

void RequireImage(const Image& image) {
  if (image.IsNull()) throw Error(QStringLiteral("Für diese Funktion muß ein Bild gewählt sein"));
}

// The colour bands and, where there is one, the alpha band of a normalised picture.
struct Bands {
  vips::VImage colour;
  std::optional<vips::VImage> alpha;
};

Bands Split(const vips::VImage& v) {
  if (!v.has_alpha()) return {v, std::nullopt};
  const int colour = v.bands() - 1;
  return {v.extract_band(0, vips::VImage::option()->set("n", colour)), v.extract_band(colour)};
}

// Rounds, clips to 0..255 and joins the alpha band again.
vips::VImage Join(const vips::VImage& colour, const std::optional<vips::VImage>& alpha,
                  VipsInterpretation interpretation) {
  vips::VImage out = colour.rint().cast(VIPS_FORMAT_UCHAR);
  if (alpha) out = out.bandjoin(alpha->cast(VIPS_FORMAT_UCHAR));
  return out.copy(vips::VImage::option()->set("interpretation", interpretation));
}

VipsInterpretation InterpretationOf(const vips::VImage& v) {
  return v.bands() <= 2 ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_sRGB;
}

// Convolution with the edge pixels repeated, so the result keeps the picture's size.
vips::VImage Convolve(const vips::VImage& in, const std::vector<double>& kernel3x3) {
  vips::VImage mask = vips::VImage::new_matrix(3, 3, const_cast<double*>(kernel3x3.data()), 9);
  vips::VImage framed = in.embed(1, 1, in.width() + 2, in.height() + 2,
                                 vips::VImage::option()->set("extend", VIPS_EXTEND_COPY));
  vips::VImage out =
      framed.conv(mask, vips::VImage::option()->set("precision", VIPS_PRECISION_FLOAT));
  if (out.width() == in.width() + 2) out = out.extract_area(1, 1, in.width(), in.height());
  return out;
}

std::vector<double> Fill(const vips::VImage& v, const QColor& colour) {
  std::vector<double> values;
  if (v.bands() <= 2) {
    values.push_back(qGray(colour.rgb()));
  } else {
    values = {static_cast<double>(colour.red()), static_cast<double>(colour.green()),
              static_cast<double>(colour.blue())};
  }
  if (v.has_alpha()) values.push_back(255.0);
  return values;
}

// The pixels of the polygon inside `bounds`: 255 where the pixel's centre lies inside
// (even-odd rule), 0 elsewhere, one byte a pixel.
std::vector<std::uint8_t> PolygonMask(const QPolygon& polygon, const QRect& bounds) {
  std::vector<std::uint8_t> mask(static_cast<size_t>(bounds.width()) * bounds.height(), 0);
  const int n = static_cast<int>(polygon.size());
  std::vector<double> crossings;
  for (int row = 0; row < bounds.height(); ++row) {
    const double cy = bounds.y() + row + 0.5;
    crossings.clear();
    for (int i = 0; i < n; ++i) {
      const QPoint a = polygon.at(i);
      const QPoint b = polygon.at((i + 1) % n);
      if ((a.y() <= cy) == (b.y() <= cy)) continue;
      crossings.push_back(a.x() + (cy - a.y()) * (b.x() - a.x()) / (b.y() - a.y()));
    }
    std::sort(crossings.begin(), crossings.end());
    std::uint8_t* line = mask.data() + static_cast<size_t>(row) * bounds.width();
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
      // Pixel x is inside when its centre x + 0.5 lies in [from, to).
      const int first = std::max(bounds.left(), static_cast<int>(std::ceil(crossings[k] - 0.5)));
      const int last =
          std::min(bounds.right(), static_cast<int>(std::ceil(crossings[k + 1] - 0.5)) - 1);
      for (int x = first; x <= last; ++x) line[x - bounds.x()] = 255;
    }
  }
  return mask;
}

QRect PolygonBounds(const Image& image, const QPolygon& polygon) {
  const QRect bounds = polygon.boundingRect().intersected(QRect(QPoint(0, 0), image.size()));
  if (polygon.size() < 3 || bounds.isEmpty()) {
    throw Error(QStringLiteral("Die gewählte Fläche liegt außerhalb des Bildes."));
  }
  return bounds;
}

vips::VImage MaskImage(const QPolygon& polygon, const QRect& bounds) {
  const std::vector<std::uint8_t> mask = PolygonMask(polygon, bounds);
  VipsImage* raw = vips_image_new_from_memory_copy(mask.data(), mask.size(), bounds.width(),
                                                   bounds.height(), 1, VIPS_FORMAT_UCHAR);
  if (raw == nullptr) {
    vips_error_clear();
    throw Error(internal::FailedMessage(QString()));
  }
  return vips::VImage(raw);
}

// Bytes and bit positions of the stamp: every colour sample of the packed buffer.
std::vector<size_t> ColourSampleIndexes(const PixelBuffer& buffer, size_t count) {
  std::vector<size_t> indexes;
  indexes.reserve(count);
  const int colour = buffer.colour_bands();
  for (size_t i = 0; i < buffer.data.size() && indexes.size() < count; ++i) {
    if (static_cast<int>(i % buffer.bands) < colour) indexes.push_back(i);
  }
  return indexes;
}

}  // namespace

void ReleaseUnusedMemory() {
  internal::EnsureVips();
  // Cached operations hold their input pictures: after a change those are the undo steps,
  // which the editor keeps (or drops) on its own.
  const int kept = vips_cache_get_max();
  vips_cache_set_max(0);  // trims the cache now
  vips_cache_set_max(kept);
  malloc_trim(0);
}

Image AdjustColours(const Image& image, const ColourAdjustment& a) {
  RequireImage(image);
  if (a.IsNeutral()) return image;
  if (a.gamma < ColourAdjustment::kGammaMinimum || a.gamma > ColourAdjustment::kGammaMaximum) {
    throw Error(QStringLiteral("Der Gammawert muss zwischen 0,1 und 5 liegen."));
  }
  const vips::VImage& v = ImageAccess::Vips(image);
  try {
    Bands b = Split(v);
    // Gamma, brightness and contrast act on each sample alone: one table of the 256 values.
    std::vector<double> table(256);
    const double contrast = 1.0 + std::clamp(a.contrast, -100, 100) / 100.0;
    for (int i = 0; i < 256; ++i) {
      double x = 255.0 * std::pow(i / 255.0, 1.0 / a.gamma);
      x += std::clamp(a.brightness, -100, 100) * 2.55;
      table[i] = (x - 128.0) * contrast + 128.0;
    }
    if (a.saturation == 0 || b.colour.bands() != 3) {
      // Samples alone: the table's rounded values give the picture at once.
      for (double& t : table) t = std::clamp(std::rint(t), 0.0, 255.0);
      vips::VImage lut =
          vips::VImage::new_matrix(256, 1, table.data(), 256).cast(VIPS_FORMAT_UCHAR);
      return ImageAccess::Wrap(Join(b.colour.maplut(lut), b.alpha, InterpretationOf(v)),
                               image.frames());
    }
    vips::VImage lut = vips::VImage::new_matrix(256, 1, table.data(), 256).cast(VIPS_FORMAT_FLOAT);
    vips::VImage c = b.colour.maplut(lut);
    {
      vips::VImage grey =
          c.extract_band(0) * 0.299 + c.extract_band(1) * 0.587 + c.extract_band(2) * 0.114;
      c = grey + (c - grey) * (1.0 + std::clamp(a.saturation, -100, 100) / 100.0);
    }
    return ImageAccess::Wrap(Join(c, b.alpha, InterpretationOf(v)), image.frames());
  } catch (const vips::VError& error) {
    internal::ThrowVipsError(error);
  }
}

Histogram ComputeHistogram(const Image& image) {
  RequireImage(image);
  const PixelBuffer buffer = ImageAccess::Buffer(image);
  Histogram h;
  const int bands = buffer.bands;
  const bool grey = buffer.colour_bands() == 1;
  const size_t pixels = static_cast<size_t>(buffer.width) * buffer.height;
  const std::uint8_t* p = buffer.data.data();
  for (size_t i = 0; i < pixels; ++i, p += bands) {
    if (grey) {
      ++h.red[p[0]];
      ++h.green[p[0]];
      ++h.blue[p[0]];
      ++h.luminance[p[0]];
      continue;
    }
    ++h.red[p[0]];
    ++h.green[p[1]];
    ++h.blue[p[2]];
    const int y = static_cast<int>(std::lround(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]));
    ++h.luminance[std::clamp(y, 0, 255)];
  }
  return h;
}

QStringList EffectNames() {
  return {QStringLiteral("Weichzeichnen"), QStringLiteral("Schärfen"), QStringLiteral("Relief"),
          QStringLiteral("Kanten finden")};
}

Image ApplyEffect(const Image& image, Effect effect, int strength) {
  RequireImage(image);
  const int s = std::clamp(strength, kEffectStrengthMinimum, kEffectStrengthMaximum);
  const vips::VImage& v = ImageAccess::Vips(image);
  try {
    Bands b = Split(v);
    vips::VImage c = b.colour.cast(VIPS_FORMAT_FLOAT);
    vips::VImage out;
    switch (effect) {
      case Effect::kBlur:
        out = c.gaussblur(s, vips::VImage::option()->set("precision", VIPS_PRECISION_FLOAT));
        break;
      case Effect::kSharpen: {
        vips::VImage soft =
            c.gaussblur(1.0, vips::VImage::option()->set("precision", VIPS_PRECISION_FLOAT));
        out = c + (c - soft) * (s / 2.0);
        break;
      }
      case Effect::kEmboss: {
        const double d = 0.5 + s * 0.25;
        out = Convolve(c, {-d, -d, 0, -d, 0, d, 0, d, d}) + 128.0;
        break;
      }
      case Effect::kEdges: {
        vips::VImage grey = c.bands() == 3 ? c.extract_band(0) * 0.299 + c.extract_band(1) * 0.587 +
                                                 c.extract_band(2) * 0.114
                                           : c;
        vips::VImage gx = Convolve(grey, {-1, 0, 1, -2, 0, 2, -1, 0, 1});
        vips::VImage gy = Convolve(grey, {-1, -2, -1, 0, 0, 0, 1, 2, 1});
        // A full step from black to white gives 255 at the lowest strength.
        out = (gx.abs() + gy.abs()) * (std::max(1.0, s / 2.0) / 4.0);
        if (c.bands() == 3) out = out.bandjoin(out).bandjoin(out);
        break;
      }
    }
    return ImageAccess::Wrap(Join(out, b.alpha, InterpretationOf(v)), image.frames());
  } catch (const vips::VError& error) {
    internal::ThrowVipsError(error);
  }
}

Image Merge(const Image& base, const Image& overlay, const QPoint& at, int opacity_percent) {
  RequireImage(base);
  RequireImage(overlay);
  const vips::VImage& v = ImageAccess::Vips(base);
  const QRect area =
      QRect(at, overlay.size()).intersected(QRect(0, 0, base.width(), base.height()));
  if (area.isEmpty()) {
    throw Error(QStringLiteral("Das zweite Bild liegt außerhalb des Bildes."));
  }
  const double opacity = std::clamp(opacity_percent, 0, 100) / 100.0;
  try {
    vips::VImage o = ImageAccess::Vips(overlay).extract_area(area.x() - at.x(), area.y() - at.y(),
                                                             area.width(), area.height());
    Bands ob = Split(o);
    vips::VImage weight =
        ob.alpha ? ob.alpha->cast(VIPS_FORMAT_FLOAT) * (opacity / 255.0)
                 : ob.colour.extract_band(0).cast(VIPS_FORMAT_FLOAT).new_from_image(opacity);
    vips::VImage oc = ob.colour;
    const bool grey = v.bands() <= 2;
    if (grey && oc.bands() == 3) {
      oc = oc.extract_band(0) * 0.299 + oc.extract_band(1) * 0.587 + oc.extract_band(2) * 0.114;
    }
    if (!grey && oc.bands() == 1) oc = oc.bandjoin(oc).bandjoin(oc);
    Bands bb = Split(v.extract_area(area.x(), area.y(), area.width(), area.height()));
    vips::VImage mixed =
        bb.colour.cast(VIPS_FORMAT_FLOAT) * (1.0 - weight) + oc.cast(VIPS_FORMAT_FLOAT) * weight;
    vips::VImage part = Join(mixed, bb.alpha, InterpretationOf(v));
    return ImageAccess::Wrap(v.insert(part, area.x(), area.y()), base.frames());
  } catch (const vips::VError& error) {
    internal::ThrowVipsError(error);
  }
}

qint64 HiddenTextCapacity(const Image& image) {
  if (image.IsNull()) return 0;
  const int colour = image.has_alpha() ? image.bands() - 1 : image.bands();
  const qint64 samples = static_cast<qint64>(image.width()) * image.height() * colour;
  return std::max<qint64>(0, samples / 8 - kStampHeader);
}

Image StampHiddenText(const Image& image, const QString& text) {
  RequireImage(image);
  const QByteArray utf8 = text.toUtf8();
  if (utf8.size() > HiddenTextCapacity(image)) {
    throw Error(QStringLiteral("Der Text ist zu lang für dieses Bild: es nimmt höchstens %1 "
                               "Zeichen auf. Bitte kürzen Sie den Text.")
                    .arg(HiddenTextCapacity(image)));
  }
  QByteArray stream(kStampMagic, 4);
  const quint32 length = static_cast<quint32>(utf8.size());
  for (int shift = 24; shift >= 0; shift -= 8) {
    stream.append(static_cast<char>((length >> shift) & 0xff));
  }
  stream.append(utf8);
  PixelBuffer buffer = ImageAccess::Buffer(image);
  const std::vector<size_t> at =
      ColourSampleIndexes(buffer, static_cast<size_t>(stream.size()) * 8);
  size_t bit = 0;
  for (const char byte : stream) {
    for (int k = 7; k >= 0; --k, ++bit) {
      std::uint8_t& sample = buffer.data[at[bit]];
      sample = static_cast<std::uint8_t>((sample & 0xfe) |
                                         ((static_cast<unsigned char>(byte) >> k) & 1));
    }
  }
  return ImageAccess::FromBuffer(buffer);
}

std::optional<QString> ReadHiddenText(const Image& image) {
  RequireImage(image);
  const PixelBuffer buffer = ImageAccess::Buffer(image);
  const int colour = buffer.colour_bands();
  const qint64 capacity = HiddenTextCapacity(image);
  // Reads the stream lazily: a picture without a stamp costs only its first samples.
  size_t index = 0;
  auto next_byte = [&]() -> int {
    int value = 0;
    for (int k = 0; k < 8; ++k) {
      while (index < buffer.data.size() && static_cast<int>(index % buffer.bands) >= colour)
        ++index;
      if (index >= buffer.data.size()) return -1;
      value = (value << 1) | (buffer.data[index++] & 1);
    }
    return value;
  };
  for (const char m : kStampMagic) {
    if (next_byte() != static_cast<unsigned char>(m)) return std::nullopt;
  }
  quint32 length = 0;
  for (int i = 0; i < 4; ++i) {
    const int b = next_byte();
    if (b < 0) return std::nullopt;
    length = (length << 8) | static_cast<quint32>(b);
  }
  if (static_cast<qint64>(length) > capacity) return std::nullopt;
  QByteArray utf8;
  utf8.reserve(static_cast<qsizetype>(length));
  for (quint32 i = 0; i < length; ++i) {
    const int b = next_byte();
    if (b < 0) return std::nullopt;
    utf8.append(static_cast<char>(b));
  }
  return QString::fromUtf8(utf8);
}

Image CropToPolygon(const Image& image, const QPolygon& polygon, const QColor& outside) {
  RequireImage(image);
  const QRect bounds = PolygonBounds(image, polygon);
  const vips::VImage& v = ImageAccess::Vips(image);
  try {
    vips::VImage part = v.extract_area(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    vips::VImage mask = MaskImage(polygon, bounds);
    vips::VImage out;
    if (outside.isValid()) {
      out = mask.ifthenelse(part, part.new_from_image(Fill(part, outside)));
    } else {
      Bands b = Split(part);
      vips::VImage alpha = b.alpha ? mask.ifthenelse(*b.alpha, 0.0) : mask;
      out = b.colour.bandjoin(alpha.cast(VIPS_FORMAT_UCHAR));
    }
    return ImageAccess::Wrap(
        out.copy(vips::VImage::option()->set("interpretation", InterpretationOf(v))),
        image.frames());
  } catch (const vips::VError& error) {
    internal::ThrowVipsError(error);
  }
}

Image ReplaceInsidePolygon(const Image& image, const Image& changed, const QPolygon& polygon) {
  RequireImage(image);
  RequireImage(changed);
  if (changed.size() != image.size() || changed.bands() != image.bands()) {
    throw Error(internal::FailedMessage(QStringLiteral("ungleiche Bildgrößen")));
  }
  const QRect bounds = PolygonBounds(image, polygon);
  const vips::VImage& v = ImageAccess::Vips(image);
  try {
    vips::VImage mask = MaskImage(polygon, bounds);
    auto area = [&](const vips::VImage& i) {
      return i.extract_area(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    };
    vips::VImage part = mask.ifthenelse(area(ImageAccess::Vips(changed)), area(v));
    return ImageAccess::Wrap(v.insert(part, bounds.x(), bounds.y()), image.frames());
  } catch (const vips::VError& error) {
    internal::ThrowVipsError(error);
  }
}

}  // namespace karvista::imaging
