#include <QDir>
#include <QFileInfo>

#include "base/error.h"
#include "base/ini_file.h"
#include "base/paths.h"
#include "cli/command_registry.h"
#include "generator/server_files.h"
#include "richtext/font_conversion.h"
#include "store/schema_upgrade.h"

namespace karvista::cli {

namespace {

// The same chain the desktop program runs when its data module is created, here on its own
// so that an installation can be raised (and a failure seen) without opening any table.
int RunUpgrade(CommandContext& context) {
  context.ExpectNoMoreArguments();
  const QString dir = base::ProgramDirectory();
  if (!QFileInfo(dir).isDir())
    throw Error(QStringLiteral("Das Datenverzeichnis %1 ist nicht vorhanden.")
                    .arg(QDir::toNativeSeparators(dir)));
  base::IniFile settings(dir + QStringLiteral("Qel.dat"));
  store::UpgradeServices services;
  services.convert_fonts = &richtext::ConvertRichTextFontsInText;
  services.hash_password = &generator::BcryptHash;
  const store::UpgradeOutcome outcome =
      store::RunSchemaUpgrade(dir, settings, context.progress, services);
  if (!outcome.steps.isEmpty()) {
    QStringList steps;
    for (const QString& s : outcome.steps) steps << QStringLiteral("V") + s;
    context.out << "Die Tabellen von Version " << outcome.stored_version << " wurden in "
                << outcome.directories.size() << " Datenverzeichnissen auf Version "
                << store::SchemaUpgrade::kTargetVersion << " gebracht ("
                << steps.join(QStringLiteral(", ")) << ").\n";
  } else if (outcome.version_written) {
    context.out << "Für Version " << outcome.stored_version
                << " ist kein Update der Tabellen nötig; Version "
                << store::SchemaUpgrade::kTargetVersion << " wurde eingetragen.\n";
  } else {
    context.out << "Die Tabellen sind bereits auf dem Stand von Version " << outcome.stored_version
                << ".\n";
  }
  return 0;
}

}  // namespace

void RegisterUpgradeCommands(CommandRegistry& registry) {
  registry.Add({QStringLiteral("upgrade"), QStringLiteral("upgrade"),
                QStringLiteral("bringt die Tabellen aller Datenverzeichnisse auf den aktuellen "
                               "Stand (Version %1)")
                    .arg(store::kSchemaVersion),
                &RunUpgrade});
}

}  // namespace karvista::cli
