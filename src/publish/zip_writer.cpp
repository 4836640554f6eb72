#include "publish/zip_writer.h"

#include <sys/stat.h>

#include <QtEndian>
#include <algorithm>

namespace karvista::publish {
namespace {

constexpr quint16 kUtf8Names = 0x0800;  // general-purpose bit 11
constexpr quint16 kZip64ExtraId = 0x0001;
constexpr quint16 kNeeds20 = 20;  // deflate
constexpr quint16 kNeeds45 = 45;  // Zip64
// Made on Unix by a writer of version 4.5 of the format; the entries are plain files.
constexpr quint16 kMadeBy = (3 << 8) | kNeeds45;
constexpr quint32 kFileAttributes = quint32(S_IFREG | 0644) << 16;

constexpr quint32 k32 = 0xFFFFFFFFu;
constexpr quint16 k16 = 0xFFFFu;

void Put16(QByteArray& out, quint16 v) {
  char b[2];
  qToLittleEndian(v, b);
  out.append(b, 2);
}

void Put32(QByteArray& out, quint32 v) {
  char b[4];
  qToLittleEndian(v, b);
  out.append(b, 4);
}

void Put64(QByteArray& out, quint64 v) {
  char b[8];
  qToLittleEndian(v, b);
  out.append(b, 8);
}

// The fields a local header and its directory entry share: from the version needed to the CRC.
void PutShared(QByteArray& out, const ZipEntryHeader& entry, bool wide) {
  Put16(out, wide ? kNeeds45 : kNeeds20);
  Put16(out, kUtf8Names);
  Put16(out, entry.method);
  Put16(out, entry.dos_time);
  Put16(out, entry.dos_date);
  Put32(out, entry.crc);
}

}  // namespace

ZipWriter::ZipWriter(quint64 zip64_from) : zip64_from_(zip64_from) {}

bool ZipWriter::WideEntry(const Written& w) const {
  return Wide(w.entry.size) || Wide(w.entry.compressed_size) || Wide(w.offset);
}

QByteArray ZipWriter::LocalHeader(const ZipEntryHeader& entry) {
  const Written w{entry, offset_};
  // The local header carries both sizes in its Zip64 field when either needs it; its own
  // offset only the central directory knows.
  const bool wide_sizes = Wide(entry.size) || Wide(entry.compressed_size);
  QByteArray out;
  out.reserve(30 + entry.name.size() + 20);
  Put32(out, 0x04034b50);
  PutShared(out, entry, WideEntry(w));
  Put32(out, wide_sizes ? k32 : quint32(entry.compressed_size));
  Put32(out, wide_sizes ? k32 : quint32(entry.size));
  Put16(out, quint16(entry.name.size()));
  Put16(out, wide_sizes ? 20 : 0);
  out.append(entry.name);
  if (wide_sizes) {
    Put16(out, kZip64ExtraId);
    Put16(out, 16);
    Put64(out, entry.size);
    Put64(out, entry.compressed_size);
  }
  entries_.push_back(w);
  offset_ += quint64(out.size()) + entry.compressed_size;
  return out;
}

QByteArray ZipWriter::Finish() {
  QByteArray out;
  const quint64 directory_offset = offset_;
  for (const Written& w : entries_) {
    const ZipEntryHeader& e = w.entry;
    // The Zip64 field holds exactly the values whose own field says 0xFFFFFFFF, in this order.
    QByteArray wide;
    if (Wide(e.size)) Put64(wide, e.size);
    if (Wide(e.compressed_size)) Put64(wide, e.compressed_size);
    if (Wide(w.offset)) Put64(wide, w.offset);
    Put32(out, 0x02014b50);
    Put16(out, kMadeBy);
    PutShared(out, e, WideEntry(w));
    Put32(out, Wide(e.compressed_size) ? k32 : quint32(e.compressed_size));
    Put32(out, Wide(e.size) ? k32 : quint32(e.size));
    Put16(out, quint16(e.name.size()));
    Put16(out, wide.isEmpty() ? 0 : quint16(4 + wide.size()));
    Put16(out, 0);  // comment
    Put16(out, 0);  // disk
    Put16(out, 0);  // internal attributes
    Put32(out, kFileAttributes);
    Put32(out, Wide(w.offset) ? k32 : quint32(w.offset));
    out.append(e.name);
    if (!wide.isEmpty()) {
      Put16(out, kZip64ExtraId);
      Put16(out, quint16(wide.size()));
      out.append(wide);
    }
  }
  const quint64 directory_size = quint64(out.size());
  const quint64 count = entries_.size();
  const bool wide_count = count >= std::min<quint64>(k16, zip64_from_);
  const bool wide_end = wide_count || Wide(directory_size) || Wide(directory_offset);
  if (wide_end) {
    const quint64 record_offset = directory_offset + directory_size;
    Put32(out, 0x06064b50);
    Put64(out, 44);  // the record's size after this field
    Put16(out, kMadeBy);
    Put16(out, kNeeds45);
    Put32(out, 0);  // this disk
    Put32(out, 0);  // the disk of the directory
    Put64(out, count);
    Put64(out, count);
    Put64(out, directory_size);
    Put64(out, directory_offset);
    // The locator, which tells a reader coming from the end where the record above is.
    Put32(out, 0x07064b50);
    Put32(out, 0);
    Put64(out, record_offset);
    Put32(out, 1);  // disks in all
  }
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, wide_count ? k16 : quint16(count));
  Put16(out, wide_count ? k16 : quint16(count));
  Put32(out, Wide(directory_size) ? k32 : quint32(directory_size));
  Put32(out, Wide(directory_offset) ? k32 : quint32(directory_offset));
  Put16(out, 0);  // comment
  offset_ += quint64(out.size());
  return out;
}

}  // namespace karvista::publish
