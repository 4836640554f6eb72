#include <QDir>

#include "base/paths.h"
#include "cli/command_registry.h"
#include "store/schema.h"
#include "store/template_set.h"

namespace karvista::cli {

namespace {

int RunInit(CommandContext& context) {
  context.ExpectNoMoreArguments();
  const QString dir = base::ProgramDirectory();
  const QStringList created = store::CreateTemplateTableSet(dir);
  if (created.isEmpty()) {
    context.out << "Die Vorlage-Tabellen in " << QDir::toNativeSeparators(dir)
                << " sind bereits vollständig.\n";
  } else {
    context.out << created.size() << " Vorlage-Tabellen in " << QDir::toNativeSeparators(dir)
                << " angelegt.\n";
  }
  return 0;
}

}  // namespace

void RegisterStoreCommands(CommandRegistry& registry) {
  registry.Add({QStringLiteral("init"), QStringLiteral("init"),
                QStringLiteral("legt das Datenverzeichnis mit allen Vorlage-Tabellen an"),
                &RunInit});
}

}  // namespace karvista::cli
