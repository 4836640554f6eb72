#include "publish/http_client.h"

#include <curl/curl.h>

#include <QList>
#include <QPair>
#include <QUrl>

namespace karvista::publish {
namespace {

size_t Collect(char* data, size_t size, size_t count, void* user) {
  static_cast<QByteArray*>(user)->append(data, qsizetype(size * count));
  return size * count;
}

// Keeps the reason phrase of the last status line ("HTTP/1.1 404 Not Found").
size_t Header(char* data, size_t size, size_t count, void* user) {
  const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
  if (line.startsWith("HTTP/")) {
    const QList<QByteArray> parts = line.split(' ');
    *static_cast<QString*>(user) =
        parts.size() > 2 ? QString::fromLatin1(line.mid(parts[0].size() + parts[1].size() + 2))
                         : QString();
  }
  return size * count;
}

}  // namespace

HttpClient::HttpClient(HttpProxy proxy, int timeout_seconds)
    : proxy_(std::move(proxy)), timeout_seconds_(timeout_seconds) {
  static const bool init = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  (void)init;
}

QByteArray HttpClient::FormEncode(const QList<QPair<QString, QString>>& fields) {
  QByteArray out;
  for (const auto& [key, value] : fields) {
    if (!out.isEmpty()) out += '&';
    out += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
  }
  return out;
}

HttpReply HttpClient::Get(const QString& url) const { return Run(url, nullptr); }

HttpReply HttpClient::PostForm(const QString& url, const QByteArray& body) const {
  return Run(url, &body);
}

HttpReply HttpClient::Post(const QString& url, const QByteArray& body,
                           const QByteArray& content_type) const {
  return Run(url, &body, content_type);
}

HttpReply HttpClient::Run(const QString& url, const QByteArray* post,
                          const QByteArray& content_type) const {
  HttpReply reply;
  CURL* c = curl_easy_init();
  if (!c) {
    reply.error = QStringLiteral("libcurl nicht verfügbar");
    return reply;
  }
  char error[CURL_ERROR_SIZE] = {};
  const QByteArray url8 = url.toUtf8();
  curl_easy_setopt(c, CURLOPT_URL, url8.constData());
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, long(timeout_seconds_));
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply.body);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, Header);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &reply.reason);
  QByteArray proxy;
  if (proxy_.use && !proxy_.host.isEmpty()) {
    proxy = (QStringLiteral("http://") + proxy_.host +
             (proxy_.port.isEmpty() ? QString() : QLatin1Char(':') + proxy_.port))
                .toUtf8();
    curl_easy_setopt(c, CURLOPT_PROXY, proxy.constData());
  } else {
    // Only the setting decides; a proxy of the environment is not ours to use.
    curl_easy_setopt(c, CURLOPT_PROXY, "");
  }
  curl_slist* headers = nullptr;
  if (post) {
    if (!content_type.isEmpty()) {
      headers = curl_slist_append(headers, ("Content-Type: " + content_type).constData());
      curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    }
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, post->constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(post->size()));
  }
  const CURLcode code = curl_easy_perform(c);
  if (code == CURLE_OK) {
    reply.reached = true;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.status);
  } else {
    reply.error = QString::fromUtf8(error[0] ? error : curl_easy_strerror(code));
  }
  curl_easy_cleanup(c);
  curl_slist_free_all(headers);
  return reply;
}

}  // namespace karvista::publish
