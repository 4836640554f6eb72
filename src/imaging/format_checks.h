#pragma once

// Private to src/imaging: structure checks that the decoders leave out.

#include <QByteArray>

namespace karvista::imaging::internal {

// Walks the blocks of a GIF. False when a frame or an extension is cut off (the decoder
// would silently drop such frames and show a shorter animation). A missing trailer byte
// alone is tolerated, as browsers do.
bool GifStructureIntact(const QByteArray& data);

// False when the JPEG's entropy-coded data has no end marker after its last scan: the
// file was cut off. libjpeg only warns about that, and libvips does not turn the warning
// into an error reliably when it decodes at a reduced size.
bool JpegStructureIntact(const QByteArray& data);

// False when a PNG lacks its end chunk.
bool PngStructureIntact(const QByteArray& data);

// False when an uncompressed bitmap holds fewer pixel bytes than its header claims (Qt's
// reader fills the missing rows with black instead of failing).
bool BmpLengthPlausible(const QByteArray& data);

}  // namespace karvista::imaging::internal
