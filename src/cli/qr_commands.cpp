#include <QDir>
#include <QFileInfo>
#include <memory>

#include "base/error.h"
#include "base/ini_file.h"
#include "base/paths.h"
#include "cli/command_registry.h"
#include "cli/data_module_options.h"
#include "publish/qr_code.h"
#include "publish/qr_pages.h"
#include "store/branch_registry.h"

namespace karvista::cli {
namespace {

int IntOption(CommandContext& context, const QString& name, int fallback, int low, int high) {
  const QString text = context.TakeOption(name);
  if (text.isEmpty()) return fallback;
  bool ok = false;
  const int value = text.toInt(&ok);
  if (!ok || value < low || value > high)
    throw UsageError(QStringLiteral("%1 erwartet eine Zahl von %2 bis %3, nicht \"%4\".")
                         .arg(name)
                         .arg(low)
                         .arg(high)
                         .arg(text));
  return value;
}

publish::QrLevel LevelOption(CommandContext& context) {
  const QString text = context.TakeOption(QStringLiteral("--level")).toUpper();
  if (text.isEmpty() || text == QStringLiteral("M")) return publish::QrLevel::kM;
  if (text == QStringLiteral("L")) return publish::QrLevel::kL;
  if (text == QStringLiteral("Q")) return publish::QrLevel::kQ;
  if (text == QStringLiteral("H")) return publish::QrLevel::kH;
  throw UsageError(QStringLiteral("--level erwartet L, M, Q oder H, nicht \"%1\".").arg(text));
}

int RunQr(CommandContext& context) {
  const QString page_text = context.TakeOption(QStringLiteral("--page"));
  const QString out = context.TakeOption(QStringLiteral("--out"));
  publish::QrSettings settings;
  settings.level = LevelOption(context);
  settings.module_pixels = IntOption(context, QStringLiteral("--pixel"), 3, 1, 10);
  settings.margin = IntOption(context, QStringLiteral("--rand"), 4, 0, 10);
  context.ExpectNoMoreArguments();
  bool ok = false;
  const int nr = page_text.toInt(&ok);
  if (page_text.isEmpty() || !ok)
    throw UsageError(QStringLiteral("Bitte mit --page die Seitennummer angeben."));
  if (out.isEmpty()) throw UsageError(QStringLiteral("Bitte mit --out die Bilddatei angeben."));
  const QString suffix = QFileInfo(out).suffix().toLower();
  if (suffix != QStringLiteral("png") && suffix != QStringLiteral("svg") &&
      suffix != QStringLiteral("bmp"))
    throw UsageError(QStringLiteral("Die Bilddatei muss auf .png, .svg oder .bmp enden."));

  base::IniFile ini(base::ProgramDirectory() + QStringLiteral("Qel.dat"));
  if (store::NeedsFirstBranch(ini))
    throw Error(QStringLiteral("Im Datenverzeichnis %1 ist noch keine Filiale eingerichtet. "
                               "Bitte legen Sie zuerst eine Filiale an.")
                    .arg(QDir::toNativeSeparators(base::ProgramDirectory())));
  auto data = std::make_unique<store::SiteDataModule>(ini, DataModuleOptions(ini, context));
  const QList<publish::QrPageChoice> pages = publish::QrPageChoices(publish::ReadMenuRows(*data));
  const publish::QrPageChoice* page = nullptr;
  for (const publish::QrPageChoice& p : pages)
    if (p.nr == nr) page = &p;
  if (!page) {
    QStringList listed;
    for (const publish::QrPageChoice& p : pages)
      listed << QStringLiteral("%1 (%2)").arg(p.nr).arg(p.label);
    throw Error(QStringLiteral("Für die Seite %1 gibt es keinen QR-Code: sie ist im Menü nicht "
                               "eingeschaltet oder hat keine eigene Seite im Internetauftritt. "
                               "Möglich sind: %2.")
                    .arg(nr)
                    .arg(listed.join(QStringLiteral(", "))));
  }
  const std::optional<QString> address = publish::QrPageAddress(
      publish::QrSiteUrl(data->CurrentSiteUrl(),
                         store::BranchHttps(data->settings(), data->current_branch().number)),
      nr);
  if (!address) throw Error(publish::NoSiteAddressMessage());
  publish::SaveQrCode(out, publish::QrFormatOfFile(out), *address, settings);
  context.out << "QR-Code für " << page->label << " (" << *address << ") in "
              << QDir::toNativeSeparators(out) << " gespeichert.\n";
  return 0;
}

}  // namespace

void RegisterQrCommands(CommandRegistry& registry) {
  registry.Add({QStringLiteral("qr"),
                QStringLiteral("qr --page N --out DATEI.png|svg|bmp [--level L|M|Q|H] "
                               "[--pixel 1..10] [--rand 0..10]"),
                QStringLiteral("speichert den QR-Code einer Seite des Internetauftritts"), &RunQr});
}

}  // namespace karvista::cli
