#pragma once

#include <QString>

#include "richtext/html_export.h"

namespace karvista::richtext {

// Expands the text macros in double braces of an exported page text: first the ones the
// editor wrote grey (<font color="#808080">{{...}}</font>, the grey element goes with the
// braces), then plain {{...}}. A macro of no known kind is left without its braces.
QString ExpandTextMacros(const QString& html, HtmlVariant variant);

// The replacement of one macro text (the part between the braces).
QString ExpandMacro(const QString& macro, HtmlVariant variant);

}  // namespace karvista::richtext
