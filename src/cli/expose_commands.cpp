#include <QDir>
#include <QGuiApplication>
#include <memory>

#include "base/error.h"
#include "base/ini_file.h"
#include "base/paths.h"
#include "cli/command_registry.h"
#include "cli/data_module_options.h"
#include "documents/expose_rules.h"
#include "documents/expose_sheet.h"
#include "store/branch_registry.h"
#include "store/site_catalogue.h"

namespace karvista::cli {
namespace {

// The table of a --group value: a vehicle group ("neu", "geb", ...) or a free page ("top1"
// .. "top14", "tops1").
struct ExposeTarget {
  std::optional<documents::ExposeGroup> vehicle;
  QString table;
};

ExposeTarget TargetOf(const QString& group) {
  const QString g = group.trimmed().toLower();
  ExposeTarget target;
  target.vehicle = documents::ExposeGroupOfTable(g);
  if (target.vehicle) {
    target.table = g;
    return target;
  }
  const store::SitePage* page = store::FindPageOfTable(g);
  if (page && (page->kind == store::PageKind::kFree || g == QStringLiteral("tops1"))) {
    target.table = g;
    return target;
  }
  throw UsageError(QStringLiteral("--group erwartet neu, geb, jahr, tz, nz, uf, top1 bis top14 "
                                  "oder tops1, nicht \"%1\".")
                       .arg(group));
}

int RunExpose(CommandContext& context) {
  const QString group = context.TakeOption(QStringLiteral("--group"));
  const QString record_text = context.TakeOption(QStringLiteral("--record"));
  const QString out = context.TakeOption(QStringLiteral("--out"));
  const bool landscape = context.TakeFlag(QStringLiteral("--quer"));
  context.ExpectNoMoreArguments();
  if (group.isEmpty()) throw UsageError(QStringLiteral("Bitte mit --group die Seite angeben."));
  if (out.isEmpty()) throw UsageError(QStringLiteral("Bitte mit --out die PDF-Datei angeben."));
  if (!out.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
    throw UsageError(QStringLiteral("Die Ausgabedatei muss auf .pdf enden."));
  bool ok = true;
  const int record = record_text.isEmpty() ? 1 : record_text.toInt(&ok);
  if (!ok || record < 1)
    throw UsageError(QStringLiteral("--record erwartet eine Datensatznummer ab 1, nicht \"%1\".")
                         .arg(record_text));
  const ExposeTarget target = TargetOf(group);
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    throw Error(
        QStringLiteral("Das Exposé braucht die Schriften der Oberfläche; bitte "
                       "karvista-cli expose als eigenen Aufruf starten."));

  base::IniFile ini(base::ProgramDirectory() + QStringLiteral("Qel.dat"));
  if (store::NeedsFirstBranch(ini))
    throw Error(QStringLiteral("Im Datenverzeichnis %1 ist noch keine Filiale eingerichtet. "
                               "Bitte legen Sie zuerst eine Filiale an.")
                    .arg(QDir::toNativeSeparators(base::ProgramDirectory())));
  auto data = std::make_unique<store::SiteDataModule>(ini, DataModuleOptions(ini, context));
  store::RecordSet& table = data->Table(target.table);
  if (record > table.RecordCount())
    throw Error(QStringLiteral("Die Seite %1 hat %2 Datensätze; den Datensatz %3 gibt es nicht.")
                    .arg(target.table)
                    .arg(table.RecordCount())
                    .arg(record));
  table.SetRecNo(record);
  const documents::DealerValues dealer = documents::ReadDealerValues(*data);
  std::unique_ptr<documents::Sheet> sheet;
  if (target.vehicle) {
    documents::ExposeOptions options = documents::ReadExposeOptions(ini);
    if (landscape) options.landscape = true;
    sheet = documents::BuildVehicleSheet(*target.vehicle, documents::ReadVehicleValues(table),
                                         dealer, options);
  } else {
    documents::FreeExposeOptions options = documents::ReadFreeExposeOptions(ini);
    if (landscape) options.landscape = true;
    sheet = documents::BuildFreePageSheet(documents::ReadFreePageValues(table), dealer, options);
  }
  documents::WriteSheetPdf(*sheet, out);
  context.out << "Exposé von " << target.table << ", Datensatz " << record << ", in "
              << QDir::toNativeSeparators(out) << " gespeichert.\n";
  return 0;
}

}  // namespace

void RegisterExposeCommands(CommandRegistry& registry) {
  registry.Add({QStringLiteral("expose"),
                QStringLiteral("expose --group neu|geb|jahr|tz|nz|uf|top1..top14|tops1 "
                               "[--record N] [--quer] --out DATEI.pdf"),
                QStringLiteral("speichert das Exposé eines Datensatzes als PDF-Datei (Optionen "
                               "wie im Exposeassistenten)"),
                &RunExpose});
}

}  // namespace karvista::cli
