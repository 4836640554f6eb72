#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace karvista::platform {

// Opens a file or an address with the desktop's default application (the browser for a page,
// the PDF viewer for a PDF, ...). A local path is turned into a file address first. Returns
// false when the desktop has no application for it.
bool OpenWithDefaultApplication(const QString& file_or_address);

// The address OpenWithDefaultApplication hands to the desktop for this text.
QUrl ShellOpenAddress(const QString& file_or_address);

// Replaces the desktop for the rest of the run (an empty function restores it). Tests record
// what would have been opened instead of starting a browser.
using ShellOpenHandler = std::function<bool(const QUrl&)>;
void SetShellOpenHandler(ShellOpenHandler handler);

}  // namespace karvista::platform
