#include "publish/parallel_deflate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace karvista::publish {
namespace {

constexpr qint64 kDictionary = 32 * 1024;

struct Piece {
  std::vector<unsigned char> data;
  uLong crc = 0;
  qint64 length = 0;  // of the input chunk
};

// One pass of the file through the threads; the pieces come out in order.
class Deflater {
 public:
  Deflater(int fd, qint64 size, int threads)
      : fd_(fd),
        size_(size),
        chunks_(std::max<qint64>(1, (size + kDeflateChunk - 1) / kDeflateChunk)),
        window_(2 * qint64(threads)) {
    const int n = int(std::min<qint64>(threads, chunks_));
    for (int t = 0; t < n; ++t) workers_.emplace_back([this] { Work(); });
  }
  ~Deflater() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    room_.notify_all();
    for (std::thread& t : workers_) t.join();
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // Copies up to max bytes of the stream; 0 at its end, -1 on an error (errno-like code in
  // error()).
  zip_int64_t Read(unsigned char* out, zip_uint64_t max) {
    zip_uint64_t done = 0;
    while (done < max) {
      if (offset_ == current_.data.size()) {
        if (taken_ == chunks_) break;
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return failed_ || pieces_.count(taken_); });
        if (failed_) return -1;
        current_ = std::move(pieces_[taken_]);
        pieces_.erase(taken_);
        ++taken_;
        lock.unlock();
        room_.notify_all();
        offset_ = 0;
        crc_ = crc32_combine(crc_, current_.crc, z_off_t(current_.length));
      }
      const zip_uint64_t n = std::min<zip_uint64_t>(max - done, current_.data.size() - offset_);
      std::memcpy(out + done, current_.data.data() + offset_, n);
      offset_ += n;
      done += n;
    }
    return zip_int64_t(done);
  }

  bool finished() const { return taken_ == chunks_ && offset_ == current_.data.size(); }
  uLong crc() const { return crc_; }
  int system_error() const { return system_error_; }
  int zip_error() const { return zip_error_; }

 private:
  void Work() {
    std::vector<unsigned char> input;
    for (;;) {
      qint64 index;
      {
        std::unique_lock lock(mutex_);
        room_.wait(
            lock, [&] { return stop_ || failed_ || next_ >= chunks_ || next_ < taken_ + window_; });
        if (stop_ || failed_ || next_ >= chunks_) return;
        index = next_++;
      }
      Piece piece;
      if (!Deflate(index, input, piece)) return;
      {
        std::lock_guard lock(mutex_);
        pieces_.emplace(index, std::move(piece));
      }
      ready_.notify_all();
    }
  }

  void Fail(int zip_code, int system_code) {
    {
      std::lock_guard lock(mutex_);
      if (!failed_) {
        zip_error_ = zip_code;
        system_error_ = system_code;
      }
      failed_ = true;
    }
    ready_.notify_all();
    room_.notify_all();
  }

  bool Deflate(qint64 index, std::vector<unsigned char>& input, Piece& piece) {
    const qint64 begin = index * kDeflateChunk;
    const qint64 length = std::min(kDeflateChunk, size_ - begin);
    const qint64 dictionary = std::min(kDictionary, begin);
    input.resize(size_t(dictionary + length));
    qint64 got = 0;
    while (got < qint64(input.size())) {
      const ssize_t n = ::pread(fd_, input.data() + got, input.size() - size_t(got),
                                off_t(begin - dictionary + got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // A file that got shorter on the way is as unreadable as one that fails.
        Fail(ZIP_ER_READ, n < 0 ? errno : EIO);
        return false;
      }
      got += n;
    }
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
      Fail(ZIP_ER_MEMORY, 0);
      return false;
    }
    if (dictionary > 0 && deflateSetDictionary(&z, input.data(), uInt(dictionary)) != Z_OK) {
      deflateEnd(&z);
      Fail(ZIP_ER_INTERNAL, 0);
      return false;
    }
    const bool last = index == chunks_ - 1;
    // A sync flush ends every piece but the last on a byte boundary without ending the
    // stream; the last one finishes it.
    piece.data.resize(deflateBound(&z, uLong(length)) + 64);
    z.next_in = input.data() + dictionary;
    z.avail_in = uInt(length);
    z.next_out = piece.data.data();
    z.avail_out = uInt(piece.data.size());
    const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    const bool ok =
        last ? result == Z_STREAM_END : (result == Z_OK && z.avail_in == 0 && z.avail_out > 0);
    piece.data.resize(piece.data.size() - z.avail_out);
    deflateEnd(&z);
    if (!ok) {
      Fail(ZIP_ER_INTERNAL, 0);
      return false;
    }
    piece.crc = crc32(0L, input.data() + dictionary, uInt(length));
    piece.length = length;
    return true;
  }

  const int fd_;
  const qint64 size_;
  const qint64 chunks_;
  const qint64 window_;  // pieces made ahead of the reader at most
  std::mutex mutex_;
  std::condition_variable ready_;  // a piece is there, or a failure
  std::condition_variable room_;   // the reader took a piece
  std::map<qint64, Piece> pieces_;
  qint64 next_ = 0;   // the next chunk a worker takes
  qint64 taken_ = 0;  // pieces the reader took
  bool stop_ = false;
  bool failed_ = false;
  int zip_error_ = ZIP_ER_OK;
  int system_error_ = 0;
  // The reader's side, only touched by the reading thread.
  Piece current_;
  size_t offset_ = 0;
  uLong crc_ = crc32(0L, Z_NULL, 0);
  std::vector<std::thread> workers_;
};

struct SourceState {
  QByteArray path;
  int threads = 1;
  const std::atomic<bool>* cancel = nullptr;
  int fd = -1;
  qint64 size = 0;
  time_t mtime = 0;
  std::unique_ptr<Deflater> deflater;
  bool done = false;  // read to its end: the CRC is known
  uLong crc = 0;
  zip_error_t error;

  ~SourceState() {
    deflater.reset();
    if (fd >= 0) ::close(fd);
    zip_error_fini(&error);
  }
};

zip_int64_t Callback(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* s = static_cast<SourceState*>(userdata);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      s->deflater = std::make_unique<Deflater>(s->fd, s->size, s->threads);
      s->done = false;
      return 0;
    case ZIP_SOURCE_READ: {
      if (!s->deflater) {
        zip_error_set(&s->error, ZIP_ER_INTERNAL, 0);
        return -1;
      }
      if (s->cancel && s->cancel->load()) {
        zip_error_set(&s->error, ZIP_ER_CANCELLED, 0);
        return -1;
      }
      const zip_int64_t n = s->deflater->Read(static_cast<unsigned char*>(data), length);
      if (n < 0) {
        zip_error_set(&s->error, s->deflater->zip_error(), s->deflater->system_error());
        return -1;
      }
      if (s->deflater->finished()) {
        s->done = true;
        s->crc = s->deflater->crc();
      }
      return n;
    }
    case ZIP_SOURCE_CLOSE:
      s->deflater.reset();
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* st = static_cast<zip_stat_t*>(data);
      if (length < sizeof(zip_stat_t)) {
        zip_error_set(&s->error, ZIP_ER_INVAL, 0);
        return -1;
      }
      zip_stat_init(st);
      st->valid =
          ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_MTIME;
      st->size = zip_uint64_t(s->size);
      st->comp_method = ZIP_CM_DEFLATE;
      st->encryption_method = ZIP_EM_NONE;
      st->mtime = s->mtime;
      if (s->done) {
        st->valid |= ZIP_STAT_CRC;
        st->crc = zip_uint32_t(s->crc);
      }
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&s->error, data, length);
    case ZIP_SOURCE_FREE:
      delete s;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

}  // namespace

zip_source_t* ParallelDeflateSource(zip_t* archive, const QString& path, int threads,
                                    const std::atomic<bool>* cancel) {
  auto state = std::make_unique<SourceState>();
  zip_error_init(&state->error);
  state->path = QFile::encodeName(path);
  state->threads = std::max(1, threads);
  state->cancel = cancel;
  state->fd = ::open(state->path.constData(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (state->fd < 0 || ::fstat(state->fd, &st) != 0) {
    zip_error_set(zip_get_error(archive), ZIP_ER_OPEN, errno);
    return nullptr;
  }
  state->size = qint64(st.st_size);
  state->mtime = st.st_mtim.tv_sec;
  zip_source_t* source = zip_source_function(archive, Callback, state.get());
  if (source) state.release();
  return source;
}

}  // namespace karvista::publish
