#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "base/error.h"

namespace karvista::publish {

// The user ended the transfer ("Abbrechen" in the connection window).
class TransferCancelled : public Error {
 public:
  TransferCancelled() : Error(QStringLiteral("Die Übertragung wurde abgebrochen.")) {}
};

// Setting "FTPS" of section "Optionen".
enum class FtpsMode {
  kOff = 0,        // plain FTP
  kIfOffered = 1,  // explicit TLS when the server offers it with a certificate that verifies
  kRequired = 2,   // explicit TLS or nothing
};

struct FtpConfig {
  QString host;   // "name" or "name:port"
  int port = 21;  // used when host carries no port
  QString user;
  QString password;
  bool passive = true;
  FtpsMode ftps = FtpsMode::kIfOffered;
  QString ca_file;          // extra trusted certificates (PEM); empty: the system's store
  QString start_directory;  // "FTPVz"; may be empty
  int timeout_seconds = 60;
};

// What Put sends when it is not a file of its own: `size` bytes, handed over piece by piece.
struct UploadSource {
  qint64 size = 0;
  // Copies the next bytes, up to max, into buffer and returns how many: 0 at the end, -1 when
  // they cannot be read.
  std::function<qint64(char* buffer, qint64 max)> read;
  // Why the last read failed; may be empty.
  std::function<QString()> failure;
};

// Called with bytes done and total bytes of the running transfer.
using FtpProgressFn = std::function<void(qint64 done, qint64 total)>;

// Lets progress through only when a total size is known and at most once per interval, so a
// fast transfer of many files does not drown the window in repaints. The clock is injectable.
class ProgressThrottle {
 public:
  explicit ProgressThrottle(qint64 interval_ms = 1000, std::function<qint64()> now_ms = nullptr);
  // True when this event should reach the user.
  bool Pass(qint64 total);
  void Reset() { last_ms_ = -1; }

 private:
  qint64 interval_ms_;
  std::function<qint64()> now_ms_;
  qint64 last_ms_ = -1;
};

// One FTP session over libcurl. The easy handle, and so the control connection, lives for the
// whole run: every command goes over the connection made at Connect(). Remote paths are kept
// here as a directory stack below the start directory, so ChangeDirectory behaves like CWD.
// Every failure throws karvista::Error with a German message; the password never appears in a
// message.
class FtpSession {
 public:
  FtpSession();
  ~FtpSession();  // aborts when still connected
  FtpSession(const FtpSession&) = delete;
  FtpSession& operator=(const FtpSession&) = delete;

  // Connects, logs in and changes into the start directory (when not empty).
  void Connect(const FtpConfig& config);
  bool logged_in() const { return logged_in_; }
  bool tls_active() const { return tls_active_; }
  // True after a Connect that failed because the server refused user or password.
  bool login_refused() const { return login_refused_; }

  // "ascii" (true) or binary (false) for the next transfers.
  void SetAscii(bool ascii) { ascii_ = ascii; }
  bool ascii() const { return ascii_; }

  // Changes into a subdirectory, or ".." back up; throws when the server refuses.
  void ChangeDirectory(const QString& name);
  // The current directory relative to the start directory ("" at the top, "mobil/gesichert").
  QString CurrentDirectory() const;
  // Goes from the current directory to path below the start directory; a folder the server
  // does not have yet is created (an empty web space has none of the site's folders).
  void GoTo(const QStringList& path);
  // Changes into a subdirectory, creating it when it is missing; throws when neither works.
  void EnterDirectory(const QString& name);

  // Deletes a file of the current directory; false (no exception) when the server refuses.
  bool Delete(const QString& name);
  // Renames within the current directory; replaces an existing target.
  void Rename(const QString& from, const QString& to);
  // Sends a local file under remote_name into the current directory.
  void Put(const QString& local_path, const QString& remote_name);
  // Sends the bytes of source under remote_name; a failed read ends the transfer with "Die zu
  // sendende Datei konnte nicht gelesen werden."
  void Put(const UploadSource& source, const QString& remote_name);
  // Sends under a temporary name and renames it over remote_name, so that a visitor never
  // receives half a file.
  void PutReplacing(const QString& local_path, const QString& remote_name);
  void PutReplacing(const UploadSource& source, const QString& remote_name);
  // Fetches a remote file of the current directory into local_path (overwritten).
  void Get(const QString& remote_name, const QString& local_path);
  // Size of a remote file; -1 when the server does not tell.
  qint64 Size(const QString& remote_name);

  // Ends the session politely (QUIT) when logged in, otherwise drops the connection.
  void Quit();
  // Drops the connection without QUIT.
  void Abort();
  // Quit() when logged in, else Abort(); never throws.
  void Close();

  void SetProgress(FtpProgressFn progress) { progress_ = std::move(progress); }
  // Asked before every command and while a file travels; true ends the running command with
  // TransferCancelled. The connection on the server side stays as it was: a half-sent file
  // lies under its temporary name only.
  void SetCancelCheck(std::function<bool()> check) { cancel_ = std::move(check); }
  // For tests and benchmarks: the throttle of the progress events.
  ProgressThrottle& throttle() { return throttle_; }

  // The name a file travels under before it is renamed over its real name. Apache refuses to
  // serve names that begin with ".ht", so a visitor cannot fetch a page's PHP source under it.
  static QString TemporaryName(const QString& remote_name);

 private:
  struct Handle;
  QString DirectoryUrl(const QStringList& dirs) const;
  QString FileUrl(const QString& name) const;
  void PrepareHandle(bool tls_try_only);
  void Perform(const QString& what);  // throws
  int PerformCode();                  // throws TransferCancelled
  long LastReply() const;             // code of the server's last reply
  QString Scrub(QString text) const;
  // detail: what to show as the message in place of libcurl's own text.
  QString ErrorText(int code, const QString& detail = QString()) const;

  std::unique_ptr<Handle> h_;
  FtpConfig config_;
  QStringList dirs_;
  bool logged_in_ = false;
  bool tls_active_ = false;
  bool login_refused_ = false;
  int auth_state_ = 0;
  bool ascii_ = false;
  FtpProgressFn progress_;
  std::function<bool()> cancel_;
  bool create_missing_ = false;  // the next directory command creates what is missing
  ProgressThrottle throttle_;
};

}  // namespace karvista::publish
