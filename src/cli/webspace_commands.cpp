#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "base/error.h"
#include "base/ini_file.h"
#include "base/paths.h"
#include "cli/command_registry.h"
#include "generator/page_file.h"
#include "generator/webspace_kit.h"
#include "store/branch_registry.h"
#include "store/connection.h"

namespace karvista::cli {
namespace {

const QString kMailConfigName = QStringLiteral("qv2mail.conf.php");

// The address the contact forms of one branch are sent to: kontakt.adt `Email`.
struct MailRecipient {
  QString customer_number;
  QString name;
  QString address;
};

// A plain address as qv2mail.php accepts it. The value goes into a PHP file, so anything
// beyond a usual address (quotes, line breaks, spaces) is refused here, not just escaped.
bool IsPlainMailAddress(const QString& address) {
  static const QRegularExpression pattern(
      QStringLiteral("^[A-Za-z0-9.!#$%&*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?"
                     "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+$"));
  return address.size() <= 254 && pattern.match(address).hasMatch();
}

// A single-quoted PHP string literal.
QString PhpString(const QString& text) {
  QString escaped = text;
  escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  escaped.replace(QLatin1Char('\''), QStringLiteral("\\'"));
  return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// Every registered branch with a usable address; what cannot be used is said on err.
std::vector<MailRecipient> ReadRecipients(const base::IniFile& settings, QTextStream& err) {
  std::vector<MailRecipient> recipients;
  const int count = store::RegisteredBranchCount(settings);
  for (int i = 1; i <= count; ++i) {
    const store::BranchInfo branch = store::ReadBranch(settings, i);
    const QString number = branch.CustomerNumber();
    if (branch.identifier.size() < store::kCustomerNumberLength) continue;
    const QString directory = store::BranchDirectoryOf(base::ProgramDirectory(), branch.identifier);
    QString address;
    try {
      store::Connection connection(directory);
      connection.Connect();
      if (connection.TableExists(QStringLiteral("kontakt"))) {
        const store::Rows rows = connection.Query(QStringLiteral("SELECT Email FROM kontakt"));
        if (!rows.empty()) address = rows.front().String(QStringLiteral("Email")).trimmed();
      }
    } catch (const Error& e) {
      err << "Die Kontaktdaten der Filiale " << number << " lassen sich nicht lesen ("
          << e.message() << "); ihr Kontaktformular bleibt ohne Empfänger.\n";
      continue;
    }
    if (address.isEmpty()) {
      err << "Für die Filiale " << number << " (" << branch.name
          << ") ist unter Kontakt keine E-Mail-Adresse eingetragen; ihr Kontaktformular bleibt "
             "ohne Empfänger. Bitte tragen Sie die Adresse ein und rufen Sie den Befehl erneut "
             "auf.\n";
      continue;
    }
    if (!IsPlainMailAddress(address)) {
      err << "Die E-Mail-Adresse \"" << address << "\" der Filiale " << number
          << " ist keine gültige Adresse; ihr Kontaktformular bleibt ohne Empfänger. Bitte "
             "korrigieren Sie die Adresse unter Kontakt.\n";
      continue;
    }
    recipients.push_back({number, branch.name, address});
  }
  return recipients;
}

QByteArray MailConfigText(const std::vector<MailRecipient>& recipients) {
  QString text = QStringLiteral(
      "<?php\n"
      "// Configuration of qv2mail.php, written by karvista-cli webspace. Leave it beside\n"
      "// qv2mail.php or, better, move it one folder above the web root (qv2mail.php looks\n"
      "// there first). The recipient of every inquiry comes from this file only.\n"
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

int RunWebspace(CommandContext& context) {
  const QString out = context.TakeOption(QStringLiteral("--out"));
  context.ExpectNoMoreArguments();
  if (out.isEmpty())
    throw UsageError(
        QStringLiteral("Bitte mit --out den Zielordner für die Serverdateien "
                       "angeben."));
  const QString target = base::WithTrailingSeparator(QDir(out).absolutePath());
  if (QFileInfo(target).exists() && !QFileInfo(target).isDir())
    throw Error(QStringLiteral("%1 ist eine Datei, kein Ordner. Bitte geben Sie einen Ordner an.")
                    .arg(QDir::toNativeSeparators(target)));

  const base::IniFile settings(base::ProgramDirectory() + QStringLiteral("Qel.dat"));
  if (store::RegisteredBranchCount(settings) == 0)
    throw Error(QStringLiteral("Im Datenverzeichnis %1 ist keine Filiale eingerichtet. Bitte "
                               "legen Sie zuerst eine Filiale an.")
                    .arg(QDir::toNativeSeparators(base::ProgramDirectory())));

  // Everything a published site needs from the program, the PHP helpers included.
  const generator::WebspaceKitCopy kit = generator::CopyWebspaceKit(target, false);
  if (!kit.kit_found)
    throw Error(QStringLiteral("Die Serverdateien fehlen in %1. Bitte installieren Sie das "
                               "Programm neu.")
                    .arg(QDir::toNativeSeparators(generator::WebspaceKitDirectory())));
  context.out << kit.copied << " Serverdateien nach " << QDir::toNativeSeparators(target)
              << " geschrieben, " << kit.kept << " waren aktuell.\n";

  const std::vector<MailRecipient> recipients = ReadRecipients(settings, context.err);
  generator::PageFile::WriteWholeFile(target + kMailConfigName, MailConfigText(recipients));
  context.out << "Mailkonfiguration " << kMailConfigName << " mit " << recipients.size()
              << (recipients.size() == 1 ? " Filiale" : " Filialen")
              << " geschrieben. Am sichersten liegt sie einen Ordner über dem Webverzeichnis.\n";
  return 0;
}

}  // namespace

void RegisterWebspaceCommands(CommandRegistry& registry) {
  registry.Add({QStringLiteral("webspace"), QStringLiteral("webspace --out DIR"),
                QStringLiteral("schreibt die Serverdateien der Webseite und die "
                               "Mailkonfiguration aller Filialen"),
                &RunWebspace});
}

}  // namespace karvista::cli
