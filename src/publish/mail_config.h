#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace karvista::publish {

// The name of the mail script's configuration on the web space.
inline constexpr char kMailConfigName[] = "qv2mail.conf.php";

// The address the contact forms of one branch are sent to: kontakt.adt `Email`.
struct MailRecipient {
  QString customer_number;
  QString name;
  QString address;
};

// A plain address as qv2mail.php accepts it. The value goes into a PHP file, so anything
// beyond a usual address (quotes, line breaks, spaces) is refused, not just escaped.
bool IsPlainMailAddress(const QString& address);

// qv2mail.conf.php: the customer number of every recipient mapped to its address.
QByteArray MailConfigText(const std::vector<MailRecipient>& recipients);

}  // namespace karvista::publish
