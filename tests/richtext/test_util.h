#pragma once

#include <QFile>
#include <QString>

#include "base/encoding.h"

namespace karvista::richtext::testing {

// A fixture file of tests/fixtures/richtext as the memo field holds it.
inline QString Fixture(const QString& name) {
  QFile file(QStringLiteral(TEST_DATA_DIR "/richtext/") + name);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return base::FromWindows1252(file.readAll());
}

}  // namespace karvista::richtext::testing

#include <QBuffer>
#include <QImage>

#include "richtext/document.h"

namespace karvista::richtext::testing {

inline QByteArray SmallPicture(const char* format, QRgb colour) {
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

inline richtext::Run TextRun(const QString& text, CharFormat format = CharFormat{}) {
  return richtext::Run{text, format, std::nullopt};
}

// A text with everything the editor's buttons can set: bold, italic, underline,
// strike-through, sizes, superscript, subscript, text colour, highlight, a table, a
// picture and a protected marker.
inline Document SampleDocument() {
  Document doc;
  doc.default_font = QStringLiteral("Arial");
  Style heading;
  heading.number = 1;
  heading.name = QStringLiteral("Überschrift");
  heading.format.bold = true;
  heading.format.half_points = 32;
  heading.alignment = Alignment::kCenter;
  doc.styles << heading;

  Paragraph& title = doc.AddParagraph();
  title.style = 1;
  title.alignment = Alignment::kCenter;
  title.runs << TextRun(QStringLiteral("Angebot der Woche"), heading.format);

  Paragraph& body = doc.AddParagraph();
  CharFormat f;
  f.font = QStringLiteral("Arial");
  f.half_points = 20;
  body.runs << TextRun(QStringLiteral("Normal, "), f);
  CharFormat b = f;
  b.bold = true;
  body.runs << TextRun(QStringLiteral("fett"), b);
  CharFormat i = f;
  i.italic = true;
  i.underline = true;
  body.runs << TextRun(QStringLiteral(" kursiv unterstrichen"), i);
  CharFormat s = f;
  s.strike = true;
  s.color = qRgb(0xcc, 0x00, 0x33);
  body.runs << TextRun(QStringLiteral(" alt 19.900 €"), s);
  CharFormat big = f;
  big.half_points = 48;
  big.highlight = qRgb(0xff, 0xff, 0x00);
  body.runs << TextRun(QStringLiteral(" jetzt 17.500 €"), big);
  CharFormat sup = f;
  sup.vertical = VerticalPosition::kSuperscript;
  body.runs << TextRun(QStringLiteral("1"), sup);
  CharFormat sub = f;
  sub.vertical = VerticalPosition::kSubscript;
  body.runs << TextRun(QStringLiteral("CO2"), sub);

  Paragraph& special = doc.AddParagraph();
  special.left_indent = 720;
  special.runs << TextRun(QStringLiteral("Tab\there, Zeile\nzwei, {Klammern} \\ Ω ĉ"), f);

  Paragraph& markers = doc.AddParagraph();
  CharFormat grey = f;
  grey.color = qRgb(0x80, 0x80, 0x80);
  grey.protect = true;
  markers.runs << TextRun(QStringLiteral("{{Mail,info@autohaus.de}}"), grey);
  markers.runs << TextRun(QStringLiteral("{{Link,www.autohaus.de,Web}}"), grey);

  Table table;
  for (int r = 0; r < 2; ++r) {
    TableRow row;
    for (int c = 0; c < 2; ++c) {
      TableCell cell;
      cell.right_edge = (c + 1) * 2880;
      Paragraph p;
      p.runs << TextRun(QStringLiteral("Zelle %1.%2").arg(r).arg(c), f);
      cell.paragraphs << p;
      row.cells << cell;
    }
    table.rows << row;
  }
  doc.blocks << Block{std::nullopt, table};

  Paragraph& picture = doc.AddParagraph();
  picture.runs << TextRun(QStringLiteral("Bild: "), f);
  Picture pic;
  pic.kind = Picture::Kind::kJpeg;
  pic.data = SmallPicture("JPG", qRgb(0, 0, 255));
  pic.width_px = 40;
  pic.height_px = 30;
  picture.runs << richtext::Run{QString(), f, pic};

  doc.AddParagraph();  // an empty last paragraph stays
  return doc;
}

}  // namespace karvista::richtext::testing
