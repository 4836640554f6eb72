#pragma once

#include <QString>

namespace karvista::store {

// The open mark of one table: a shared or exclusive flock() on the table's companion file
// x.adi. Every holder of the table, in this process or another, takes it, so an exclusive
// open sees any other holder. SQLite's own byte-range locks on x.adt are left alone.
class TableLock {
 public:
  TableLock() = default;
  ~TableLock();
  TableLock(const TableLock&) = delete;
  TableLock& operator=(const TableLock&) = delete;

  // table_path is x.adt; false when another holder prevents the lock.
  bool TryLock(const QString& table_path, bool exclusive);
  void Unlock();
  bool locked() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace karvista::store
