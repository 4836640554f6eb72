#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <map>
#include <stdexcept>

#include "base/interaction.h"
#include "base/progress.h"

namespace karvista::cli {

// A wrong command line: printed with the usage, exit code 2.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString message() const { return QString::fromStdString(what()); }
};

struct CommandContext {
  QStringList args;  // the arguments after the command name
  QTextStream& out;
  QTextStream& err;
  base::Interaction& interaction;
  base::Progress& progress;

  // Takes "--name value" out of args; empty when absent. A missing value is a usage error.
  QString TakeOption(const QString& name);
  // Takes "--name" out of args.
  bool TakeFlag(const QString& name);
  // Fails with a usage error when arguments are left that no one took.
  void ExpectNoMoreArguments() const;
};

struct Command {
  QString name;
  QString usage;    // "generate --preview|--publish [--out DIR]"
  QString summary;  // one German line for --help
  std::function<int(CommandContext&)> run;
};

class CommandRegistry {
 public:
  void Add(Command command);
  const Command* Find(const QString& name) const;
  const std::map<QString, Command>& commands() const { return commands_; }

 private:
  std::map<QString, Command> commands_;
};

// Every command of the tool; each subsystem adds its Register function here.
void RegisterAllCommands(CommandRegistry& registry);

// The whole tool: parses the global options, sets the data directory, runs the command.
// Exit codes: 0 success, 1 the operation failed (German message on err), 2 usage error.
int RunCli(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace karvista::cli
