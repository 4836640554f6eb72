#include "app/startup.h"

#include <QDir>
#include <QFileInfo>

#include "base/error.h"
#include "base/ini_file.h"
#include "base/paths.h"

namespace karvista::app {
namespace {

const QString kDataDirOption = QStringLiteral("--data-dir");
const QString kExitWhenShownOption = QStringLiteral("--exit-when-shown");

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

StartupArguments ParseStartupArguments(const QStringList& arguments) {
  StartupArguments result;
  for (int i = 0; i < arguments.size(); ++i) {
    const QString& arg = arguments.at(i);
    if (arg == kDataDirOption) {
      if (i + 1 >= arguments.size()) {
        throw Error(QStringLiteral("Zu --data-dir fehlt das Verzeichnis."));
      }
      result.data_dir = arguments.at(++i);
    } else if (arg.startsWith(kDataDirOption + QLatin1Char('='))) {
      result.data_dir = arg.mid(kDataDirOption.size() + 1);
    } else if (arg == kExitWhenShownOption) {
      result.exit_when_shown = true;
    } else {
      result.rest << arg;
    }
  }
  const QString first = result.first();
  result.debug_noadmin = SameText(first, QStringLiteral("/debug:noadmin"));
  result.repdoc = SameText(first, QStringLiteral("repdoc")) ||
                  SameText(first, QStringLiteral("-repdoc")) ||
                  SameText(first, QStringLiteral("/repdoc"));
  return result;
}

void PrepareDataDirectory(const QString& command_line_value) {
  const QString dir = base::ResolveDataDirectory(command_line_value);
  if (!QDir().mkpath(dir)) {
    throw Error(QStringLiteral("Das Datenverzeichnis %1 kann nicht angelegt werden. Bitte prüfen "
                               "Sie den Pfad und Ihre Schreibrechte.")
                    .arg(QDir::toNativeSeparators(dir)));
  }
  base::SetProgramDirectory(dir);
}

bool CheckRightsAtStart(const StartupArguments& arguments, const platform::SystemRights& system,
                        base::Interaction& interaction, const std::function<void()>& show_guide) {
  if (!platform::RightsMissing(system, arguments.debug_noadmin)) return true;
  const base::Button answer =
      interaction.Ask(kRightsCaption, kRightsText, {base::Button::kOk, base::Button::kCancel},
                      base::Icon::kError, base::Button::kOk);
  if (answer == base::Button::kOk && show_guide) show_guide();
  return false;
}

bool EnsureEngineConfiguration(const QString& program_directory) {
  base::IniFile config(program_directory + QStringLiteral("adslocal.cfg"));
  const QString section = QStringLiteral("SETTINGS");
  bool wrote = false;
  if (config.ReadString(section, QStringLiteral("ERROR_ASSERT_LOGS"), QStringLiteral("ERROR")) !=
      program_directory) {
    config.WriteString(section, QStringLiteral("ERROR_ASSERT_LOGS"), program_directory);
    wrote = true;
  }
  if (config.ReadString(section, QStringLiteral("ANSI_CHAR_SET"), QStringLiteral("ERROR")) !=
      QStringLiteral("German")) {
    config.WriteString(section, QStringLiteral("ANSI_CHAR_SET"), QStringLiteral("German"));
    wrote = true;
  }
  return wrote;
}

BranchMenu ReadBranchMenu(const base::IniFile& settings) {
  const QString section = QStringLiteral("Allgemein");
  const int count = settings.ReadInteger(section, QStringLiteral("Anzahl"), 1);
  BranchMenu menu;
  for (int i = 1; i <= count; ++i) {
    menu.captions << settings.ReadString(section, QStringLiteral("Name%1").arg(i), QString());
  }
  menu.visible = count != 1;
  return menu;
}

QList<NewsItem> ReleaseNews() {
  return {
      {QStringLiteral("Willkommen bei Karvista %1").arg(base::ReleaseText()),
       QStringLiteral("Auf den folgenden Seiten stellen wir Ihnen die wichtigsten Neuerungen "
                      "dieser Version vor. Mit „Nächste“ blättern Sie weiter, mit „Fertig“ "
                      "schließen Sie die Übersicht.")},
      {QStringLiteral("Schneller in der Vorschau und beim Senden"),
       QStringLiteral("Die Vorschau verkleinert Ihre Bilder jetzt auf allen Prozessorkernen und "
                      "merkt sich, was sich nicht geändert hat. Beim Senden überträgt Karvista "
                      "nur noch die Dateien, die sich seit dem letzten Mal geändert haben.")},
      {QStringLiteral("Gut gefunden und schön geteilt"),
       QStringLiteral("Ihre Seiten beschreiben Autohaus und Fahrzeuge jetzt so, dass Suchmaschinen "
                      "sie verstehen, und zeigen beim Teilen in sozialen Netzen ein Bild. Unter "
                      "„Filialen registrieren“ schalten Sie „Webseite über HTTPS“ ein, wenn Ihr "
                      "Webspace verschlüsselt erreichbar ist.")},
      {QStringLiteral("Exposé drucken und als PDF speichern"),
       QStringLiteral("Mit „Expose“ drucken Sie ein Datenblatt für das Fahrzeug im Schaufenster "
                      "oder speichern es als PDF. Der „Ausstattungsassistent“ ergänzt die "
                      "Beschreibung, ohne Ihren eigenen Text zu verändern.")},
      {QStringLiteral("Bilder bearbeiten"),
       QStringLiteral("Die Grafikverarbeitung kann jetzt auch Farben einstellen, Effekte "
                      "anwenden, zwei Bilder überlagern und Bilder vom Scanner oder aus dem "
                      "Kameraordner holen.")},
      {QStringLiteral("Dokumente und geschützter Bereich"),
       QStringLiteral("Auf den freien Seiten bieten Sie Dokumente zum Herunterladen an. Die "
                      "Passwörter des geschützten Bereichs speichert Karvista nur noch "
                      "verschlüsselt; zu jedem Benutzer können Sie eine Info eintragen.")},
      {QStringLiteral("Fahrzeugbestand und Aktionen"),
       QStringLiteral("Den Fahrzeugbestand übernimmt Karvista aus dem "
                      "Dealer-Management-System REPDOC. Im Reiter „QMX-Web Aktionen“ laden "
                      "Sie die Aktionen Ihres Netzwerks und schalten sie für Ihre Seite ein.")},
  };
}

bool ShouldShowReleaseNews(const base::IniFile& settings, const StartupArguments& arguments) {
  if (arguments.repdoc) return false;
  return settings.ReadInteger(QStringLiteral("Allgemein"), QStringLiteral("VersionTip"), 0) <
         base::kReleaseNumber;
}

void FinishReleaseNews(base::IniFile& settings, bool show_again_next_start) {
  if (show_again_next_start) return;
  settings.WriteInteger(QStringLiteral("Allgemein"), QStringLiteral("VersionTip"),
                        base::kReleaseNumber);
}

QString MainWindowCaption(const QString& branch_identifier, const QString& branch_name) {
  QString caption = QStringLiteral("Karvista ") + base::ReleaseText();
  if (branch_identifier.isEmpty() && branch_name.isEmpty()) return caption;
  return caption + QStringLiteral(" : ") + branch_identifier + QLatin1Char(' ') + branch_name;
}

}  // namespace karvista::app
