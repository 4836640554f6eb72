#include <QDir>

#include "base/ini_file.h"
#include "base/paths.h"
#include "cli/command_registry.h"
#include "cli/data_module_options.h"
#include "store/branch_registry.h"
#include "store/site_data_module.h"

namespace karvista::cli {

namespace {

base::IniFile Settings() {
  return base::IniFile(base::ProgramDirectory() + QStringLiteral("Qel.dat"));
}

int RunList(CommandContext& context) {
  context.ExpectNoMoreArguments();
  const base::IniFile settings = Settings();
  const QStringList entries = store::BranchListEntries(settings);
  if (entries.isEmpty()) {
    context.out << "Es sind noch keine Filialen registriert.\n";
    return 0;
  }
  const int current = store::LastBranch(settings);
  for (int i = 0; i < entries.size(); ++i)
    context.out << (i + 1 == current ? "* " : "  ") << (i + 1) << " " << entries[i] << "\n";
  return 0;
}

int RunCreate(CommandContext& context) {
  const QString identifier = context.TakeOption(QStringLiteral("--id"));
  const QString name = context.TakeOption(QStringLiteral("--name"));
  const bool empty = context.TakeFlag(QStringLiteral("--empty"));
  context.ExpectNoMoreArguments();
  if (identifier.isEmpty() || name.isEmpty())
    throw UsageError(QStringLiteral("Kennung (--id) und Name (--name) der Filiale fehlen."));
  base::IniFile settings = Settings();
  if (store::NeedsFirstBranch(settings)) {
    // The first branch always starts from the template set.
    store::CreateFirstBranch(settings, base::ProgramDirectory(), identifier, name,
                             context.interaction);
    context.interaction.Info(store::kBranchesCaption, store::kBranchRegisteredText);
    return 0;
  }
  store::SiteDataModule data(settings, DataModuleOptions(settings, context));
  data.CreateBranch(identifier, name, empty);
  data.CloseAllTables();
  return 0;
}

int RunRename(CommandContext& context) {
  const QString identifier = context.TakeOption(QStringLiteral("--id"));
  const QString name = context.TakeOption(QStringLiteral("--name"));
  context.ExpectNoMoreArguments();
  if (identifier.isEmpty() || name.isEmpty())
    throw UsageError(QStringLiteral("Kennung (--id) und neuer Name (--name) der Filiale fehlen."));
  base::IniFile settings = Settings();
  store::RenameBranch(settings, identifier, name);
  context.interaction.Info(store::kBranchesCaption, store::kBranchRenamedText);
  return 0;
}

int RunBranch(CommandContext& context) {
  if (context.args.isEmpty())
    throw UsageError(QStringLiteral("Es fehlt list, create oder rename."));
  const QString sub = context.args.takeFirst();
  if (sub == QStringLiteral("list")) return RunList(context);
  if (sub == QStringLiteral("create")) return RunCreate(context);
  if (sub == QStringLiteral("rename")) return RunRename(context);
  throw UsageError(QStringLiteral("Unbekannter Unterbefehl: %1").arg(sub));
}

}  // namespace

void RegisterBranchCommands(CommandRegistry& registry) {
  registry.Add({QStringLiteral("branch"),
                QStringLiteral("branch list|create|rename [--id KENNUNG] [--name NAME] [--empty]"),
                QStringLiteral("listet, legt an und benennt die Filialen"), &RunBranch});
}

}  // namespace karvista::cli
