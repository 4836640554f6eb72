#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "base/interaction.h"
#include "base/release.h"
#include "platform/rights.h"

namespace karvista::base {
class IniFile;
}

namespace karvista::app {

// The command line of the desktop program, once our own options are taken out.
struct StartupArguments {
  QString data_dir;              // "--data-dir DIR"; empty when not given
  bool exit_when_shown = false;  // "--exit-when-shown": close as soon as the window is up
  QStringList rest;              // everything else, in order; rest[0] is the first argument
  bool debug_noadmin = false;    // first argument "/debug:noadmin" (any case)
  bool repdoc = false;           // first argument "repdoc", "-repdoc" or "/repdoc" (any case)

  QString first() const { return rest.isEmpty() ? QString() : rest.first(); }
};

// Parses the arguments after the program name. "--data-dir DIR" (or "--data-dir=DIR") and
// "--exit-when-shown" may stand anywhere and are removed before the first argument is looked
// at; only that first one selects a switch. A "--data-dir" without a value throws
// karvista::Error.
StartupArguments ParseStartupArguments(const QStringList& arguments);

// Makes the data directory the ProgramDirectory, creating it when missing. Throws
// karvista::Error when it cannot be created.
void PrepareDataDirectory(const QString& command_line_value);

inline const QString kRightsCaption = QStringLiteral("Ungenügende Rechte");
inline const QString kRightsText = QStringLiteral(
    "Dieses Programm kann unter Windows Vista/Windows 7 nur mit Administrator-Rechten gestartet "
    "werden.\r\n\r\nÜber den OK-Button erhalten Sie eine Anleitung, wie Sie das Programm mit "
    "Administratorrechten starten.");

// The rights check of the program entry. When rights are missing (RightsMissing) it asks the
// user with kRightsCaption/kRightsText (OK, Cancel, error icon), runs show_guide on OK (the
// help assistant on its rights topic, modal) and returns false: the program then ends without
// a main window. Returns true when the program may go on.
bool CheckRightsAtStart(const StartupArguments& arguments, const platform::SystemRights& system,
                        base::Interaction& interaction, const std::function<void()>& show_guide);

// The engine configuration adslocal.cfg of the data directory: ERROR_ASSERT_LOGS of SETTINGS
// must name the ProgramDirectory and ANSI_CHAR_SET must be "German"; each is written only when
// it differs, so a right file stays as it is to the byte. Returns true when it wrote.
bool EnsureEngineConfiguration(const QString& program_directory);

// The "Filialen" menu as the settings file describes it.
struct BranchMenu {
  QStringList captions;  // Name1 .. Name<Anzahl>
  bool visible = false;  // hidden exactly when Anzahl is 1
};
BranchMenu ReadBranchMenu(const base::IniFile& settings);

// The tips about the release's news.
struct NewsItem {
  QString title;
  QString text;
};
QList<NewsItem> ReleaseNews();
// Unless started with a "repdoc" switch: shown while VersionTip is below base::kReleaseNumber.
bool ShouldShowReleaseNews(const base::IniFile& settings, const StartupArguments& arguments);
// The tips window closed: unless the user asked to see the news again, VersionTip becomes
// base::kReleaseNumber.
void FinishReleaseNews(base::IniFile& settings, bool show_again_next_start);

// The window caption: "Karvista 3.08.0" without a branch, else
// "Karvista 3.08.0 : " + identifier + " " + name.
QString MainWindowCaption(const QString& branch_identifier = {}, const QString& branch_name = {});

}  // namespace karvista::app
