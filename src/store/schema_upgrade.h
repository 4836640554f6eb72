#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "base/ini_file.h"
#include "base/progress.h"
#include "store/schema.h"

namespace karvista::store {

// What the upgrade chain needs from layers above the store. The store sits below the
// rich-text component, so the caller hands in the font conversion
// (richtext::ConvertRichTextFontsInText in the programs).
struct UpgradeServices {
  // ConvertRichTextFonts for one stored text: every text style whose font is "MS Sans Serif"
  // (any letter case) becomes "Arial". Returns true when it changed *rich_text. Without it
  // the step 3.08 fails and nothing is changed.
  std::function<bool(QString* rich_text)> convert_fonts;
  // The bcrypt hash of a password (generator::BcryptHash in the programs), for the step 3.09
  // that keeps only hashes in the user table of the protected page. Throws karvista::Error
  // when none can be computed. Without it the step 3.09 fails and nothing is changed.
  std::function<QString(const QString& password)> hash_password;
};

// What a run did.
struct UpgradeOutcome {
  int stored_version = 0;   // `Version` as read (154 when missing)
  QStringList steps;        // the steps run, in order: "3.05", "3.051", ...
  QStringList directories;  // the data directories visited (ForEachDataDirectory order)
  bool version_written = false;
};

// SchemaUpgrade: raises the table sets of the ProgramDirectory and of every branch from the
// stored `Version` (section `Allgemein`) to 3090.
//
// The chain works on copies: every data directory's table files are copied into a staging
// folder below temp/ of the ProgramDirectory, all steps run there, and only when every step
// succeeded in every directory are the copies moved into place; `Version` = 3090 is written
// last. Any failure throws karvista::Error with the engine's message and leaves every table
// file and the settings file as they were. While it runs, the original tables are held
// exclusively, so no other instance can change them underneath.
class SchemaUpgrade {
 public:
  static constexpr int kTargetVersion = kSchemaVersion;
  static constexpr int kMissingVersion = 154;  // `Version` absent

  SchemaUpgrade(QString program_directory, base::IniFile& settings, base::Progress& progress,
                UpgradeServices services);

  // True when the stored version is below 3090 (then Run writes `Version`).
  static bool Needed(const base::IniFile& settings);
  static int StoredVersion(const base::IniFile& settings);
  // The index (0 = 3.05 ... 5 = 3.09) of the first step for a stored version; -1 for none.
  static int FirstStepFor(int version);
  // "3.05", "3.051", "3.06", "3.07", "3.08", "3.09".
  static QStringList StepNames();

  UpgradeOutcome Run();

 private:
  QString program_directory_;
  base::IniFile& settings_;
  base::Progress& progress_;
  UpgradeServices services_;
};

// `Version` as a program of this release may use it: missing (154), or a release number up
// to 3090. A value that is not a number, or a newer release's, throws karvista::Error with the
// German text; nothing is written then.
void CheckStoredVersion(const QString& program_directory, const base::IniFile& settings);

// The one entry point for the data module's creation and the command-line tool. Does
// nothing when `Version` is 3090 or above; throws karvista::Error on failure (nothing
// changed then).
UpgradeOutcome RunSchemaUpgrade(const QString& program_directory, base::IniFile& settings,
                                base::Progress& progress, const UpgradeServices& services);

}  // namespace karvista::store
