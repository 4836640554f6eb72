#include "publish/second_session.h"

namespace karvista::publish {

SecondSession::SecondSession(const FtpConfig& config, const std::vector<UploadFile>& files)
    : files_(files) {
  thread_ = std::thread([this, config] { Run(config); });
}

SecondSession::~SecondSession() { Stop(); }

int SecondSession::Take() {
  const int i = next_.fetch_add(1);
  return i < int(files_.size()) ? i : -1;
}

std::vector<int> SecondSession::TakeSent() {
  std::lock_guard lock(mutex_);
  std::vector<int> out;
  out.swap(sent_);
  return out;
}

std::vector<int> SecondSession::Finish() {
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  std::vector<int> out;
  out.swap(returned_);
  return out;
}

void SecondSession::Stop() {
  stop_ = true;
  Finish();
}

void SecondSession::Run(FtpConfig config) {
  FtpSession session;
  session.SetCancelCheck([this] { return stop_.load(); });
  try {
    session.Connect(config);
  } catch (...) {
    return;  // no second log-in: the caller's session sends everything
  }
  logged_in_ = true;
  while (!stop_) {
    const int i = Take();
    if (i < 0) break;
    const UploadFile& file = files_[size_t(i)];
    try {
      session.GoTo(file.remote);
      if (file.replacing)
        session.PutReplacing(file.local, file.name);
      else
        session.Put(file.local, file.name);
    } catch (...) {
      // The caller sends it again; a failure that is the server's meets its session too,
      // and is reported there.
      std::lock_guard lock(mutex_);
      returned_.push_back(i);
      break;
    }
    std::lock_guard lock(mutex_);
    sent_.push_back(i);
  }
  if (stop_) {
    session.Abort();
  } else {
    session.Close();
  }
}

void SendShared(SecondSession* second, int count, const std::function<void(int)>& put,
                const std::function<void(int)>& sent, const std::function<void()>& between) {
  if (!second) {
    for (int k = 0; k < count; ++k) {
      put(k);
      sent(k);
      between();
    }
    return;
  }
  const auto take_sent = [&] {
    for (int k : second->TakeSent()) sent(k);
  };
  take_sent();
  try {
    for (int k = second->Take(); k >= 0; k = second->Take()) {
      put(k);
      sent(k);
      take_sent();
      between();
    }
    for (int k : second->Finish()) {
      put(k);
      sent(k);
    }
    take_sent();
  } catch (...) {
    second->Stop();
    take_sent();
    throw;
  }
}

}  // namespace karvista::publish
