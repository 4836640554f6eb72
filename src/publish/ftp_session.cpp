#include "publish/ftp_session.h"

#include <curl/curl.h>
#include <sys/select.h>
#include <sys/socket.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/error.h"
#include "base/system_text.h"

namespace karvista::publish {
namespace {

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

void EnsureCurlGlobal() { static CurlGlobal global; }

QString Enc(const QString& segment) {
  return QString::fromLatin1(QUrl::toPercentEncoding(segment));
}

struct SList {
  curl_slist* list = nullptr;
  ~SList() { curl_slist_free_all(list); }
  void Add(const QString& line) { list = curl_slist_append(list, line.toUtf8().constData()); }
};

size_t WriteToFile(char* data, size_t size, size_t count, void* user) {
  return std::fwrite(data, size, count, static_cast<FILE*>(user)) * size;
}

size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

}  // namespace

ProgressThrottle::ProgressThrottle(qint64 interval_ms, std::function<qint64()> now_ms)
    : interval_ms_(interval_ms), now_ms_(std::move(now_ms)) {
  if (!now_ms_) now_ms_ = [] { return QDateTime::currentMSecsSinceEpoch(); };
}

bool ProgressThrottle::Pass(qint64 total) {
  if (total <= 0) return false;
  const qint64 now = now_ms_();
  if (last_ms_ >= 0 && now - last_ms_ < interval_ms_) return false;
  last_ms_ = now;
  return true;
}

// The easy handle runs inside a multi handle of its own, which keeps the control connection
// between the commands and is driven here with a short poll: libcurl 7.88 otherwise sleeps a
// whole second after setting up some passive data connections.
struct FtpSession::Handle {
  CURL* curl = nullptr;
  CURLM* multi = nullptr;
  char error[CURL_ERROR_SIZE] = {};
  curl_socket_t control = CURL_SOCKET_BAD;  // the control connection's socket, once known
  ~Handle() {
    if (curl) curl_easy_cleanup(curl);
    // Closing the multi handle closes the kept connection (with QUIT while it is alive).
    if (multi) curl_multi_cleanup(multi);
  }
  CURLcode Perform() {
    if (curl_multi_add_handle(multi, curl) != CURLM_OK) return CURLE_FAILED_INIT;
    int running = 1;
    CURLcode result = CURLE_OK;
    int idle = 0;
    while (running) {
      if (curl_multi_perform(multi, &running) != CURLM_OK) {
        result = CURLE_FAILED_INIT;
        break;
      }
      if (!running) break;
      // Between a passive reply and the data connection libcurl 7.88 watches no socket and
      // sets no timer: waiting would cost the poll's whole time for every file sent. It is
      // run again at once, a few times, before the wait.
      fd_set read_set;
      fd_set write_set;
      fd_set error_set;
      FD_ZERO(&read_set);
      FD_ZERO(&write_set);
      FD_ZERO(&error_set);
      int max_fd = -1;
      curl_multi_fdset(multi, &read_set, &write_set, &error_set, &max_fd);
      if (max_fd < 0 && idle < 3) {
        ++idle;
        continue;
      }
      idle = 0;
      long timeout = -1;
      curl_multi_timeout(multi, &timeout);
      const int wait = (timeout < 0 || timeout > 10) ? 10 : int(timeout);
      if (curl_multi_poll(multi, nullptr, 0, wait, nullptr) != CURLM_OK) {
        result = CURLE_FAILED_INIT;
        break;
      }
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == curl) result = msg->data.result;
    }
    curl_socket_t socket = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(curl, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK &&
        socket != CURL_SOCKET_BAD) {
      control = socket;
    }
    curl_multi_remove_handle(multi, curl);
    return result;
  }
};

namespace {

struct XferWatch {
  std::function<void(qint64, qint64)> progress;
  std::function<bool()> cancel;
  bool cancelled = false;
};

int XferInfo(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal,
             curl_off_t ulnow) {
  auto* watch = static_cast<XferWatch*>(user);
  if (!watch) return 0;
  if (watch->progress) {
    if (ultotal > 0) {
      watch->progress(ulnow, ultotal);
    } else if (dltotal > 0) {
      watch->progress(dlnow, dltotal);
    }
  }
  // The progress above lets the window's events run, among them a click on "Abbrechen".
  if (watch->cancel && watch->cancel()) {
    watch->cancelled = true;
    return 1;
  }
  return 0;
}

// auth_state: 0 nothing yet, 1 AUTH sent, 2 AUTH accepted.
int WatchAuth(CURL*, curl_infotype type, char* data, size_t size, void* user) {
  int& state = *static_cast<int*>(user);
  if (type == CURLINFO_HEADER_OUT) {
    if (size >= 5 && std::memcmp(data, "AUTH ", 5) == 0) state = 1;
  } else if (type == CURLINFO_HEADER_IN && state == 1 && size >= 3) {
    state = std::memcmp(data, "234", 3) == 0 ? 2 : 0;
  }
  return 0;
}

// Back to a plain state, so the options of one command never leak into the next.
void ResetCommandOptions(CURL* c) {
  curl_easy_setopt(c, CURLOPT_PREQUOTE, nullptr);
  curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
  curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
  curl_easy_setopt(c, CURLOPT_READFUNCTION, nullptr);  // libcurl's own fread again
  curl_easy_setopt(c, CURLOPT_READDATA, nullptr);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Discard);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, nullptr);
  curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(-1));
}

struct SourceRead {
  const UploadSource* source;
  bool failed = false;
};

size_t ReadFromSource(char* buffer, size_t size, size_t count, void* user) {
  auto* read = static_cast<SourceRead*>(user);
  const qint64 max = qint64(size * count);
  const qint64 n = read->source->read(buffer, max);
  if (n < 0 || n > max) {
    read->failed = true;
    return CURL_READFUNC_ABORT;
  }
  return size_t(n);
}

}  // namespace

FtpSession::FtpSession() { EnsureCurlGlobal(); }

FtpSession::~FtpSession() { Abort(); }

QString FtpSession::TemporaryName(const QString& remote_name) {
  return QStringLiteral(".htkv-") + remote_name;
}

QString FtpSession::DirectoryUrl(const QStringList& dirs) const {
  QString host = config_.host;
  if (!host.contains(QLatin1Char(':'))) host += QStringLiteral(":%1").arg(config_.port);
  QString url = QStringLiteral("ftp://") + host + QLatin1Char('/');
  const QString start = config_.start_directory;
  if (start.startsWith(QLatin1Char('/'))) url += QStringLiteral("%2F");
  for (const QString& part : start.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    url += Enc(part) + QLatin1Char('/');
  }
  for (const QString& part : dirs) url += Enc(part) + QLatin1Char('/');
  return url;
}

QString FtpSession::FileUrl(const QString& name) const { return DirectoryUrl(dirs_) + Enc(name); }

QString FtpSession::CurrentDirectory() const { return dirs_.join(QLatin1Char('/')); }

// Fresh handle with the options of the whole session. tls_try_only: FTPS 1 asks for TLS but
// accepts a server without it.
void FtpSession::PrepareHandle(bool tls_try_only) {
  h_ = std::make_unique<Handle>();
  h_->curl = curl_easy_init();
  h_->multi = curl_multi_init();
  if (!h_->curl || !h_->multi)
    throw Error(QStringLiteral("Die FTP-Verbindung konnte nicht angelegt werden."));
  CURL* c = h_->curl;
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, h_->error);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // The FTP proxy works by the log-in rule (user@host at the proxy); a proxy of the
  // environment (ftp_proxy, all_proxy) would tunnel elsewhere.
  curl_easy_setopt(c, CURLOPT_PROXY, "");
  curl_easy_setopt(c, CURLOPT_USERNAME, config_.user.toUtf8().constData());
  curl_easy_setopt(c, CURLOPT_PASSWORD, config_.password.toUtf8().constData());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(config_.timeout_seconds));
  curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(config_.timeout_seconds));
  // A transfer that stands still for the time-out counts as broken.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(config_.timeout_seconds));
  curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_MULTICWD));
  curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 1L);
  if (!config_.passive) curl_easy_setopt(c, CURLOPT_FTPPORT, "-");
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Discard);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, XferInfo);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  long ssl = CURLUSESSL_NONE;
  if (config_.ftps == FtpsMode::kRequired) ssl = CURLUSESSL_ALL;
  if (config_.ftps == FtpsMode::kIfOffered && tls_try_only) ssl = CURLUSESSL_TRY;
  curl_easy_setopt(c, CURLOPT_USE_SSL, ssl);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!config_.ca_file.isEmpty()) {
    curl_easy_setopt(c, CURLOPT_CAINFO, QFile::encodeName(config_.ca_file).constData());
  }
}

QString FtpSession::Scrub(QString text) const {
  if (config_.password.size() >= 3) text.replace(config_.password, QStringLiteral("***"));
  return text;
}

QString FtpSession::ErrorText(int code, const QString& detail) const {
  QString text = detail.isEmpty() ? QString::fromUtf8(h_ ? h_->error : "") : detail;
  if (text.isEmpty()) text = QString::fromUtf8(curl_easy_strerror(CURLcode(code)));
  // What happened in German; curl's words (with the server's reply code) only as a detail.
  QString german;
  switch (CURLcode(code)) {
    case CURLE_UPLOAD_FAILED:
      german = QStringLiteral("Der Server hat die Datei nicht angenommen.");
      break;
    case CURLE_REMOTE_ACCESS_DENIED:
      german = QStringLiteral("Der Server verweigert den Zugriff.");
      break;
    case CURLE_LOGIN_DENIED:
      german = QStringLiteral(
          "Der Server hat die Anmeldung abgelehnt (Benutzername oder "
          "Kennwort falsch).");
      break;
    case CURLE_REMOTE_DISK_FULL:
      german = QStringLiteral("Der Speicherplatz auf dem Server ist voll.");
      break;
    case CURLE_REMOTE_FILE_NOT_FOUND:
      german = QStringLiteral("Die Datei ist auf dem Server nicht vorhanden.");
      break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      german = QStringLiteral("Der Servername ist unbekannt.");
      break;
    case CURLE_COULDNT_CONNECT:
      german = QStringLiteral("Der Server ist nicht erreichbar.");
      break;
    case CURLE_OPERATION_TIMEDOUT:
      german = QStringLiteral("Der Server hat zu lange nicht geantwortet.");
      break;
    case CURLE_WRITE_ERROR:
      german = QStringLiteral("Die empfangene Datei konnte nicht gespeichert werden.");
      break;
    case CURLE_READ_ERROR:
      german = QStringLiteral("Die zu sendende Datei konnte nicht gelesen werden.");
      break;
    case CURLE_OUT_OF_MEMORY:
      german = QStringLiteral("Es ist nicht genug Arbeitsspeicher frei.");
      break;
    default:
      german = QStringLiteral("Die Übertragung ist fehlgeschlagen.");
  }
  return german + QStringLiteral(" (Meldung: %1)").arg(Scrub(text));
}

int FtpSession::PerformCode() {
  CURL* c = h_->curl;
  h_->error[0] = 0;
  const bool create_missing = create_missing_;
  create_missing_ = false;
  if (cancel_ && cancel_()) {
    ResetCommandOptions(c);
    throw TransferCancelled();
  }
  XferWatch watch;
  watch.progress = [this](qint64 done, qint64 total) {
    if (progress_ && throttle_.Pass(total)) progress_(done, total);
  };
  watch.cancel = cancel_;
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &watch);
  curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, ascii_ ? 1L : 0L);
  curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS,
                   create_missing ? long(CURLFTP_CREATE_DIR) : long(CURLFTP_CREATE_DIR_NONE));
  const CURLcode code = h_->Perform();
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, nullptr);
  curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_NONE));
  ResetCommandOptions(c);
  if (watch.cancelled) throw TransferCancelled();
  return int(code);
}

void FtpSession::Perform(const QString& what) {
  const int code = PerformCode();
  if (code != CURLE_OK) {
    throw Error(QStringLiteral("FTP-Fehler bei %1: %2").arg(what, ErrorText(code)));
  }
}

void FtpSession::Connect(const FtpConfig& config) {
  Abort();
  config_ = config;
  dirs_.clear();
  login_refused_ = false;
  create_missing_ = false;  // the start directory is the hoster's: never made here
  const QString host = config_.host;
  auto attempt = [&](bool tls_try) {
    PrepareHandle(tls_try);
    // The log-in is watched for the server's yes (234) to AUTH, which tells whether the
    // session runs encrypted. Nothing of the dialogue is kept.
    auth_state_ = 0;
    curl_easy_setopt(h_->curl, CURLOPT_DEBUGFUNCTION, WatchAuth);
    curl_easy_setopt(h_->curl, CURLOPT_DEBUGDATA, &auth_state_);
    curl_easy_setopt(h_->curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(h_->curl, CURLOPT_URL, DirectoryUrl({}).toUtf8().constData());
    curl_easy_setopt(h_->curl, CURLOPT_NOBODY, 1L);
    return PerformCode();
  };
  int code = attempt(true);
  if (code == CURLE_PEER_FAILED_VERIFICATION && config_.ftps == FtpsMode::kIfOffered) {
    // FTPS 1: a certificate that does not verify gives no protection; go on as plain FTP as
    // this program always did.
    code = attempt(false);
  }
  switch (code) {
    case CURLE_OK:
      break;
    case CURLE_LOGIN_DENIED:
      login_refused_ = true;
      throw Error(QStringLiteral("Der FTP-Server %1 hat die Anmeldung des Benutzers %2 "
                                 "abgelehnt. Bitte prüfen Sie die Zugangsdaten.")
                      .arg(host, config_.user));
    case CURLE_PEER_FAILED_VERIFICATION:
      throw Error(QStringLiteral("Das Zertifikat des FTP-Servers %1 konnte nicht bestätigt "
                                 "werden: %2")
                      .arg(host, ErrorText(code)));
    case CURLE_USE_SSL_FAILED:
      throw Error(QStringLiteral("Der FTP-Server %1 bietet keine verschlüsselte Verbindung an "
                                 "(Einstellung FTPS=2 verlangt sie).")
                      .arg(host));
    case CURLE_REMOTE_ACCESS_DENIED:
      throw Error(QStringLiteral("Das FTP-Verzeichnis %1 gibt es auf dem Server %2 nicht.")
                      .arg(config_.start_directory, host));
    default:
      throw Error(
          QStringLiteral("Keine Verbindung zum FTP-Server %1: %2").arg(host, ErrorText(code)));
  }
  logged_in_ = true;
  tls_active_ = auth_state_ == 2;
  curl_easy_setopt(h_->curl, CURLOPT_VERBOSE, 0L);
  curl_easy_setopt(h_->curl, CURLOPT_DEBUGFUNCTION, nullptr);
}

void FtpSession::ChangeDirectory(const QString& name) {
  if (!h_) throw Error(QStringLiteral("Keine FTP-Verbindung."));
  if (name == QStringLiteral("..")) {
    if (!dirs_.isEmpty() && dirs_.last() != QStringLiteral("..")) {
      dirs_.removeLast();
    } else {
      dirs_ << name;
    }
    return;
  }
  QStringList next = dirs_;
  next << name;
  curl_easy_setopt(h_->curl, CURLOPT_URL, DirectoryUrl(next).toUtf8().constData());
  curl_easy_setopt(h_->curl, CURLOPT_NOBODY, 1L);
  const int code = PerformCode();
  if (code != CURLE_OK) {
    throw Error(QStringLiteral("Das Verzeichnis %1 gibt es auf dem Server nicht: %2")
                    .arg(name, ErrorText(code)));
  }
  dirs_ = next;
}

void FtpSession::EnterDirectory(const QString& name) {
  if (name != QStringLiteral("..")) create_missing_ = true;
  ChangeDirectory(name);
}

void FtpSession::GoTo(const QStringList& path) {
  const QStringList here = dirs_;
  int common = 0;
  while (common < here.size() && common < path.size() && here[common] == path[common]) ++common;
  for (int i = int(here.size()); i > common; --i) ChangeDirectory(QStringLiteral(".."));
  for (int i = common; i < path.size(); ++i) EnterDirectory(path[i]);
}

bool FtpSession::Delete(const QString& name) {
  if (!h_) return false;
  // "*": a refused command does not end the transfer, and so does not cost the connection;
  // the reply code tells whether the file went.
  SList quote;
  quote.Add(QStringLiteral("*DELE ") + name);
  curl_easy_setopt(h_->curl, CURLOPT_URL, DirectoryUrl(dirs_).toUtf8().constData());
  curl_easy_setopt(h_->curl, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(h_->curl, CURLOPT_PREQUOTE, quote.list);
  const int code = PerformCode();
  if (code != CURLE_OK) {
    throw Error(QStringLiteral("FTP-Fehler beim Löschen von %1: %2").arg(name, ErrorText(code)));
  }
  return LastReply() / 100 == 2;
}

void FtpSession::Rename(const QString& from, const QString& to) {
  if (!h_) throw Error(QStringLiteral("Keine FTP-Verbindung."));
  for (int round = 0; round < 2; ++round) {
    SList quote;
    // Some servers refuse to rename over an existing file; the second round removes it first.
    if (round == 1) quote.Add(QStringLiteral("*DELE ") + to);
    quote.Add(QStringLiteral("*RNFR ") + from);
    quote.Add(QStringLiteral("*RNTO ") + to);
    curl_easy_setopt(h_->curl, CURLOPT_URL, DirectoryUrl(dirs_).toUtf8().constData());
    curl_easy_setopt(h_->curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(h_->curl, CURLOPT_PREQUOTE, quote.list);
    const int code = PerformCode();
    if (code != CURLE_OK) {
      throw Error(QStringLiteral("FTP-Fehler beim Umbenennen von %1 in %2: %3")
                      .arg(from, to, ErrorText(code)));
    }
    if (LastReply() / 100 == 2) return;
  }
  throw Error(
      QStringLiteral("Der FTP-Server hat das Umbenennen von %1 in %2 abgelehnt.").arg(from, to));
}

long FtpSession::LastReply() const {
  long reply = 0;
  if (h_) curl_easy_getinfo(h_->curl, CURLINFO_RESPONSE_CODE, &reply);
  return reply;
}

void FtpSession::Put(const UploadSource& source, const QString& remote_name) {
  if (!h_) throw Error(QStringLiteral("Keine FTP-Verbindung."));
  SourceRead read{&source};
  curl_easy_setopt(h_->curl, CURLOPT_URL, FileUrl(remote_name).toUtf8().constData());
  curl_easy_setopt(h_->curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(h_->curl, CURLOPT_READFUNCTION, ReadFromSource);
  curl_easy_setopt(h_->curl, CURLOPT_READDATA, &read);
  curl_easy_setopt(h_->curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(source.size));
  int code = PerformCode();
  QString detail;
  if (read.failed) {
    code = CURLE_READ_ERROR;
    if (source.failure) detail = source.failure();
  }
  if (code != CURLE_OK) {
    throw Error(QStringLiteral("Die Datei %1 konnte nicht übertragen werden: %2")
                    .arg(remote_name, ErrorText(code, detail)));
  }
}

void FtpSession::Put(const QString& local_path, const QString& remote_name) {
  if (!h_) throw Error(QStringLiteral("Keine FTP-Verbindung."));
  struct File {
    FILE* f;
    int error = 0;
    ~File() {
      if (f) std::fclose(f);
    }
  } file{std::fopen(QFile::encodeName(local_path).constData(), "rb")};
  if (!file.f) {
    throw Error(QStringLiteral("Die Datei %1 konnte nicht gelesen werden.").arg(local_path));
  }
  UploadSource source;
  source.size = QFileInfo(local_path).size();
  source.read = [&file](char* buffer, qint64 max) -> qint64 {
    const size_t n = std::fread(buffer, 1, size_t(max), file.f);
    if (n == 0 && std::ferror(file.f)) {
      file.error = errno;
      return -1;
    }
    return qint64(n);
  };
  source.failure = [&] {
    return QStringLiteral("%1: %2").arg(local_path, base::ErrnoText(file.error));
  };
  Put(source, remote_name);
}

void FtpSession::PutReplacing(const QString& local_path, const QString& remote_name) {
  const QString temporary = TemporaryName(remote_name);
  Put(local_path, temporary);
  Rename(temporary, remote_name);
}

void FtpSession::PutReplacing(const UploadSource& source, const QString& remote_name) {
  const QString temporary = TemporaryName(remote_name);
  Put(source, temporary);
  Rename(temporary, remote_name);
}

void FtpSession::Get(const QString& remote_name, const QString& local_path) {
  if (!h_) throw Error(QStringLiteral("Keine FTP-Verbindung."));
  const QString part = local_path + QStringLiteral(".part");
  FILE* file = std::fopen(QFile::encodeName(part).constData(), "wb");
  if (!file) {
    throw Error(QStringLiteral("Die Datei %1 konnte nicht angelegt werden.").arg(local_path));
  }
  curl_easy_setopt(h_->curl, CURLOPT_URL, FileUrl(remote_name).toUtf8().constData());
  curl_easy_setopt(h_->curl, CURLOPT_WRITEFUNCTION, WriteToFile);
  curl_easy_setopt(h_->curl, CURLOPT_WRITEDATA, file);
  int code = 0;
  try {
    code = PerformCode();
  } catch (...) {
    std::fclose(file);
    QFile::remove(part);
    throw;
  }
  const bool closed = std::fclose(file) == 0;
  if (code != CURLE_OK || !closed) {
    QFile::remove(part);
    throw Error(QStringLiteral("Die Datei %1 konnte nicht vom Server geholt werden: %2")
                    .arg(remote_name, ErrorText(code)));
  }
  QFile::remove(local_path);
  if (!QFile::rename(part, local_path)) {
    QFile::remove(part);
    throw Error(QStringLiteral("Die Datei %1 konnte nicht angelegt werden.").arg(local_path));
  }
}

qint64 FtpSession::Size(const QString& remote_name) {
  if (!h_) throw Error(QStringLiteral("Keine FTP-Verbindung."));
  curl_easy_setopt(h_->curl, CURLOPT_URL, FileUrl(remote_name).toUtf8().constData());
  curl_easy_setopt(h_->curl, CURLOPT_NOBODY, 1L);
  const int code = PerformCode();
  if (code != CURLE_OK) return -1;
  curl_off_t length = -1;
  curl_easy_getinfo(h_->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  return qint64(length);
}

void FtpSession::Quit() {
  // Cleaning up the handle of a live connection sends QUIT and waits for the answer.
  h_.reset();
  logged_in_ = false;
  dirs_.clear();
}

void FtpSession::Abort() {
  if (h_ && h_->control != CURL_SOCKET_BAD) {
    // Cut the control connection first so that the clean-up has nothing left to say.
    ::shutdown(h_->control, SHUT_RDWR);
  }
  h_.reset();
  logged_in_ = false;
  dirs_.clear();
}

void FtpSession::Close() {
  try {
    if (logged_in_) {
      Quit();
    } else {
      Abort();
    }
  } catch (...) {
  }
}

}  // namespace karvista::publish
