#pragma once

#include <QChar>

namespace karvista::richtext {

// Decodes one byte of a single-byte Windows code page (as RTF's \ansicpg and \fcharset
// name them). Code pages this platform cannot convert, and the multi-byte Asian ones,
// read as windows-1252: a text in a wrong code page then shows odd letters, never fails.
QChar DecodeCodePageByte(int code_page, unsigned char byte);

// The code page of an RTF \fcharset number; 0 when the charset names none (symbol fonts).
int CodePageOfCharset(int charset);

}  // namespace karvista::richtext
