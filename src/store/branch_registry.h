#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "base/error.h"
#include "base/ini_file.h"
#include "base/interaction.h"

namespace karvista::store {

// The branches ("Filialen") as section `Allgemein` of the settings file records them:
// `Anzahl`, `SN<i>`, `Name<i>`, `Letzte Filiale` and the per-branch values filled from the
// account service. i counts from 1.

inline constexpr int kIdentifierLength = 17;
inline constexpr int kCustomerNumberLength = 5;

// A refused branch: the message says why, `field` is the input the window focuses.
class BranchRefusal : public Error {
 public:
  enum class Field { kIdentifier, kName };
  BranchRefusal(const QString& message, Field field) : Error(message), field_(field) {}
  Field field() const { return field_; }

 private:
  Field field_;
};

// What SetBranch loads for branch i.
struct BranchInfo {
  int number = 0;
  QString identifier;  // SN<i>; "ERROR" when missing
  QString name;
  QString url;
  QString map;
  QString head_name;
  bool generator = true;
  bool ping = true;
  // HTTPS<i>, "Webseite über HTTPS": the site's addresses start with "https://". A branch
  // registered before the setting existed has no key and stays on "http://".
  bool https = false;
  // "https://" or "http://", as the site's absolute addresses begin.
  QString Scheme() const { return https ? QStringLiteral("https://") : QStringLiteral("http://"); }
  // The first five characters of the identifier; they name the BranchDirectory.
  QString CustomerNumber() const { return identifier.left(kCustomerNumberLength); }
};

// The number of registered branches: i = 1, 2, ... while SN<i> exists.
int RegisteredBranchCount(const base::IniFile& settings);
BranchInfo ReadBranch(const base::IniFile& settings, int number);
// "SN<i>:Name<i>" for every registered branch, in the order of the settings file.
QStringList BranchListEntries(const base::IniFile& settings);
// Name1 .. Name<Anzahl>: the captions of the "Filialen" menu.
QStringList BranchMenuNames(const base::IniFile& settings);
// The first i whose Name<i> equals name; 0 when none.
int FindBranchByName(const base::IniFile& settings, const QString& name);
// The i whose SN<i> equals identifier; 0 when none.
int FindBranchByIdentifier(const base::IniFile& settings, const QString& identifier);
// `Letzte Filiale`, read as a string with default "1"; 1 when it is not a number.
int LastBranch(const base::IniFile& settings);

// The directory a branch's table set lives in: program_directory + customer number + '/'.
QString BranchDirectoryOf(const QString& program_directory, const QString& identifier);

// The BranchDirectory of a registered branch, through the one check every command and window
// that opens a branch uses: the identifier comes from a file anyone can edit, and its first
// five characters must be letters or digits ("../../X" would lead outside the data
// directory). Throws karvista::Error with the German text otherwise.
QString CheckedBranchDirectory(const QString& program_directory, const BranchInfo& branch);

// The identifier's first five characters become a directory name, so only letters and
// digits may stand there, and the whole identifier has 17 characters. Throws
// BranchRefusal (field kIdentifier) otherwise, before anything is written.
void CheckBranchIdentifier(const QString& identifier);
// A branch name is one line of the settings file: control characters (line breaks, tabs)
// throw BranchRefusal (field kName).
void CheckBranchName(const QString& name);
// Every refusal of "Anlegen" in its order: identifier form, duplicate identifier, duplicate
// name without regard to case, and a second branch on a directory already in use.
void CheckNewBranch(const base::IniFile& settings, const QString& identifier, const QString& name);

// Copies *.adi, then *.adm, then *.adt (without the engine's ads_err.*) from source to
// target. Without overwrite an existing target file stays. A failed copy is reported with
// its German text through `report` and the copy goes on. Returns the number of failures.
int CopyTableSetReporting(const QString& source_dir, const QString& target_dir, bool overwrite,
                          const std::function<void(const QString&)>& report);

// Steps 3 and 4 of "Anlegen" without the tables of the data module: writes SN<n>, Name<n>,
// HTTPS<n> = on (a new site starts on "https://"), Anzahl = n, creates the directory and copies the
// table set from source_dir into it. Returns n. Checks come first (CheckNewBranch).
int RegisterBranch(base::IniFile& settings, const QString& program_directory,
                   const QString& identifier, const QString& name, const QString& source_dir,
                   const std::function<void(const QString&)>& report_copy_error);

// The first start: the settings file holds no SN1. Creates branch 1 from the template
// table set of the ProgramDirectory (created first where tables are missing).
bool NeedsFirstBranch(const base::IniFile& settings);
void CreateFirstBranch(base::IniFile& settings, const QString& program_directory,
                       const QString& identifier, const QString& name,
                       base::Interaction& interaction);

// "Ändern": writes Name<i> of the branch with this identifier. A name another branch
// already carries (without regard to case) is refused, as at "Anlegen".
void RenameBranch(base::IniFile& settings, const QString& identifier, const QString& name);

// HTTPS<i> of branch i as stored now (the window may have changed it since the branch was
// loaded); off when the key is missing.
bool BranchHttps(const base::IniFile& settings, int number);
// "Webseite über HTTPS" of the branch with this identifier (HTTPS<i>). Throws BranchRefusal
// when no branch carries the identifier.
void SetBranchHttps(base::IniFile& settings, const QString& identifier, bool https);
inline const QString kBranchHttpsLabel = QStringLiteral("Webseite über HTTPS");

// The main window caption for a branch: "Karvista 3.08.0 : " + SN + " " + Name.
QString BranchWindowCaption(const QString& identifier, const QString& name);

inline const QString kBranchesCaption = QStringLiteral("Filialen");
inline const QString kDuplicateIdentifierText =
    QStringLiteral("Eine Filiale mit dieser Kennung ist bereits registriert");
inline const QString kDuplicateNameText =
    QStringLiteral("Eine Filiale mit diesem Namen ist bereits registriert");
inline const QString kBranchRegisteredText = QStringLiteral("Die neue Filiale wurde registriert");
inline const QString kBranchRenamedText = QStringLiteral("Filialdaten wurden aktualisiert");

}  // namespace karvista::store
