#pragma once

#include <QString>

namespace karvista::richtext {

// Changes every text style and run whose font is "MS Sans Serif" (in any letter case) to
// "Arial". True when the text was changed (then *stored_text holds the new RTF); a text
// without that font, and plain text, stays exactly as it was.
bool ConvertRichTextFontsInText(QString* stored_text);

// ConvertRichTextFonts(table, field) of the schema upgrade: converts the field of every
// record of the table file <data_directory>/<table>.adt in one transaction. Returns the
// number of records changed. Throws karvista::Error when the table cannot be read or
// written; the table then stays as it was.
int ConvertRichTextFonts(const QString& data_directory, const QString& table, const QString& field);

}  // namespace karvista::richtext
