#pragma once

#include <QByteArray>
#include <QString>

namespace karvista::publish {

// The HTTP proxy of section "Optionen" ("Proxy", "PIP1", "PPort").
struct HttpProxy {
  bool use = false;
  QString host;
  QString port;
};

struct HttpReply {
  bool reached = false;  // a reply arrived at all
  long status = 0;       // HTTP status code
  QString reason;        // reason phrase of the status line
  QByteArray body;
  QString error;  // what went wrong when nothing arrived
  bool ok() const { return reached && status >= 200 && status < 300; }
};

// Small blocking HTTP requests over libcurl for the account service, the link file, the usage
// report and the search-engine notifications. Time-out 60 seconds.
class HttpClient {
 public:
  explicit HttpClient(HttpProxy proxy = {}, int timeout_seconds = 60);

  HttpReply Get(const QString& url) const;
  // body is sent as application/x-www-form-urlencoded.
  HttpReply PostForm(const QString& url, const QByteArray& body) const;
  // body is sent as it is, with this Content-Type ("application/xml; charset=utf-8").
  HttpReply Post(const QString& url, const QByteArray& body, const QByteArray& content_type) const;

  // "a=1&b=2" from pairs, each value percent-encoded (a blank becomes "%20").
  static QByteArray FormEncode(const QList<QPair<QString, QString>>& fields);

 private:
  HttpReply Run(const QString& url, const QByteArray* post,
                const QByteArray& content_type = {}) const;
  HttpProxy proxy_;
  int timeout_seconds_;
};

}  // namespace karvista::publish
