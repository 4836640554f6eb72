#include "platform/shell_open.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace karvista::platform {
namespace {

ShellOpenHandler& Handler() {
  static ShellOpenHandler handler;
  return handler;
}

}  // namespace

QUrl ShellOpenAddress(const QString& file_or_address) {
  const QString text = file_or_address.trimmed();
  // "C:/..." style or plain paths are files; anything with a scheme of two or more letters
  // (http:, https:, mailto:, file:) is an address as it stands.
  const QUrl url(text, QUrl::StrictMode);
  if (url.isValid() && url.scheme().size() > 1) return url;
  return QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
}

bool OpenWithDefaultApplication(const QString& file_or_address) {
  const QUrl url = ShellOpenAddress(file_or_address);
  if (Handler()) return Handler()(url);
  return QDesktopServices::openUrl(url);
}

void SetShellOpenHandler(ShellOpenHandler handler) { Handler() = std::move(handler); }

}  // namespace karvista::platform
