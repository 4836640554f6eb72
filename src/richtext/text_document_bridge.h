#pragma once

#include <QString>
#include <QTextFormat>
#include <optional>
#include <utility>

#include "richtext/document.h"

class QTextCursor;
class QTextDocument;

namespace karvista::richtext {

// Properties the editor's document carries beyond what Qt's formats know.
// A protected item: the value is an id unique in the document, so that two markers side
// by side stay two items.
inline constexpr int kProtectedItemProperty = QTextFormat::UserProperty + 1;
// The exact indents of a paragraph in twips and its style number.
inline constexpr int kIndentTwipsProperty = QTextFormat::UserProperty + 2;
inline constexpr int kStyleNumberProperty = QTextFormat::UserProperty + 3;
// The cell right edges of a table row, in twips.
inline constexpr int kCellEdgesProperty = QTextFormat::UserProperty + 4;

// The grey of the embed wizard's markers.
inline constexpr QRgb kMarkerGrey = 0xff808080;

// Fills the editor's document (cleared first) with a stored text's document.
void ToTextDocument(const Document& document, QTextDocument* out);

// Reads the editor's document back: everything the editor's buttons can set (bold,
// italic, underline, strike-through, size, superscript, subscript, text colour,
// highlight, tables, pictures) and the protected markers.
Document FromTextDocument(const QTextDocument& document);

// Convenience for the editors: a stored field text into the document and back to RTF.
void LoadStoredText(const QString& stored_text, QTextDocument* out);
QString SaveStoredText(const QTextDocument& document);

// Inserts a marker of the embed wizard at the cursor: grey, protected, one item.
void InsertProtectedMarker(QTextCursor& cursor, const QString& marker);

// The editor's "smaller" and "larger" buttons: every piece of the selection (or the typing
// format when nothing is selected) goes one step down or up the size ladder 8, 9, 10, 11,
// 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72 pt; text without a size starts from the
// document's default font.
void ChangeFontSize(QTextCursor& cursor, bool larger);

// One step of that ladder from a size in points.
double NextFontSize(double points, bool larger);

// The [start, end) positions of the protected item at a document position, if any, so that
// the editor can select, delete or skip it as a whole.
std::optional<std::pair<int, int>> ProtectedItemAt(const QTextDocument& document, int position);

}  // namespace karvista::richtext
