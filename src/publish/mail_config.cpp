#include "publish/mail_config.h"

#include <QRegularExpression>

namespace karvista::publish {
namespace {

// A single-quoted PHP string literal.
QString PhpString(const QString& text) {
  QString escaped = text;
  escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  escaped.replace(QLatin1Char('\''), QStringLiteral("\\'"));
  return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

}  // namespace

bool IsPlainMailAddress(const QString& address) {
  static const QRegularExpression pattern(
      QStringLiteral("^[A-Za-z0-9.!#$%&*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?"
                     "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+$"));
  return address.size() <= 254 && pattern.match(address).hasMatch();
}

QByteArray MailConfigText(const std::vector<MailRecipient>& recipients) {
  QString text = QStringLiteral(
      "<?php\n"
      "// Configuration of qv2mail.php, written by Karvista. Leave it beside qv2mail.php or,\n"
      "// better, move it one folder above the web root (qv2mail.php looks there first). The\n"
      "// recipient of every inquiry comes from this file only.\n"
      "if (!defined('QV2MAIL')) {\n"
      "    http_response_code(404);\n"
      "    exit;\n"
      "}\n"
      "return [\n"
      "    // Customer number of the branch (form field \"empfaenger\") => its contact address.\n"
      "    'empfaenger' => [\n");
  for (const MailRecipient& r : recipients) {
    text += QStringLiteral("        ") + PhpString(r.customer_number) + QStringLiteral(" => ") +
            PhpString(r.address) + QStringLiteral(",\n");
  }
  text += QStringLiteral(
      "    ],\n"
      "    // Sender address of the mails; empty: the branch's own address. The visitor's\n"
      "    // address goes into Reply-To.\n"
      "    'absender' => '',\n"
      "];\n");
  return text.toUtf8();
}

}  // namespace karvista::publish
