#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGui/QRgb>
#include <optional>

namespace karvista::richtext {

// The formatted text of one rich-text field, as the RTF reader produces it and the RTF
// writer, the HTML export and the editor bridge consume it. Formats are stored resolved
// (style sheet applied), so that every consumer sees what the user sees.

enum class VerticalPosition { kNormal, kSuperscript, kSubscript };
enum class Alignment { kLeft, kCenter, kRight, kJustify };

struct CharFormat {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  // A protected item: the grey markers of the embed wizard, kept as one piece.
  bool protect = false;
  VerticalPosition vertical = VerticalPosition::kNormal;
  QString font;         // empty: the editor's default font
  int half_points = 0;  // 0: the editor's default size
  std::optional<QRgb> color;
  std::optional<QRgb> highlight;

  bool operator==(const CharFormat&) const = default;
};

struct Picture {
  enum class Kind { kJpeg, kPng };
  Kind kind = Kind::kJpeg;
  QByteArray data;
  int width_px = 0;  // shown size; 0 when the file's own size applies
  int height_px = 0;

  bool operator==(const Picture&) const = default;
};

// A piece of a paragraph: text in one format, or one picture (text is then empty).
struct Run {
  QString text;  // may hold '\t' and '\n' (a line break inside the paragraph)
  CharFormat format;
  std::optional<Picture> picture;

  bool operator==(const Run&) const = default;
};

struct Paragraph {
  Alignment alignment = Alignment::kLeft;
  int left_indent = 0;  // twips
  int right_indent = 0;
  int first_indent = 0;
  int style = -1;  // number of a paragraph style of the document, -1 for none
  QList<Run> runs;

  bool operator==(const Paragraph&) const = default;
  QString PlainText() const;
};

struct TableCell {
  int right_edge = 0;  // twips from the row's left edge
  QList<Paragraph> paragraphs;
  bool operator==(const TableCell&) const = default;
};

struct TableRow {
  QList<TableCell> cells;
  bool operator==(const TableRow&) const = default;
};

struct Table {
  QList<TableRow> rows;
  bool operator==(const Table&) const = default;
};

// A block of the text: a paragraph or a table.
struct Block {
  std::optional<Paragraph> paragraph;
  std::optional<Table> table;
  bool operator==(const Block&) const = default;
};

struct Style {
  int number = 0;
  bool character = false;  // a character style (\cs) rather than a paragraph style (\s)
  QString name;
  CharFormat format;
  Alignment alignment = Alignment::kLeft;
  bool operator==(const Style&) const = default;
};

struct Document {
  // The font of text that names none (RTF's \deff); empty for the editor's default.
  QString default_font;
  QList<Style> styles;
  QList<Block> blocks;

  bool operator==(const Document&) const = default;

  const Style* FindStyle(int number) const;
  // Appends a paragraph block and returns it.
  Paragraph& AddParagraph();
  // The whole text, paragraphs separated by '\n' (tables cell by cell).
  QString PlainText() const;
};

}  // namespace karvista::richtext
