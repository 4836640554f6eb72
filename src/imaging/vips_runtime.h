#pragma once

// Private to src/imaging: the only header that includes libvips. Nothing outside this
// folder may include it, so glib's names never reach the rest of the program.

#include <QByteArray>
#include <QString>
#include <vips/vips8>

#include "imaging/image_format.h"

namespace karvista::imaging::internal {

// Starts libvips once per process (safe from any thread) with a bounded operation cache
// and with the loaders that were never hardened against hostile files switched off.
void EnsureVips();

// German messages shared by the decoders.
QString UnreadableMessage();
QString TooLargeMessage(qint64 width, qint64 height);
QString FailedMessage(const QString& detail);

// Throws karvista::Error with FailedMessage for a libvips error and clears the
// library's error buffer.
[[noreturn]] void ThrowVipsError(const vips::VError& error);

// The format libvips would read these bytes as ("jpeg", "png", "gif", "tiff", ...), or
// empty when none of its hardened loaders knows them.
QString FindBufferLoader(const QByteArray& data);
// True when the bytes start like a Windows bitmap ("BM"), which libvips has no safe
// loader for; those go through Qt's reader.
bool LooksLikeBmp(const QByteArray& data);

// Opens the header of data (which must outlive the image) without decoding pixels;
// checks the pixel limit. A file whose header is fine but whose data is cut off still
// opens here: its size is known, and the site may use its bytes as they are.
vips::VImage OpenHeader(const QByteArray& data, QString* format_out);
// The same before the pixels are used; also refuses files that are cut off. A JPEG is
// decoded at 1/jpeg_shrink of its size (1, 2, 4 or 8), which is what makes camera
// pictures cheap to preview.
vips::VImage OpenForPixels(const QByteArray& data, QString* format_out, VipsAccess access,
                           int jpeg_shrink);

// 8-bit sRGB (3 or 4 bands) or grey (1 or 2 bands), whatever the source was.
vips::VImage Normalise(const vips::VImage& image);

// Encodes a normalised image.
QByteArray EncodeVips(const vips::VImage& image, ImageFormat format);

// Resamples to exactly width x height with libvips' kernel (block shrink first for large
// factors, then the kernel over at least a factor of two, as vipsthumbnail does); alpha
// premultiplied so that transparent pixels do not bleed their colour into the edges.
vips::VImage ResizeExactly(vips::VImage image, int width, int height, VipsKernel kernel);

// Flattens alpha onto the colour (0..255 per channel).
vips::VImage FlattenOnto(const vips::VImage& image, int red, int green, int blue);

}  // namespace karvista::imaging::internal
