#pragma once

#include <QByteArray>
#include <QString>

namespace karvista::base {

// The Windows ANSI code page of the program's texts (windows-1252).
// A character outside the code page is written as a numeric character reference
// ("&#8364;" style, decimal), so that a page written in the code page loses nothing.
QByteArray ToWindows1252(const QString& text);

// Reads windows-1252 bytes. The five bytes the code page leaves undefined read as the
// control characters of the same number, as Windows reads them.
QString FromWindows1252(const QByteArray& bytes);

// True when every character of text exists in windows-1252.
bool FitsWindows1252(const QString& text);

}  // namespace karvista::base
