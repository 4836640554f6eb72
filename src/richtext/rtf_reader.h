#pragma once

#include <QString>

#include "richtext/document.h"

namespace karvista::richtext {

// True when the text is RTF (it begins, after white space, with "{\rtf").
bool LooksLikeRtf(const QString& stored_text);

// Reads the content of a rich-text field: RTF as word processors and our own writer
// produce it, or plain text (the stock import and the equipment assistant write plain
// text), which reads as one paragraph per line. Never fails: damaged RTF (truncated,
// unbalanced, absurd numbers, deep nesting, wrong code pages) reads as far as it makes sense.
Document ReadRichText(const QString& stored_text);

// Reads RTF. Characters above 127 that stand as they are in the text are taken as already
// decoded; \'hh bytes are decoded in the code page of the font or the document.
Document ReadRtf(const QString& rtf);

// Plain text, one paragraph per line (CR LF, LF or CR).
Document ReadPlainText(const QString& text);

// The text of a field that is meant to hold plain text but may hold RTF from an older
// editor (the privacy statement): RTF becomes its text, paragraphs separated by CR LF;
// plain text is returned as it is.
QString PlainTextOfMemo(const QString& stored_text);

}  // namespace karvista::richtext
