#include "cli/command_registry.h"

#include "base/error.h"
#include "base/paths.h"
#include "base/release.h"
#include "base/system_text.h"
#include "cli/terminal_interaction.h"

namespace karvista::cli {

QString CommandContext::TakeOption(const QString& name) {
  const int i = args.indexOf(name);
  if (i < 0) return QString();
  if (i + 1 >= args.size())
    throw UsageError(QStringLiteral("Zur Option %1 fehlt der Wert.").arg(name));
  const QString value = args[i + 1];
  args.remove(i, 2);
  return value;
}

bool CommandContext::TakeFlag(const QString& name) {
  const int i = args.indexOf(name);
  if (i < 0) return false;
  args.remove(i);
  return true;
}

void CommandContext::ExpectNoMoreArguments() const {
  if (!args.isEmpty())
    throw UsageError(QStringLiteral("Unbekanntes Argument: %1").arg(args.first()));
}

void CommandRegistry::Add(Command command) {
  const QString name = command.name;
  commands_[name] = std::move(command);
}

const Command* CommandRegistry::Find(const QString& name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

namespace {

void PrintHelp(const CommandRegistry& registry, QTextStream& out) {
  out << "Aufruf: karvista-cli [--data-dir VERZEICHNIS] BEFEHL [OPTIONEN]\n\n"
      << "Das Datenverzeichnis ist --data-dir, sonst $KARVISTA_HOME, sonst\n"
      << "$XDG_DATA_HOME/karvista (~/.local/share/karvista).\n\n"
      << "Befehle:\n";
  for (const auto& [name, command] : registry.commands()) {
    out << "  " << command.usage.leftJustified(44) << " " << command.summary << "\n";
  }
  out << "\nAllgemeine Optionen:\n"
      << "  --help      diese Hilfe\n"
      << "  --version   die Programmversion\n";
}

}  // namespace

int RunCli(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  CommandRegistry registry;
  RegisterAllCommands(registry);

  QStringList args = arguments;
  QString data_dir;
  try {
    while (!args.isEmpty() && args.first().startsWith(QStringLiteral("--"))) {
      const QString option = args.takeFirst();
      if (option == QStringLiteral("--help")) {
        PrintHelp(registry, out);
        return 0;
      }
      if (option == QStringLiteral("--version")) {
        out << "karvista-cli " << base::ReleaseText() << "\n";
        return 0;
      }
      if (option == QStringLiteral("--data-dir")) {
        if (args.isEmpty())
          throw UsageError(QStringLiteral("Zu --data-dir fehlt das Verzeichnis."));
        data_dir = args.takeFirst();
        continue;
      }
      throw UsageError(QStringLiteral("Unbekannte Option: %1").arg(option));
    }
    if (args.isEmpty()) throw UsageError(QStringLiteral("Es wurde kein Befehl angegeben."));
    const QString name = args.takeFirst();
    const Command* command = registry.Find(name);
    if (!command) throw UsageError(QStringLiteral("Unbekannter Befehl: %1").arg(name));

    base::SetProgramDirectory(base::ResolveDataDirectory(data_dir));
    TerminalInteraction interaction(out, err);
    TerminalProgress progress(err);
    CommandContext context{args, out, err, interaction, progress};
    try {
      return command->run(context);
    } catch (const UsageError& e) {
      err << e.message() << "\nAufruf: karvista-cli " << command->usage << "\n";
      return 2;
    }
  } catch (const UsageError& e) {
    err << e.message() << "\n\"karvista-cli --help\" zeigt alle Befehle.\n";
    return 2;
  } catch (const Error& e) {
    err << e.message() << "\n";
    return 1;
  } catch (const std::exception& e) {
    err << base::ExceptionText(e) << "\n";
    return 1;
  }
}

}  // namespace karvista::cli
