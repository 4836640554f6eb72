#include <QDir>
#include <memory>

#include "base/error.h"
#include "base/ini_file.h"
#include "base/paths.h"
#include "cli/command_registry.h"
#include "cli/data_module_options.h"
#include "editor/stock_import.h"
#include "store/branch_registry.h"

namespace karvista::cli {
namespace {

// The dealer system's export job runs this after writing its file, instead of starting the
// desktop program with "repdoc".
int RunImportStock(CommandContext& context) {
  QString file = context.args.isEmpty() ? QString() : context.args.takeFirst();
  context.ExpectNoMoreArguments();
  if (file.isEmpty()) file = editor::DefaultStockFile(base::ProgramDirectory());
  base::IniFile ini(base::ProgramDirectory() + QStringLiteral("Qel.dat"));
  if (store::NeedsFirstBranch(ini))
    throw Error(QStringLiteral("Im Datenverzeichnis %1 ist noch keine Filiale eingerichtet. "
                               "Bitte legen Sie zuerst eine Filiale an.")
                    .arg(QDir::toNativeSeparators(base::ProgramDirectory())));
  auto data = std::make_unique<store::SiteDataModule>(ini, DataModuleOptions(ini, context));
  const editor::StockImportResult result = editor::ImportDealerStock(
      *data, QDir::current().absoluteFilePath(file), context.interaction, context.progress);
  return result.imported ? 0 : 1;
}

}  // namespace

void RegisterImportCommands(CommandRegistry& registry) {
  registry.Add({QStringLiteral("import-stock"), QStringLiteral("import-stock [DATEI]"),
                QStringLiteral("übernimmt den Fahrzeugbestand aus dem REPDOC-Export "
                               "(Standard: repdoc/REPDOC2Karvista.xml im Datenverzeichnis)"),
                &RunImportStock});
}

}  // namespace karvista::cli
