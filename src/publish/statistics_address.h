#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace karvista::publish {

struct UploadAccount;

// Shown in place of every page that is not a page of the statistics program.
inline const QString kStatisticsUnavailableText =
    QStringLiteral("Seite kann zur Zeit leider nicht angezeigt werden");

// Where the "Statistik" tab starts and the login it answers the server's question with. The
// login never becomes part of an address: an address lands in the visible address list.
struct StatisticsStart {
  QUrl address;  // "http://" + StatURL, without login
  QString user;  // StatUser; empty: the statistics need no login
  QString password;
};

// The start of the statistics of the account; nullopt with a German message in *error when
// the account names no statistics address.
std::optional<StatisticsStart> StatisticsStartOf(const UploadAccount& account, QString* error);

// The address as the address list shows it: without user name and password.
QString ShownStatisticsAddress(const QUrl& url);

// The statistics browser stays on the statistics: an address is allowed when it has the
// start's host and port, is reached over HTTP or HTTPS, and lies at or below the start's
// folder ("stats.example.de/webalizer/" allows "/webalizer/usage_202405.html", not
// "/kunden/", nor any other host whose address merely contains the start's).
class StatisticsConfinement {
 public:
  explicit StatisticsConfinement(const QUrl& start);

  bool Allows(const QUrl& target) const;
  // The folder of the start below which every address lies ("/webalizer/").
  const QString& folder() const { return folder_; }

 private:
  QUrl start_;
  QString host_;
  int port_ = 80;
  QString folder_;
  QString start_path_;
};

// A loaded document is a statistics page when its body text names the statistics program.
bool IsStatisticsPage(const QString& body_text);

}  // namespace karvista::publish
