#include <QDir>
#include <QFileInfo>

#include "base/error.h"
#include "base/ini_file.h"
#include "base/paths.h"
#include "cli/command_registry.h"
#include "generator/page_file.h"
#include "generator/webspace_kit.h"
#include "publish/mail_config.h"
#include "store/branch_registry.h"
#include "store/connection.h"

namespace karvista::cli {
namespace {

using publish::IsPlainMailAddress;
using publish::MailConfigText;
using publish::MailRecipient;

const QString kMailConfigName = QString::fromLatin1(publish::kMailConfigName);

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
