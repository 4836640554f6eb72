#include "richtext/document.h"

namespace karvista::richtext {

QString Paragraph::PlainText() const {
  QString text;
  for (const Run& run : runs) text += run.text;
  return text;
}

const Style* Document::FindStyle(int number) const {
  for (const Style& style : styles) {
    if (style.number == number && !style.character) return &style;
  }
  return nullptr;
}

Paragraph& Document::AddParagraph() {
  blocks.append(Block{Paragraph{}, std::nullopt});
  return *blocks.last().paragraph;
}

QString Document::PlainText() const {
  QStringList lines;
  for (const Block& block : blocks) {
    if (block.paragraph) {
      lines << block.paragraph->PlainText();
    } else if (block.table) {
      for (const TableRow& row : block.table->rows) {
        for (const TableCell& cell : row.cells) {
          for (const Paragraph& p : cell.paragraphs) lines << p.PlainText();
        }
      }
    }
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace karvista::richtext
