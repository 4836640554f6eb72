#include <QDir>

#include "base/paths.h"
#include "cli/command_registry.h"
#include "sample/demo_site.h"

namespace karvista::cli {

namespace {

int RunDemo(CommandContext& context) {
  context.ExpectNoMoreArguments();
  const QString dir = base::ProgramDirectory();
  sample::CreateDemoDealership(dir, context.interaction);
  context.out << "Das Musterautohaus „" << sample::kDemoBranchName << "“ wurde in "
              << QDir::toNativeSeparators(dir) << " angelegt.\n";
  return 0;
}

}  // namespace

void RegisterDemoCommands(CommandRegistry& registry) {
  registry.Add({QStringLiteral("demo"), QStringLiteral("demo"),
                QStringLiteral("füllt ein neues Datenverzeichnis mit einem Musterautohaus"),
                &RunDemo});
}

}  // namespace karvista::cli
