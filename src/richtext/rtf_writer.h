#pragma once

#include <QString>

#include "richtext/document.h"

namespace karvista::richtext {

// Writes a document as RTF that word processors open with the same formatting: font,
// colour and style tables (the style sheet is saved with the text), windows-1252 with
// \uN for other characters, every run in a group of its own with its complete format, and
// pictures as JPEG. The result is 7-bit text, safe in any memo field.
QString WriteRtf(const Document& document);

}  // namespace karvista::richtext
