#pragma once

#include <QString>
#include <QStringList>

namespace karvista::base {

// The n-th part of text split at separator, n counted from 0; empty when there is none.
QString NthToken(const QString& text, const QString& separator, int n);

// Splits text at separator into list (cleared first); an empty text gives an empty list.
void SplitToList(const QString& text, const QString& separator, QStringList& list);

// Inserts "&#8203;" directly before the "@" of a mail address, so that simple address
// harvesters do not find it while the address still reads the same.
QString ObfuscateMailAddress(const QString& address);

// The line break of generated files and of the Windows texts the program reproduces.
inline const QString kCrLf = QStringLiteral("\r\n");

}  // namespace karvista::base
