#include <QDir>
#include <QFileInfo>

#include "base/error.h"
#include "base/ini_file.h"
#include "base/paths.h"
#include "cli/command_registry.h"
#include "generator/picture_scaler.h"
#include "generator/server_files.h"
#include "generator/site_generator.h"
#include "generator/store_site_source.h"
#include "generator/webspace_kit.h"
#include "richtext/font_conversion.h"
#include "store/branch_registry.h"
#include "store/schema.h"
#include "store/schema_upgrade.h"
#include "store/sqlite_db.h"

namespace karvista::cli {
namespace {

// The values of branch i from the settings file (section Allgemein), as SetBranch reads them.
struct BranchValues {
  QString customer_number;
  QString site_url;
  QString map_location;
  QString directory;
  bool https = false;  // HTTPS<i>
};

// The generator reads a missing table as an empty one: a site without the dealer's name and
// offers would be made and reported as done. Every table must open, as when publishing.
void CheckTablesPresent(const QString& branch_directory) {
  for (const store::TableDef& def : store::SiteTables()) {
    store::Database table;
    table.OpenTable(branch_directory + def.FileName(), def.name);
  }
}

BranchValues ReadBranch(const base::IniFile& settings, const QString& branch_option) {
  const QString section = QStringLiteral("Allgemein");
  QString branch = branch_option;
  if (branch.isEmpty())
    branch = settings.ReadString(section, QStringLiteral("Letzte Filiale"), "1");
  bool ok = false;
  const int i = branch.trimmed().toInt(&ok);
  if (!ok || i < 1)
    throw UsageError(QStringLiteral("Die Filiale \"%1\" ist keine gültige Nummer.").arg(branch));
  const QString sn = settings.ReadString(section, QStringLiteral("SN%1").arg(i), QString());
  if (sn.trimmed().size() < store::kCustomerNumberLength)
    throw Error(QStringLiteral("Die Filiale %1 ist im Datenverzeichnis %2 nicht eingerichtet. "
                               "Bitte legen Sie zuerst eine Filiale an oder wählen Sie mit "
                               "--branch eine andere.")
                    .arg(i)
                    .arg(QDir::toNativeSeparators(base::ProgramDirectory())));
  BranchValues values;
  // The same check as every other opener of a branch: the identifier names a directory.
  store::BranchInfo info;
  info.number = i;
  info.identifier = sn.trimmed();
  values.directory = store::CheckedBranchDirectory(base::ProgramDirectory(), info);
  values.customer_number = info.CustomerNumber();
  values.site_url = settings.ReadString(section, QStringLiteral("url%1").arg(i), QString());
  values.map_location = settings.ReadString(section, QStringLiteral("Karte%1").arg(i), QString());
  values.https = store::BranchHttps(settings, i);
  return values;
}

int RunGenerate(CommandContext& context) {
  const bool preview = context.TakeFlag(QStringLiteral("--preview"));
  const bool publish = context.TakeFlag(QStringLiteral("--publish"));
  const QString branch = context.TakeOption(QStringLiteral("--branch"));
  const QString out = context.TakeOption(QStringLiteral("--out"));
  const bool https = context.TakeFlag(QStringLiteral("--https"));
  context.ExpectNoMoreArguments();
  if (preview == publish)
    throw UsageError(
        QStringLiteral("Bitte genau eine der Optionen --preview oder --publish angeben."));

  base::IniFile settings(base::ProgramDirectory() + QStringLiteral("Qel.dat"));
  // As every opener of the data: an older table set is raised first, a newer one refused.
  store::RunSchemaUpgrade(base::ProgramDirectory(), settings, context.progress,
                          {&richtext::ConvertRichTextFontsInText, &generator::BcryptHash});
  const BranchValues values = ReadBranch(settings, branch);
  // Made first: the imaging library starts beside the checks and the reading of the tables.
  auto scaler = generator::MakeImagingScaler(base::ThumbnailCacheDirectory(values.customer_number),
                                             generator::kThumbnailCacheBytes);
  const QString branch_dir = values.directory;
  if (!QFileInfo(branch_dir).isDir())
    throw Error(QStringLiteral("Das Verzeichnis der Filiale %1 fehlt (%2). Bitte prüfen Sie das "
                               "Datenverzeichnis.")
                    .arg(values.customer_number, QDir::toNativeSeparators(branch_dir)));
  CheckTablesPresent(branch_dir);
  if (!out.isEmpty()) base::SetSiteDirectory(out);

  generator::SiteRunSettings run;
  run.preview_mode = preview;
  run.site_directory = base::SiteDirectory();
  run.current_site_url = values.site_url;
  // "--https" makes a run over a branch without the setting use "https://" all the same.
  run.https = values.https || https;
  run.customer_number = values.customer_number;
  run.map_location = values.map_location;
  generator::ReadRunOptions(settings, run);
  run.link_templates_path = base::ProgramDirectory() + QStringLiteral("ablink.dat");

  const generator::StoreSiteSource source(branch_dir,
                                          base::TableRowCopyDirectory(values.customer_number));
  // The command line has no editor: nothing is pending, and the tables are read as stored.
  generator::GenerationHost host;
  const generator::GenerationResult result = generator::GenerateSite(
      source, host, context.progress, scaler.get(), run, QStringLiteral("index"));
  context.out << result.written_files.size() << " Dateien der Webseite in "
              << QDir::toNativeSeparators(run.site_directory) << " erzeugt.\n";
  // The pages need the program's support files beside them (style sheets, scripts, fix/
  // pictures, and when publishing the PHP helpers), so the folder is a complete site.
  const generator::WebspaceKitCopy kit =
      generator::CopyWebspaceKit(run.site_directory, preview, result.written_files);
  if (kit.kit_found)
    context.out << kit.copied << " Hilfsdateien kopiert, " << kit.kept << " waren aktuell.\n";
  else
    context.err << "Die Hilfsdateien der Webseite fehlen in "
                << QDir::toNativeSeparators(generator::WebspaceKitDirectory())
                << "; die Seiten zeigen sich ohne Gestaltung. Bitte installieren Sie das "
                   "Programm neu.\n";
  if (preview) context.out << "Startseite: " << QDir::toNativeSeparators(result.open_file) << "\n";
  return 0;
}

}  // namespace

void RegisterGenerateCommands(CommandRegistry& registry) {
  registry.Add({QStringLiteral("generate"),
                QStringLiteral("generate --preview|--publish [--branch N] [--out DIR] [--https]"),
                QStringLiteral("erzeugt die Webseite der Filiale (Vorschau oder Veröffentlichung)"),
                &RunGenerate});
}

}  // namespace karvista::cli
