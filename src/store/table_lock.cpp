#include "store/table_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace karvista::store {

TableLock::~TableLock() { Unlock(); }

bool TableLock::TryLock(const QString& table_path, bool exclusive) {
  Unlock();
  QString lock_path = table_path;
  if (lock_path.endsWith(QStringLiteral(".adt"), Qt::CaseInsensitive)) lock_path.chop(4);
  lock_path += QStringLiteral(".adi");
  const QByteArray native = lock_path.toLocal8Bit();
  int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;  // a read-only folder without the file: nobody can mark it
  if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void TableLock::Unlock() {
  if (fd_ >= 0) {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
  fd_ = -1;
}

}  // namespace karvista::store
