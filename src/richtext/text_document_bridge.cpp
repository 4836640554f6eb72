#include "richtext/text_document_bridge.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <QVariantList>
#include <iterator>

#include "richtext/rtf_reader.h"
#include "richtext/rtf_writer.h"

namespace karvista::richtext {
namespace {

const char kStylesProperty[] = "karvistaStyles";
const char kDefaultFontProperty[] = "karvistaDefaultFont";

QTextCharFormat ToQt(const CharFormat& f, int* protect_id) {
  QTextCharFormat q;
  if (f.bold) q.setFontWeight(QFont::Bold);
  if (f.italic) q.setFontItalic(true);
  if (f.underline) q.setFontUnderline(true);
  if (f.strike) q.setFontStrikeOut(true);
  if (f.vertical == VerticalPosition::kSuperscript) {
    q.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  } else if (f.vertical == VerticalPosition::kSubscript) {
    q.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  }
  if (!f.font.isEmpty()) q.setFontFamilies(QStringList{f.font});
  if (f.half_points > 0) q.setFontPointSize(f.half_points / 2.0);
  if (f.color) q.setForeground(QColor::fromRgb(*f.color));
  if (f.highlight) q.setBackground(QColor::fromRgb(*f.highlight));
  if (f.protect) q.setProperty(kProtectedItemProperty, ++*protect_id);
  return q;
}

CharFormat FromQt(const QTextCharFormat& q) {
  CharFormat f;
  f.bold = q.fontWeight() >= QFont::Bold;
  f.italic = q.fontItalic();
  f.underline = q.fontUnderline();
  f.strike = q.fontStrikeOut();
  if (q.verticalAlignment() == QTextCharFormat::AlignSuperScript) {
    f.vertical = VerticalPosition::kSuperscript;
  } else if (q.verticalAlignment() == QTextCharFormat::AlignSubScript) {
    f.vertical = VerticalPosition::kSubscript;
  }
  const QVariant families = q.property(QTextFormat::FontFamilies);
  if (families.isValid()) {
    const QStringList list = families.toStringList();
    if (!list.isEmpty()) f.font = list.first();
  }
  if (q.hasProperty(QTextFormat::FontPointSize)) {
    f.half_points = qRound(q.fontPointSize() * 2);
  }
  if (q.hasProperty(QTextFormat::ForegroundBrush) && q.foreground().style() != Qt::NoBrush) {
    f.color = q.foreground().color().rgb();
  }
  if (q.hasProperty(QTextFormat::BackgroundBrush) && q.background().style() != Qt::NoBrush) {
    f.highlight = q.background().color().rgb();
  }
  f.protect = q.hasProperty(kProtectedItemProperty);
  return f;
}

QTextBlockFormat ToQt(const Paragraph& p) {
  QTextBlockFormat q;
  switch (p.alignment) {
    case Alignment::kLeft:
      q.setAlignment(Qt::AlignLeft);
      break;
    case Alignment::kCenter:
      q.setAlignment(Qt::AlignHCenter);
      break;
    case Alignment::kRight:
      q.setAlignment(Qt::AlignRight);
      break;
    case Alignment::kJustify:
      q.setAlignment(Qt::AlignJustify);
      break;
  }
  q.setLeftMargin(p.left_indent / 15.0);
  q.setRightMargin(p.right_indent / 15.0);
  q.setTextIndent(p.first_indent / 15.0);
  q.setProperty(kIndentTwipsProperty, QVariantList{p.left_indent, p.right_indent, p.first_indent});
  if (p.style >= 0) q.setProperty(kStyleNumberProperty, p.style);
  return q;
}

class Builder {
 public:
  explicit Builder(QTextDocument* doc) : doc_(doc), cursor_(doc) {}

  void Build(const Document& document) {
    // The document's first block, and the block Qt keeps behind every table, take the
    // next paragraph.
    bool reuse_block = true;
    for (const Block& block : document.blocks) {
      if (block.paragraph) {
        if (!reuse_block) cursor_.insertBlock();
        cursor_.setBlockFormat(ToQt(*block.paragraph));
        cursor_.setBlockCharFormat(QTextCharFormat());
        InsertRuns(block.paragraph->runs);
        reuse_block = false;
      } else if (block.table && !block.table->rows.isEmpty()) {
        InsertTable(*block.table);
        reuse_block = true;
      }
    }
  }

 private:
  void InsertRuns(const QList<Run>& runs) {
    for (const Run& run : runs) {
      if (run.picture) {
        const QString name = QStringLiteral("karvista-picture:%1").arg(++picture_id_);
        doc_->addResource(QTextDocument::ImageResource, QUrl(name), run.picture->data);
        QTextImageFormat image;
        image.merge(ToQt(run.format, &protect_id_));
        image.setName(name);
        if (run.picture->width_px > 0) image.setWidth(run.picture->width_px);
        if (run.picture->height_px > 0) image.setHeight(run.picture->height_px);
        cursor_.insertImage(image);
        continue;
      }
      QString text = run.text;
      text.replace(QLatin1Char('\n'), QChar::LineSeparator);
      cursor_.insertText(text, ToQt(run.format, &protect_id_));
    }
  }

  void InsertTable(const Table& table) {
    int columns = 0;
    for (const TableRow& row : table.rows) columns = std::max(columns, int(row.cells.size()));
    if (columns == 0) return;
    QTextTableFormat format;
    format.setBorder(1);
    format.setCellPadding(3);
    format.setCellSpacing(0);
    QVariantList edges;
    QList<QTextLength> widths;
    int left = 0;
    for (const TableCell& cell : table.rows.first().cells) {
      widths << QTextLength(QTextLength::FixedLength, std::max(1, (cell.right_edge - left) / 15));
      left = cell.right_edge;
    }
    while (widths.size() < columns) widths << QTextLength();
    format.setColumnWidthConstraints(widths);
    for (const TableRow& row : table.rows) {
      QVariantList row_edges;
      for (const TableCell& cell : row.cells) row_edges << cell.right_edge;
      edges << QVariant(row_edges);
    }
    format.setProperty(kCellEdgesProperty, edges);
    QTextTable* qt_table = cursor_.insertTable(int(table.rows.size()), columns, format);
    for (int r = 0; r < table.rows.size(); ++r) {
      const TableRow& row = table.rows.at(r);
      for (int c = 0; c < row.cells.size(); ++c) {
        cursor_ = qt_table->cellAt(r, c).firstCursorPosition();
        const QList<Paragraph>& paragraphs = row.cells.at(c).paragraphs;
        for (int i = 0; i < paragraphs.size(); ++i) {
          if (i > 0) cursor_.insertBlock();
          cursor_.setBlockFormat(ToQt(paragraphs.at(i)));
          InsertRuns(paragraphs.at(i).runs);
        }
      }
    }
    cursor_ = qt_table->lastCursorPosition();
    cursor_.movePosition(QTextCursor::NextBlock);
  }

  QTextDocument* doc_;
  QTextCursor cursor_;
  int protect_id_ = 0;
  int picture_id_ = 0;
};

Paragraph ReadBlock(const QTextDocument& doc, const QTextBlock& block) {
  Paragraph p;
  const QTextBlockFormat bf = block.blockFormat();
  const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
  if (a & Qt::AlignHCenter) {
    p.alignment = Alignment::kCenter;
  } else if (a & Qt::AlignRight) {
    p.alignment = Alignment::kRight;
  } else if (a & Qt::AlignJustify) {
    p.alignment = Alignment::kJustify;
  }
  const QVariantList twips = bf.property(kIndentTwipsProperty).toList();
  if (twips.size() == 3) {
    p.left_indent = twips.at(0).toInt();
    p.right_indent = twips.at(1).toInt();
    p.first_indent = twips.at(2).toInt();
  } else {
    p.left_indent = qRound(bf.leftMargin() * 15);
    p.right_indent = qRound(bf.rightMargin() * 15);
    p.first_indent = qRound(bf.textIndent() * 15);
  }
  if (bf.hasProperty(kStyleNumberProperty)) p.style = bf.intProperty(kStyleNumberProperty);
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (!fragment.isValid()) continue;
    const QTextCharFormat cf = fragment.charFormat();
    if (cf.isImageFormat()) {
      const QTextImageFormat image = cf.toImageFormat();
      const QVariant resource = doc.resource(QTextDocument::ImageResource, QUrl(image.name()));
      Picture picture;
      if (resource.typeId() == QMetaType::QByteArray) {
        picture.data = resource.toByteArray();
        picture.kind =
            picture.data.startsWith("\x89PNG") ? Picture::Kind::kPng : Picture::Kind::kJpeg;
      } else if (resource.canConvert<QImage>()) {
        // A picture the editor placed itself: stored as JPEG.
        QBuffer buffer(&picture.data);
        buffer.open(QIODevice::WriteOnly);
        resource.value<QImage>().convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", 90);
      }
      if (picture.data.isEmpty()) continue;
      picture.width_px = image.width() > 0 ? qRound(image.width()) : 0;
      picture.height_px = image.height() > 0 ? qRound(image.height()) : 0;
      // One replacement character per picture in the fragment.
      for (int i = 0; i < fragment.length(); ++i) {
        p.runs.append(Run{QString(), FromQt(cf), picture});
      }
      continue;
    }
    QString text = fragment.text();
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    const CharFormat f = FromQt(cf);
    if (!p.runs.isEmpty() && !p.runs.last().picture && p.runs.last().format == f && !f.protect) {
      p.runs.last().text += text;
    } else {
      p.runs.append(Run{text, f, std::nullopt});
    }
  }
  return p;
}

Table ReadTable(const QTextDocument& doc, QTextTable* table) {
  Table out;
  const QVariantList edges = table->format().property(kCellEdgesProperty).toList();
  const QList<QTextLength> widths = table->format().columnWidthConstraints();
  for (int r = 0; r < table->rows(); ++r) {
    TableRow row;
    const QVariantList row_edges = r < edges.size() ? edges.at(r).toList() : QVariantList();
    int left = 0;
    for (int c = 0; c < table->columns(); ++c) {
      const QTextTableCell cell = table->cellAt(r, c);
      TableCell out_cell;
      if (c < row_edges.size()) {
        out_cell.right_edge = row_edges.at(c).toInt();
      } else if (c < widths.size() && widths.at(c).type() == QTextLength::FixedLength) {
        out_cell.right_edge = left + qRound(widths.at(c).rawValue() * 15);
      } else {
        out_cell.right_edge = left + 1440;
      }
      left = out_cell.right_edge;
      for (auto it = cell.begin(); !it.atEnd(); ++it) {
        if (it.currentBlock().isValid())
          out_cell.paragraphs.append(ReadBlock(doc, it.currentBlock()));
      }
      // Columns a shorter row of the stored text never had stay away.
      if (!row_edges.isEmpty() && c >= row_edges.size() && out_cell.paragraphs.size() <= 1 &&
          (out_cell.paragraphs.isEmpty() || out_cell.paragraphs.first().runs.isEmpty())) {
        continue;
      }
      row.cells.append(out_cell);
    }
    out.rows.append(row);
  }
  return out;
}

}  // namespace

void ToTextDocument(const Document& document, QTextDocument* out) {
  out->clear();
  // The style sheet and the default font travel with the document, so that saving the
  // editor's text writes them again.
  out->setProperty(kStylesProperty, QVariant::fromValue(document.styles));
  out->setProperty(kDefaultFontProperty, document.default_font);
  Builder(out).Build(document);
}

Document FromTextDocument(const QTextDocument& document) {
  Document out;
  out.styles = document.property(kStylesProperty).value<QList<Style>>();
  out.default_font = document.property(kDefaultFontProperty).toString();
  QTextFrame* root = document.rootFrame();
  QList<Block> blocks;
  QList<bool> after_table;  // a block Qt put behind a table on its own
  bool previous_was_table = false;
  for (auto it = root->begin(); !it.atEnd(); ++it) {
    if (QTextFrame* frame = it.currentFrame()) {
      if (auto* table = qobject_cast<QTextTable*>(frame)) {
        blocks.append(Block{std::nullopt, ReadTable(document, table)});
        after_table.append(false);
        previous_was_table = true;
      }
      continue;
    }
    const QTextBlock block = it.currentBlock();
    if (!block.isValid()) continue;
    blocks.append(Block{ReadBlock(document, block), std::nullopt});
    after_table.append(previous_was_table);
    previous_was_table = false;
  }
  // Qt keeps an empty block before and after every table; they are not the user's text.
  for (qsizetype i = 0; i < blocks.size(); ++i) {
    const bool empty = blocks[i].paragraph && blocks[i].paragraph->runs.isEmpty();
    const bool before_table = i + 1 < blocks.size() && blocks[i + 1].table;
    if (empty && ((after_table[i] && i + 1 == blocks.size()) || (i == 0 && before_table))) {
      continue;
    }
    out.blocks.append(blocks[i]);
  }
  if (out.blocks.size() == 1 && out.blocks.first().paragraph &&
      out.blocks.first().paragraph->runs.isEmpty() &&
      out.blocks.first().paragraph->alignment == Alignment::kLeft) {
    out.blocks.clear();  // an empty editor is an empty text
  }
  return out;
}

void LoadStoredText(const QString& stored_text, QTextDocument* out) {
  ToTextDocument(ReadRichText(stored_text), out);
}

QString SaveStoredText(const QTextDocument& document) {
  return WriteRtf(FromTextDocument(document));
}

void InsertProtectedMarker(QTextCursor& cursor, const QString& marker) {
  int highest = 0;
  const QTextDocument* doc = cursor.document();
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      if (f.hasProperty(kProtectedItemProperty)) {
        highest = std::max(highest, f.intProperty(kProtectedItemProperty));
      }
    }
  }
  QTextCharFormat format = cursor.charFormat();
  format.setForeground(QColor::fromRgb(kMarkerGrey));
  format.setProperty(kProtectedItemProperty, highest + 1);
  cursor.insertText(marker, format);
  // What the user types next is ordinary text again.
  format.clearForeground();
  format.clearProperty(kProtectedItemProperty);
  cursor.setCharFormat(format);
}

double NextFontSize(double points, bool larger) {
  static const double kLadder[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
  if (larger) {
    for (double size : kLadder) {
      if (size > points + 0.01) return size;
    }
    return kLadder[std::size(kLadder) - 1];
  }
  for (auto it = std::rbegin(kLadder); it != std::rend(kLadder); ++it) {
    if (*it < points - 0.01) return *it;
  }
  return kLadder[0];
}

void ChangeFontSize(QTextCursor& cursor, bool larger) {
  const QTextDocument* doc = cursor.document();
  const double fallback =
      doc->defaultFont().pointSizeF() > 0 ? doc->defaultFont().pointSizeF() : 10.0;
  auto size_of = [&](const QTextCharFormat& f) {
    return f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : fallback;
  };
  if (!cursor.hasSelection()) {
    QTextCharFormat f;
    f.setFontPointSize(NextFontSize(size_of(cursor.charFormat()), larger));
    cursor.mergeCharFormat(f);
    return;
  }
  const int start = cursor.selectionStart();
  const int end = cursor.selectionEnd();
  // Each piece keeps its own relative size, so the pieces are collected first and then
  // changed one by one.
  QList<std::pair<std::pair<int, int>, double>> pieces;
  for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const int from = std::max(start, fragment.position());
      const int to = std::min(end, fragment.position() + fragment.length());
      if (from < to) pieces.append({{from, to}, size_of(fragment.charFormat())});
    }
  }
  QTextCursor edit(cursor);
  edit.beginEditBlock();
  for (const auto& piece : pieces) {
    edit.setPosition(piece.first.first);
    edit.setPosition(piece.first.second, QTextCursor::KeepAnchor);
    QTextCharFormat f;
    f.setFontPointSize(NextFontSize(piece.second, larger));
    edit.mergeCharFormat(f);
  }
  edit.endEditBlock();
}

std::optional<std::pair<int, int>> ProtectedItemAt(const QTextDocument& document, int position) {
  const QTextBlock block = document.findBlock(position);
  if (!block.isValid()) return std::nullopt;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    const int start = fragment.position();
    const int end = start + fragment.length();
    if (position >= start && position < end &&
        fragment.charFormat().hasProperty(kProtectedItemProperty)) {
      return std::make_pair(start, end);
    }
  }
  return std::nullopt;
}

}  // namespace karvista::richtext
