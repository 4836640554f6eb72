#pragma once

#include <QString>

namespace karvista::base {

// A colour as the editor's colour pickers give it: red in the lowest byte, then green, then blue.
using EditorColour = quint32;

// "#rrggbb" in lower case ("#%.2x%.2x%.2x").
QString ColourToHtml(EditorColour colour);

// Reads "#rrggbb" back; false when the text is not of that form.
bool HtmlToColour(const QString& html, EditorColour* colour);

// Black when 61 * red + 174 * green + 21 * blue is at least 32768, otherwise white.
EditorColour ContrastTextColour(EditorColour background);

constexpr EditorColour MakeColour(int red, int green, int blue) {
  return EditorColour(red & 0xff) | (EditorColour(green & 0xff) << 8) |
         (EditorColour(blue & 0xff) << 16);
}
constexpr int Red(EditorColour c) { return int(c & 0xff); }
constexpr int Green(EditorColour c) { return int((c >> 8) & 0xff); }
constexpr int Blue(EditorColour c) { return int((c >> 16) & 0xff); }

}  // namespace karvista::base
