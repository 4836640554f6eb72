#include "store/schema_upgrade.h"

#include <QDir>
#include <QFileInfo>

#include "base/error.h"
#include "base/paths.h"
#include "store/start_recovery.h"
#include "store/table_lock.h"
#include "store/upgrade_operations.h"
#include "store/upgrade_steps.h"
#include "store/upgrade_workspace.h"

namespace karvista::store {

namespace {

const QString kSection = QStringLiteral("Allgemein");
const QString kVersionKey = QStringLiteral("Version");

// The engine's message first, then what became of the data and what to do.
Error Failure(const Error& cause, const QString& release, const QString& directory) {
  QString where;
  if (!release.isEmpty() && !directory.isEmpty())
    where = QStringLiteral("Das Update auf V%1 ist im Datenverzeichnis %2 fehlgeschlagen. ")
                .arg(release, QDir::toNativeSeparators(directory));
  else if (!release.isEmpty())
    where = QStringLiteral("Das Update auf V%1 ist fehlgeschlagen. ").arg(release);
  else
    where = QStringLiteral("Das Update der Tabellen ist fehlgeschlagen. ");
  return Error(cause.message() + QStringLiteral("\n") + where +
               QStringLiteral("Alle Tabellen und Einstellungen sind unverändert geblieben; die "
                              "Daten können erst nach einem erfolgreichen Update geöffnet "
                              "werden. Bitte beheben Sie die Ursache und starten Sie das "
                              "Programm erneut."));
}

}  // namespace

void CheckStoredVersion(const QString& program_directory, const base::IniFile& settings) {
  const QString raw = settings.ReadString(kSection, kVersionKey, QString()).trimmed();
  if (raw.isEmpty()) return;  // missing: 154, as ever
  bool number = false;
  const int version = raw.toInt(&number);
  if (!number || version <= 0)
    throw Error(QStringLiteral("In der Datei %1 steht unter [Allgemein] „Version=%2“; das ist "
                               "keine Versionsnummer von Karvista. Die Tabellen bleiben "
                               "unverändert. Bitte tragen Sie die Versionsnummer ein, mit der "
                               "die Daten zuletzt bearbeitet wurden (etwa 3090), oder wenden Sie "
                               "sich an den Kundendienst.")
                    .arg(QDir::toNativeSeparators(settings.path()), raw));
  if (version > SchemaUpgrade::kTargetVersion)
    throw Error(QStringLiteral("Die Daten im Datenverzeichnis %1 wurden mit einer neueren Version "
                               "von Karvista erstellt (Version %2). Diese Version (%3) kann sie "
                               "nicht öffnen, ohne sie zu beschädigen. Bitte installieren Sie "
                               "die neuere Version.")
                    .arg(QDir::toNativeSeparators(program_directory))
                    .arg(version)
                    .arg(SchemaUpgrade::kTargetVersion));
}

SchemaUpgrade::SchemaUpgrade(QString program_directory, base::IniFile& settings,
                             base::Progress& progress, UpgradeServices services)
    : program_directory_(base::WithTrailingSeparator(program_directory)),
      settings_(settings),
      progress_(progress),
      services_(std::move(services)) {}

int SchemaUpgrade::StoredVersion(const base::IniFile& settings) {
  return settings.ReadInteger(kSection, kVersionKey, kMissingVersion);
}

bool SchemaUpgrade::Needed(const base::IniFile& settings) {
  return StoredVersion(settings) < kTargetVersion;
}

int SchemaUpgrade::FirstStepFor(int version) {
  switch (version) {
    case 304:
      return 0;
    case 305:
      return 1;
    case 3051:
    case 3052:
    case 3053:
    case 3054:
      return 2;
    case 3060:
    case 3061:
      return 3;
    case 3070:
      return 4;
    case 3080:
      return 5;
    default:
      return -1;
  }
}

QStringList SchemaUpgrade::StepNames() {
  QStringList names;
  for (const UpgradeStep& s : UpgradeSteps()) names << s.release;
  return names;
}

UpgradeOutcome SchemaUpgrade::Run() {
  CheckStoredVersion(program_directory_, settings_);
  // Every start of either program comes through here before a table opens: what a killed
  // process left half done is put right first.
  RecoverAfterCrash(program_directory_, settings_);
  // One run at a time: a second program started meanwhile must neither stage nor "recover"
  // the folder the first one is working in.
  TableLock run_lock;
  auto lock_run = [&] {
    if (run_lock.locked()) return;
    const QString temp = program_directory_ + QStringLiteral("temp/");
    if (!QDir().mkpath(temp))
      throw Failure(Error(QStringLiteral("Das Verzeichnis %1 kann nicht angelegt werden.")
                              .arg(QDir::toNativeSeparators(temp))),
                    QString(), QString());
    if (!run_lock.TryLock(temp + QStringLiteral("upgrade.adt"), true))
      throw Failure(Error(QStringLiteral("Die Tabellen werden gerade von einem anderen "
                                         "Karvista-Programm auf den neuen Stand gebracht.")),
                    QString(), QString());
  };
  if (QFileInfo::exists(UpgradeWorkspace::StagingFolder(program_directory_))) {
    lock_run();
    RecoverInterruptedUpgrade(program_directory_, settings_);
  }
  UpgradeOutcome outcome;
  outcome.stored_version = StoredVersion(settings_);
  if (outcome.stored_version >= kTargetVersion) return outcome;
  const int first = FirstStepFor(outcome.stored_version);
  if (first >= 0) {
    lock_run();
    std::vector<StagedDirectory> directories;
    try {
      directories = ListDataDirectories(program_directory_, settings_);
    } catch (const Error& e) {
      throw Failure(e, QString(), QString());
    }
    for (const StagedDirectory& d : directories) outcome.directories << d.original;
    UpgradeWorkspace workspace(program_directory_, std::move(directories));
    try {
      workspace.Stage(progress_);
    } catch (const Error& e) {
      throw Failure(e, QString(), QString());
    }
    UpgradeOperations operations(workspace.directories(), progress_, services_);
    const std::vector<UpgradeStep>& steps = UpgradeSteps();
    for (size_t i = static_cast<size_t>(first); i < steps.size(); ++i) {
      const UpgradeStep& step = steps[i];
      progress_.SetCaption(step.caption);
      progress_.SetMaximum(step.maximum);
      progress_.SetPosition(0);
      progress_.ProcessEvents();
      operations.BeginStep(step.maximum);
      try {
        step.run(operations);
      } catch (const Error& e) {
        throw Failure(e, step.release,
                      operations.current() ? operations.current()->original : QString());
      }
      outcome.steps << step.release;
    }
    try {
      workspace.Swap();
    } catch (const Error& e) {
      throw Failure(e, QString(), QString());
    }
    // `Version` last: until it is written the old tables count, so they must come back
    // when it cannot be written.
    try {
      settings_.WriteInteger(kSection, kVersionKey, kTargetVersion);
    } catch (const Error& e) {
      workspace.Undo();
      throw Failure(e, QString(), QString());
    }
    workspace.Commit();
  } else {
    settings_.WriteInteger(kSection, kVersionKey, kTargetVersion);
  }
  outcome.version_written = true;
  return outcome;
}

UpgradeOutcome RunSchemaUpgrade(const QString& program_directory, base::IniFile& settings,
                                base::Progress& progress, const UpgradeServices& services) {
  return SchemaUpgrade(program_directory, settings, progress, services).Run();
}

}  // namespace karvista::store
