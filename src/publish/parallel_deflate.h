#pragma once

#include <zip.h>

#include <QString>
#include <atomic>

namespace karvista::publish {

// A libzip source that deflates the file at path at level 9 on `threads` threads while
// libzip reads it, the way pigz does: the file is cut into chunks, each chunk is deflated on
// its own with the 32 KiB before it as preset dictionary and ends on a byte boundary, and
// the pieces follow one another as one raw deflate stream. libzip takes the entry as
// already compressed; its CRC is known once the last piece is read. At most a few chunks per
// thread are held at a time, so memory stays bounded whatever the file's size.
// Returns nullptr with the archive's error set when the source cannot be made. Once
// *cancel (when given) is true, reading fails with ZIP_ER_CANCELLED.
zip_source_t* ParallelDeflateSource(zip_t* archive, const QString& path, int threads,
                                    const std::atomic<bool>* cancel = nullptr);

// The chunk size of ParallelDeflateSource: files up to this size are deflated on one thread.
inline constexpr qint64 kDeflateChunk = qint64(1) << 20;

}  // namespace karvista::publish
