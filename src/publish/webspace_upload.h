#pragma once

#include <QByteArray>
#include <QString>

namespace karvista::base {
class Progress;
}

namespace karvista::publish {

class FtpSession;
struct FtpConfig;

// The kit's version file, beside the pages on the web space and in the kit folder: one line
// with a number that grows with every change of the kit.
inline constexpr char kKitVersionFile[] = "kit-version.txt";

// The number of a version file's text; 0 when it holds none.
int KitVersionOf(const QByteArray& text);

// Sends the web-space kit (style sheets, scripts, PHP helpers, fix pictures) into the web
// space of session, which stands at its start directory, when the server has no version file
// of the kit or one with a smaller number than the program's. The version file goes last, so
// a transfer that breaks off leaves the old number and the next publication sends the kit
// again. Folders the server lacks are created. Returns the number of kit files sent (0: the
// server's kit is current); the session stands at the start directory again afterwards.
// temp_dir: a local folder for the server's version file. With second (the session's
// account), a second session shares the files (SecondSession). Throws karvista::Error.
int SendWebspaceKitIfNeeded(FtpSession& session, base::Progress& progress, const QString& temp_dir,
                            const QString& kit_directory, const FtpConfig* second = nullptr);

}  // namespace karvista::publish
