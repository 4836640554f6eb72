#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <vector>

namespace karvista::publish {

// An entry whose compressed bytes exist already: the writer lays out the headers around them
// and never compresses anything itself.
struct ZipEntryHeader {
  QByteArray name;     // UTF-8
  quint16 method = 8;  // 8 deflated, 0 stored
  quint16 dos_time = 0;
  quint16 dos_date = 0;
  quint32 crc = 0;
  quint64 compressed_size = 0;
  quint64 size = 0;
};

// The headers of a zip archive written front to back, without seeking back: every entry's
// sizes and CRC are known before its data, so no entry needs a data descriptor. Names are
// marked UTF-8 (general-purpose bit 11). Zip64 records appear only where a size or offset
// reaches 0xFFFFFFFF or the number of entries 0xFFFF; an archive that stays below keeps the
// classic form that every reader knows.
class ZipWriter {
 public:
  static constexpr quint64 kZip64From = 0xFFFFFFFFu;

  // zip64_from: sizes and offsets from this value on go into Zip64 records. Only tests pass
  // less than the format's own limit, to see those records without gigabytes of data.
  explicit ZipWriter(quint64 zip64_from = kZip64From);

  // The local header of the next entry. The entry's compressed bytes must follow it at once;
  // size() counts them already.
  QByteArray LocalHeader(const ZipEntryHeader& entry);
  // The central directory and the end records, after the last entry's bytes.
  QByteArray Finish();
  // Bytes of the archive so far, the data of the entries included.
  quint64 size() const { return offset_; }

 private:
  struct Written {
    ZipEntryHeader entry;
    quint64 offset;  // of its local header
  };
  bool Wide(quint64 value) const { return value >= zip64_from_; }
  bool WideEntry(const Written& w) const;

  quint64 zip64_from_;
  quint64 offset_ = 0;
  std::vector<Written> entries_;
};

}  // namespace karvista::publish
