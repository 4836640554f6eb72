#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "publish/ftp_session.h"

namespace karvista::publish {

// A file to send: the directory below the start directory (which must exist on the server),
// the local path and the remote name.
struct UploadFile {
  QStringList remote;
  QString local;
  QString name;
  bool replacing = false;  // under a temporary name first, then renamed (FtpSession::PutReplacing)
};

// Lists from this many files on go over two sessions; for fewer, the second log-in costs
// about what it saves.
inline constexpr size_t kSecondSessionFrom = 16;

// A second session of the same account that sends files of a list beside the caller's own
// session. Every file is taken once, by whichever session is free: on a link where each file
// costs a few round trips this nearly halves the time of many small files. The helper is an
// extra: a server that refuses a second log-in (many limit the connections of a user), or a
// helper failure, leaves its files to the caller, who sends them over the first session.
// The helper never creates a directory; the caller's session makes them before.
class SecondSession {
 public:
  // Starts the helper on its own thread; files stays the caller's and must outlive this.
  SecondSession(const FtpConfig& config, const std::vector<UploadFile>& files);
  ~SecondSession();  // stops and waits
  SecondSession(const SecondSession&) = delete;
  SecondSession& operator=(const SecondSession&) = delete;

  // The next file for the caller's session; -1 when every file is taken.
  int Take();
  // Files the helper has sent since the last call, in the order it sent them.
  std::vector<int> TakeSent();
  // Waits for the helper to end (it takes no more files once Take() has run dry) and returns
  // the files it took but did not send, for the caller to send; TakeSent() afterwards gives the
  // last ones it did send.
  std::vector<int> Finish();
  // Ends the helper's transfer as soon as it can (its running file is cut off) and waits.
  void Stop();

  bool logged_in() const { return logged_in_; }  // for tests

 private:
  void Run(FtpConfig config);

  const std::vector<UploadFile>& files_;
  std::atomic<int> next_{0};
  std::atomic<bool> stop_{false};
  std::atomic<bool> logged_in_{false};
  std::mutex mutex_;
  std::vector<int> sent_;
  std::vector<int> returned_;
  std::thread thread_;
};

// Sends the count files of a list over the caller's session, sharing them with second when
// it runs (null: all over the caller's). put sends file k over the caller's session (with its
// errors); sent(k) hears of every file sent by either session, on the caller's thread; between
// runs after each file of the caller's. A failure stops the helper and is thrown on.
void SendShared(SecondSession* second, int count, const std::function<void(int)>& put,
                const std::function<void(int)>& sent, const std::function<void()>& between);

}  // namespace karvista::publish
