#include "publish/webspace_upload.h"

#include <QDir>
#include <QFile>

#include "base/error.h"
#include "base/paths.h"
#include "base/progress.h"
#include "generator/webspace_kit.h"
#include "publish/ftp_session.h"
#include "publish/second_session.h"

namespace karvista::publish {
namespace {

const QString kVersionName = QString::fromLatin1(kKitVersionFile);

int LocalVersion(const QString& kit) {
  QFile file(kit + kVersionName);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  return KitVersionOf(file.readAll());
}

// The number on the server; 0 when there is no version file (an empty web space, or a kit
// that someone put there by hand).
int RemoteVersion(FtpSession& session, const QString& temp_dir) {
  QDir().mkpath(temp_dir);
  const QString local =
      base::WithTrailingSeparator(temp_dir) + QStringLiteral("server-") + kVersionName;
  int version = 0;
  try {
    session.Get(kVersionName, local);
    QFile file(local);
    if (file.open(QIODevice::ReadOnly)) version = KitVersionOf(file.read(64));
  } catch (const TransferCancelled&) {
    QFile::remove(local);
    throw;
  } catch (const Error&) {
  }
  QFile::remove(local);
  return version;
}

}  // namespace

int KitVersionOf(const QByteArray& text) {
  bool ok = false;
  const int version =
      QString::fromLatin1(text).trimmed().section(QLatin1Char('\n'), 0, 0).trimmed().toInt(&ok);
  return ok && version > 0 ? version : 0;
}

int SendWebspaceKitIfNeeded(FtpSession& session, base::Progress& progress, const QString& temp_dir,
                            const QString& kit_directory, const FtpConfig* second) {
  const QString kit = base::WithTrailingSeparator(kit_directory);
  const int local = LocalVersion(kit);
  if (local == 0) {
    throw Error(QStringLiteral("Die Serverdateien des Programms fehlen in %1. Bitte installieren "
                               "Sie das Programm neu.")
                    .arg(QDir::toNativeSeparators(kit)));
  }
  session.GoTo({});
  if (RemoteVersion(session, temp_dir) >= local) return 0;

  QStringList files = generator::WebspaceKitFiles(kit, false);
  files.removeAll(kVersionName);
  const bool ascii = session.ascii();
  // Pictures among them: every file travels byte for byte.
  session.SetAscii(false);
  progress.SetMaximum(int(files.size()));
  progress.SetPosition(0);
  progress.SetStatus(QStringLiteral("Übertrage Serverdateien"));
  progress.ProcessEvents();
  // Under a temporary name first: a visitor never runs half a script. The folders first,
  // so that a second session can share the files (it makes none).
  std::vector<UploadFile> uploads;
  QStringList folders;
  for (const QString& relative : files) {
    QStringList path = relative.split(QLatin1Char('/'));
    const QString name = path.takeLast();
    const QString folder = path.join(QLatin1Char('/'));
    if (!folders.contains(folder)) {
      folders << folder;
      session.GoTo(path);
    }
    uploads.push_back({path, kit + relative, name, true});
  }
  session.GoTo({});
  std::unique_ptr<SecondSession> helper;
  if (second && uploads.size() >= kSecondSessionFrom)
    helper = std::make_unique<SecondSession>(*second, uploads);
  SendShared(
      helper.get(), int(uploads.size()),
      [&](int k) {
        const UploadFile& file = uploads[size_t(k)];
        session.GoTo(file.remote);
        session.PutReplacing(file.local, file.name);
      },
      [&](int) { progress.Step(1); }, [&] { progress.ProcessEvents(); });
  helper.reset();
  session.GoTo({});
  session.PutReplacing(kit + kVersionName, kVersionName);
  session.SetAscii(ascii);
  return int(files.size());
}

}  // namespace karvista::publish
