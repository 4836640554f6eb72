#include "imaging/format_checks.h"

#include <QtEndian>
#include <cstdlib>

namespace karvista::imaging::internal {
namespace {

// Skips a chain of data sub-blocks starting at pos; false when it runs past the end.
bool SkipSubBlocks(const QByteArray& data, qsizetype& pos) {
  while (pos < data.size()) {
    const int length = static_cast<uchar>(data[pos]);
    ++pos;
    if (length == 0) return true;
    pos += length;
  }
  return false;
}

}  // namespace

bool GifStructureIntact(const QByteArray& data) {
  if (data.size() < 13 || !(data.startsWith("GIF87a") || data.startsWith("GIF89a"))) return false;
  qsizetype pos = 13;
  const uchar flags = static_cast<uchar>(data[10]);
  if (flags & 0x80) pos += 3 * (qsizetype{1} << ((flags & 7) + 1));
  while (pos < data.size()) {
    const uchar block = static_cast<uchar>(data[pos++]);
    if (block == 0x3B) return true;  // trailer
    if (block == 0x21) {             // extension: label, then sub-blocks
      if (pos >= data.size()) return false;
      ++pos;
      if (!SkipSubBlocks(data, pos)) return false;
    } else if (block == 0x2C) {  // image descriptor
      if (pos + 9 > data.size()) return false;
      const uchar image_flags = static_cast<uchar>(data[pos + 8]);
      pos += 9;
      if (image_flags & 0x80) pos += 3 * (qsizetype{1} << ((image_flags & 7) + 1));
      if (pos >= data.size()) return false;
      ++pos;  // LZW minimum code size
      if (!SkipSubBlocks(data, pos)) return false;
    } else {
      return false;
    }
  }
  return pos == data.size();  // ends right after the last block, only the trailer missing
}

bool JpegStructureIntact(const QByteArray& data) {
  // Inside entropy-coded data every 0xFF byte is followed by 0x00 or a restart marker,
  // so markers cannot be faked by pixel data: a complete file has an end-of-image marker
  // with no start-of-scan after it (camera files may carry more bytes after the end).
  // Searched from the end, since the end marker of a complete file is in its last bytes
  // and a camera picture has megabytes before it.
  const qsizetype end = data.lastIndexOf(QByteArrayView("\xFF\xD9", 2));
  if (end < 0) return false;
  return data.indexOf(QByteArrayView("\xFF\xDA", 2), end + 2) < 0 &&
         data.indexOf(QByteArrayView("\xFF\xDA", 2)) >= 0 &&
         data.indexOf(QByteArrayView("\xFF\xDA", 2)) < end;
}

bool PngStructureIntact(const QByteArray& data) {
  return data.lastIndexOf(QByteArrayView("IEND", 4)) > 8;
}

bool BmpLengthPlausible(const QByteArray& data) {
  if (data.size() < 34) return false;
  const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
  const quint32 offset = qFromLittleEndian<quint32>(bytes + 10);
  const quint32 header_size = qFromLittleEndian<quint32>(bytes + 14);
  if (header_size < 40) return true;  // old OS/2 header: leave it to the reader
  const qint64 width = qFromLittleEndian<qint32>(bytes + 18);
  const qint64 height = std::llabs(qFromLittleEndian<qint32>(bytes + 22));
  const int bits = qFromLittleEndian<quint16>(bytes + 28);
  const quint32 compression = qFromLittleEndian<quint32>(bytes + 30);
  if (compression != 0 && compression != 3) return true;  // RLE: length not known ahead
  const qint64 stride = ((width * bits + 31) / 32) * 4;
  return static_cast<qint64>(offset) + stride * height <= data.size();
}

}  // namespace karvista::imaging::internal
