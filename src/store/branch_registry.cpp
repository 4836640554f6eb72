#include "store/branch_registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/paths.h"
#include "base/release.h"
#include "store/template_set.h"

namespace karvista::store {

namespace {

const QString kSection = QStringLiteral("Allgemein");

QString Key(const char* base, int i) { return QString::fromLatin1(base) + QString::number(i); }

bool IsAsciiLetterOrDigit(QChar c) {
  return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
         (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
         (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

}  // namespace

int RegisteredBranchCount(const base::IniFile& settings) {
  int i = 1;
  while (settings.ValueExists(kSection, Key("SN", i))) ++i;
  return i - 1;
}

BranchInfo ReadBranch(const base::IniFile& settings, int number) {
  BranchInfo b;
  b.number = number;
  b.identifier = settings.ReadString(kSection, Key("SN", number), QStringLiteral("ERROR"));
  b.url = settings.ReadString(kSection, Key("url", number), QString());
  b.name = settings.ReadString(kSection, Key("Name", number), QString());
  b.map = settings.ReadString(kSection, Key("Karte", number), QString());
  b.head_name = settings.ReadString(kSection, Key("Kopfname", number), QString());
  b.generator = settings.ReadBool(kSection, Key("Generator", number), true);
  b.ping = settings.ReadBool(kSection, Key("Ping", number), true);
  b.https = BranchHttps(settings, number);
  return b;
}

QStringList BranchListEntries(const base::IniFile& settings) {
  QStringList entries;
  const int n = RegisteredBranchCount(settings);
  for (int i = 1; i <= n; ++i)
    entries << settings.ReadString(kSection, Key("SN", i), QString()) + QLatin1Char(':') +
                   settings.ReadString(kSection, Key("Name", i), QString());
  return entries;
}

QStringList BranchMenuNames(const base::IniFile& settings) {
  QStringList names;
  const int n = settings.ReadInteger(kSection, QStringLiteral("Anzahl"), 1);
  for (int i = 1; i <= n; ++i) names << settings.ReadString(kSection, Key("Name", i), QString());
  return names;
}

int FindBranchByName(const base::IniFile& settings, const QString& name) {
  const int n = std::max(RegisteredBranchCount(settings),
                         settings.ReadInteger(kSection, QStringLiteral("Anzahl"), 1));
  for (int i = 1; i <= n; ++i)
    if (settings.ReadString(kSection, Key("Name", i), QString()) == name) return i;
  return 0;
}

int FindBranchByIdentifier(const base::IniFile& settings, const QString& identifier) {
  const int n = RegisteredBranchCount(settings);
  for (int i = 1; i <= n; ++i)
    if (settings.ReadString(kSection, Key("SN", i), QString()) == identifier) return i;
  return 0;
}

int LastBranch(const base::IniFile& settings) {
  bool ok = false;
  const int i = settings.ReadString(kSection, QStringLiteral("Letzte Filiale"), QStringLiteral("1"))
                    .trimmed()
                    .toInt(&ok);
  return ok && i > 0 ? i : 1;
}

QString BranchDirectoryOf(const QString& program_directory, const QString& identifier) {
  return base::WithTrailingSeparator(program_directory) + identifier.left(kCustomerNumberLength) +
         QLatin1Char('/');
}

QString CheckedBranchDirectory(const QString& program_directory, const BranchInfo& branch) {
  const QString prefix = branch.identifier.left(kCustomerNumberLength);
  bool plain = prefix.size() == kCustomerNumberLength;
  for (QChar c : prefix) plain = plain && IsAsciiLetterOrDigit(c);
  if (!plain)
    throw Error(QStringLiteral("Die Kennung „%1“ der Filiale %2 in Qel.dat ist ungültig: die "
                               "ersten fünf Zeichen müssen Buchstaben oder Ziffern sein.")
                    .arg(branch.identifier)
                    .arg(branch.number));
  return BranchDirectoryOf(program_directory, branch.identifier);
}

void CheckBranchIdentifier(const QString& identifier) {
  using F = BranchRefusal::Field;
  if (identifier.size() != kIdentifierLength)
    throw BranchRefusal(QStringLiteral("Die Kennung der Filiale muss genau 17 Zeichen lang sein. "
                                       "Bitte prüfen Sie die Eingabe."),
                        F::kIdentifier);
  if (base::HasControlCharacter(identifier))
    throw BranchRefusal(QStringLiteral("Die Kennung der Filiale darf keine Zeilenumbrüche oder "
                                       "anderen Steuerzeichen enthalten. Bitte prüfen Sie die "
                                       "Eingabe."),
                        F::kIdentifier);
  for (int i = 0; i < kCustomerNumberLength; ++i)
    if (!IsAsciiLetterOrDigit(identifier.at(i)))
      throw BranchRefusal(
          QStringLiteral("Die ersten fünf Zeichen der Kennung dürfen nur Buchstaben (ohne "
                         "Umlaute) und Ziffern sein, denn sie benennen das Verzeichnis der "
                         "Filiale. Bitte prüfen Sie die Eingabe."),
          F::kIdentifier);
}

void CheckBranchName(const QString& name) {
  // Written as one line of the settings file: a line break would start a line of its own
  // (a second SN1=, a [Konto] with another server).
  if (base::HasControlCharacter(name))
    throw BranchRefusal(QStringLiteral("Der Name der Filiale darf keine Zeilenumbrüche, "
                                       "Tabulatoren oder andere Steuerzeichen enthalten. Bitte "
                                       "prüfen Sie die Eingabe."),
                        BranchRefusal::Field::kName);
}

void CheckNewBranch(const base::IniFile& settings, const QString& identifier, const QString& name) {
  using F = BranchRefusal::Field;
  CheckBranchIdentifier(identifier);
  CheckBranchName(name);
  const int n = RegisteredBranchCount(settings);
  for (int i = 1; i <= n; ++i)
    if (settings.ReadString(kSection, Key("SN", i), QString()) == identifier)
      throw BranchRefusal(kDuplicateIdentifierText, F::kIdentifier);
  for (int i = 1; i <= n; ++i)
    if (settings.ReadString(kSection, Key("Name", i), QString())
            .compare(name, Qt::CaseInsensitive) == 0)
      throw BranchRefusal(kDuplicateNameText, F::kName);
  // Two branches on one directory would edit and publish the same tables.
  for (int i = 1; i <= n; ++i)
    if (settings.ReadString(kSection, Key("SN", i), QString()).left(kCustomerNumberLength) ==
        identifier.left(kCustomerNumberLength))
      throw BranchRefusal(
          QStringLiteral("Eine Filiale mit dieser Kundennummer (den ersten fünf Zeichen der "
                         "Kennung) ist bereits registriert"),
          F::kIdentifier);
}

int CopyTableSetReporting(const QString& source_dir, const QString& target_dir, bool overwrite,
                          const std::function<void(const QString&)>& report) {
  const QDir source(source_dir);
  const QString target = base::WithTrailingSeparator(target_dir);
  int failures = 0;
  const struct {
    const char* pattern;
    int code;
  } kGroups[] = {{"*.adi", 1}, {"*.adm", 2}, {"*.adt", 3}};
  for (const auto& group : kGroups) {
    const QStringList files =
        source.entryList({QString::fromLatin1(group.pattern)}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
      if (file.startsWith(QStringLiteral("ads_err."), Qt::CaseInsensitive)) continue;
      const QString to = target + file;
      if (QFileInfo::exists(to)) {
        if (!overwrite) continue;
        if (!QFile::remove(to)) {
          ++failures;
          report(QStringLiteral("Fehler beim Dateikopieren. Fehlercode %1").arg(group.code));
          continue;
        }
      }
      if (!QFile::copy(source.filePath(file), to)) {
        ++failures;
        report(QStringLiteral("Fehler beim Dateikopieren. Fehlercode %1").arg(group.code));
        continue;
      }
      // A copy of a read-only template must stay writable in the branch.
      QFile(to).setPermissions(QFile(to).permissions() | QFileDevice::WriteOwner);
    }
  }
  return failures;
}

int RegisterBranch(base::IniFile& settings, const QString& program_directory,
                   const QString& identifier, const QString& name, const QString& source_dir,
                   const std::function<void(const QString&)>& report_copy_error) {
  CheckNewBranch(settings, identifier, name);
  const int n = RegisteredBranchCount(settings) + 1;
  const QString dir = BranchDirectoryOf(program_directory, identifier);
  // The directory comes first: a branch that has none is not registered at all.
  if (!QDir().mkpath(dir))
    throw Error(QStringLiteral("Das Verzeichnis %1 der Filiale kann nicht angelegt werden. Bitte "
                               "prüfen Sie Ihre Schreibrechte.")
                    .arg(QDir::toNativeSeparators(dir)));
  settings.WriteString(kSection, Key("SN", n), identifier);
  settings.WriteString(kSection, Key("Name", n), name);
  settings.WriteBool(kSection, Key("HTTPS", n), true);
  settings.WriteInteger(kSection, QStringLiteral("Anzahl"), n);
  CopyTableSetReporting(source_dir, dir, false, report_copy_error);
  return n;
}

bool NeedsFirstBranch(const base::IniFile& settings) {
  return !settings.ValueExists(kSection, QStringLiteral("SN1"));
}

void CreateFirstBranch(base::IniFile& settings, const QString& program_directory,
                       const QString& identifier, const QString& name,
                       base::Interaction& interaction) {
  CheckNewBranch(settings, identifier, name);
  // The template set is the source of every new branch; make sure it is complete.
  CreateTemplateTableSet(program_directory);
  RegisterBranch(settings, program_directory, identifier, name, program_directory,
                 [&](const QString& text) { interaction.ShowError(kBranchesCaption, text); });
}

void RenameBranch(base::IniFile& settings, const QString& identifier, const QString& name) {
  const int i = FindBranchByIdentifier(settings, identifier);
  if (i == 0)
    throw BranchRefusal(
        QStringLiteral("Eine Filiale mit der Kennung %1 ist nicht registriert.").arg(identifier),
        BranchRefusal::Field::kIdentifier);
  CheckBranchName(name);
  const int n = RegisteredBranchCount(settings);
  for (int j = 1; j <= n; ++j)
    if (j != i && settings.ReadString(kSection, Key("Name", j), QString())
                          .compare(name, Qt::CaseInsensitive) == 0)
      throw BranchRefusal(kDuplicateNameText, BranchRefusal::Field::kName);
  settings.WriteString(kSection, Key("Name", i), name);
}

bool BranchHttps(const base::IniFile& settings, int number) {
  return settings.ReadBool(kSection, Key("HTTPS", number), false);
}

void SetBranchHttps(base::IniFile& settings, const QString& identifier, bool https) {
  const int i = FindBranchByIdentifier(settings, identifier);
  if (i == 0)
    throw BranchRefusal(
        QStringLiteral("Eine Filiale mit der Kennung %1 ist nicht registriert.").arg(identifier),
        BranchRefusal::Field::kIdentifier);
  settings.WriteBool(kSection, Key("HTTPS", i), https);
}

QString BranchWindowCaption(const QString& identifier, const QString& name) {
  return QStringLiteral("Karvista ") + base::ReleaseText() + QStringLiteral(" : ") + identifier +
         QLatin1Char(' ') + name;
}

}  // namespace karvista::store
