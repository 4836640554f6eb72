#include "generator/page_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <utility>

#include "base/encoding.h"
#include "base/error.h"
#include "base/system_text.h"

namespace karvista::generator {
namespace {

QString WriteFailure(const QString& path, const QString& reason) {
  return QStringLiteral(
             "Die Datei \"%1\" konnte nicht geschrieben werden (%2). Bitte prüfen Sie, ob der "
             "Ordner beschreibbar ist und genug Speicherplatz frei ist, und erzeugen Sie die "
             "Seiten dann erneut.")
      .arg(QDir::toNativeSeparators(path), base::SystemErrorText(reason));
}

// The first pictures of a page load at once: the logo and the first picture, which the
// visitor sees first.
constexpr int kPicturesAtOnce = 2;

}  // namespace

PageFile::PageFile(QString path, PageEncoding encoding)
    : path_(std::move(path)), encoding_(encoding) {
  buffer_.reserve(16 * 1024);
}

PageFile::PageFile(Part, PageEncoding encoding)
    : encoding_(encoding), part_(true), pictures_(kPicturesAtOnce) {}

QByteArray PageFile::TakePart() {
  closed_ = true;
  return std::exchange(buffer_, QByteArray());
}

PageFile::~PageFile() {
  if (!closed_) {
    try {
      Close();
    } catch (...) {
      // A destructor runs while another error unwinds; that error is the one to report.
    }
  }
}

void PageFile::Append(const QString& text) {
  if (encoding_ == PageEncoding::kUtf8)
    buffer_.append(text.toUtf8());
  else
    buffer_.append(base::ToWindows1252(text));
}

void PageFile::WriteLine(const QString& text) {
  Append(text);
  buffer_.append("\r\n", 2);
}

void PageFile::WriteText(const QString& text) { Append(text); }

void PageFile::WriteMemoLines(const QString& text) {
  if (text.isEmpty()) return;
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  for (const QString& line : lines) WriteLine(line);
}

QString PageFile::NextPictureLoading() {
  return ++pictures_ <= kPicturesAtOnce ? QString()
                                        : QStringLiteral(" loading=\"lazy\" decoding=\"async\"");
}

void PageFile::Close() {
  if (closed_) return;
  closed_ = true;
  if (part_) return;
  WriteWholeFile(path_, buffer_);
  buffer_.clear();
}

namespace {

int CreateNew(const QByteArray& native) {
  int fd;
  do {
    fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

qint64 ModifiedNs(const struct stat& st) {
  return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Whether the regular file at native holds exactly bytes.
bool Holds(const QByteArray& native, const struct stat& st, const QByteArray& bytes) {
  if (!S_ISREG(st.st_mode) || st.st_size != bytes.size()) return false;
  QFile existing(QFile::decodeName(native));
  return existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes;
}

}  // namespace

void PageFile::WriteWholeFile(const QString& path, const QByteArray& bytes, qint64* mtime) {
  // A new file is created in one call; its folder is made only when it is missing.
  const QByteArray native = QFile::encodeName(path);
  int fd = CreateNew(native);
  if (fd < 0 && errno == ENOENT) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
      throw Error(WriteFailure(path, QStringLiteral("der Ordner lässt sich nicht anlegen")));
    fd = CreateNew(native);
  }
  if (fd < 0 && errno == EEXIST) {
    struct stat st {};
    if (::stat(native.constData(), &st) == 0 && Holds(native, st, bytes)) {
      // A run that finds a file as it would write it leaves it: rewriting costs more than
      // reading, and the page cache holds it from the last run.
      if (mtime) *mtime = ModifiedNs(st);
      return;
    }
    // Truncating a file the file system holds makes it flush the old blocks on close; a new
    // file does not.
    ::unlink(native.constData());
    fd = CreateNew(native);
  }
  if (fd < 0) throw Error(WriteFailure(path, qt_error_string(errno)));
  const char* data = bytes.constData();
  qint64 left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, size_t(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const QString reason = qt_error_string(n < 0 ? errno : ENOSPC);
      // What was written of it goes again: a page is there whole or not at all.
      ::close(fd);
      ::unlink(native.constData());
      throw Error(WriteFailure(path, reason));
    }
    data += n;
    left -= n;
  }
  struct stat st {};
  if (mtime && ::fstat(fd, &st) == 0) *mtime = ModifiedNs(st);
  if (::close(fd) != 0 && errno != EINTR) throw Error(WriteFailure(path, qt_error_string(errno)));
}

}  // namespace karvista::generator
