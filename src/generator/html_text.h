#pragma once

#include <QString>
#include <QStringList>

namespace karvista::generator {

// A field text placed inside an attribute value: "&", '"', "<" and ">" become character
// references, so that a vehicle called 18" Alufelgen cannot end the attribute. Texts in
// element content stay as the dealer typed them (HTML included).
QString Attr(const QString& text);

// The extension of a stored file path with its dot (".jpg"), as stored; Windows and
// Unix separators both end the folder part. Empty when the name has none.
QString FileExtension(const QString& path);
// The file name of a stored path without its folders.
QString FileNameOfPath(const QString& path);

// An opening time: a whole number gets two digits ("8" -> "08"), any other text stays.
QString OpeningTime(const QString& text);

// A formatted page text (RTF or plain) as HTML lines, text macros expanded.
QStringList FormattedTextLines(const QString& stored_text, bool mobile = false);

// "http://" in front of an address without scheme.
QString WithScheme(const QString& url);

}  // namespace karvista::generator
