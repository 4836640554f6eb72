#include "base/error.h"
#include "base/ini_file.h"
#include "base/paths.h"
#include "cli/command_registry.h"
#include "cli/data_module_options.h"
#include "publish/branch_publication.h"
#include "publish/site_publisher.h"
#include "store/site_data_module.h"

namespace karvista::cli {
namespace {

// The data module of the current branch ("Letzte Filiale"), raised to the current schema
// first where it is older, as the desktop program opens it.
std::unique_ptr<store::SiteDataModule> OpenData(base::IniFile& settings, CommandContext& context) {
  if (store::NeedsFirstBranch(settings))
    throw Error(QStringLiteral("Im Datenverzeichnis %1 ist noch keine Filiale eingerichtet. "
                               "Bitte legen Sie zuerst eine Filiale an.")
                    .arg(base::ProgramDirectory()));
  return std::make_unique<store::SiteDataModule>(settings, DataModuleOptions(settings, context));
}

// The password of an own account comes from standard input (the prompt goes to standard
// error); the command line never looks into a keyring, so no password waits anywhere.
publish::BranchPublication::Parts PartsFor(CommandContext& context) {
  return {context.interaction, context.progress, nullptr, nullptr, nullptr};
}

int RunPublish(CommandContext& context) {
  context.ExpectNoMoreArguments();
  base::IniFile settings(base::ProgramDirectory() + QStringLiteral("Qel.dat"));
  const auto data = OpenData(settings, context);
  publish::BranchPublication publication(*data, PartsFor(context));
  if (!publication.CheckBeforePublishing()) return 1;
  return publication.Publish() ? 0 : 1;
}

int RunRestore(CommandContext& context) {
  const bool yes = context.TakeFlag(QStringLiteral("--yes"));
  context.ExpectNoMoreArguments();
  if (!yes) {
    // The question goes out with its default answer, Cancel: nothing is changed.
    publish::SitePublisher::ConfirmRestore(context.interaction);
    context.err << "Es wurde nichts eingespielt. Mit --yes bestätigen Sie die Frage.\n";
    return 1;
  }
  base::IniFile settings(base::ProgramDirectory() + QStringLiteral("Qel.dat"));
  const auto data = OpenData(settings, context);
  publish::BranchPublication publication(*data, PartsFor(context));
  return publication.Restore() ? 0 : 1;
}

}  // namespace

void RegisterPublishCommands(CommandRegistry& registry) {
  registry.Add({QStringLiteral("publish"), QStringLiteral("publish"),
                QStringLiteral("erzeugt die Webseite der aktuellen Filiale und sendet sie ins "
                               "Internet"),
                &RunPublish});
  registry.Add({QStringLiteral("restore"), QStringLiteral("restore --yes"),
                QStringLiteral("spielt die Datensicherung der letzten Veröffentlichung ein "
                               "(ersetzt die lokalen Daten)"),
                &RunRestore});
}

}  // namespace karvista::cli
