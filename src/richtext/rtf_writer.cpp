#include "richtext/rtf_writer.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QStringList>

#include "base/encoding.h"

namespace karvista::richtext {
namespace {

const char kHex[] = "0123456789abcdef";

// The JPEG bytes of a picture; a PNG is converted (on white, JPEG has no transparency).
// When a picture cannot be decoded it is kept in its own format rather than lost.
Picture AsJpeg(const Picture& picture) {
  if (picture.kind == Picture::Kind::kJpeg) return picture;
  QImage image;
  if (!image.loadFromData(picture.data)) return picture;
  QImage flat(image.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  {
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
  }
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  if (!flat.save(&buffer, "JPG", 90)) return picture;
  Picture out = picture;
  out.kind = Picture::Kind::kJpeg;
  out.data = jpeg;
  return out;
}

class RtfWriter {
 public:
  explicit RtfWriter(const Document& doc) : doc_(doc) {}

  QString Write() {
    CollectTables();
    QString body;
    for (const Block& block : doc_.blocks) {
      if (block.paragraph) {
        WriteParagraph(*block.paragraph, false, body);
        body += QStringLiteral("\\par\r\n");
      } else if (block.table) {
        WriteTable(*block.table, body);
      }
    }
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl");
    for (int i = 0; i < fonts_.size(); ++i) {
      out += QStringLiteral("{\\f%1\\fnil\\fcharset0 ").arg(i);
      out += Escape(fonts_.at(i));
      out += QStringLiteral(";}");
    }
    out += QStringLiteral("}\r\n{\\colortbl;");
    for (QRgb c : colors_) {
      out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
    }
    out += QStringLiteral("}\r\n");
    if (!doc_.styles.isEmpty()) {
      out += QStringLiteral("{\\stylesheet");
      for (const Style& style : doc_.styles) {
        if (style.character) {
          out += QStringLiteral("{\\*\\cs%1\\additive").arg(style.number);
        } else {
          out += QStringLiteral("{\\s%1").arg(style.number);
          out += AlignmentWord(style.alignment);
        }
        out += FormatWords(style.format);
        out += QLatin1Char(' ');
        out += Escape(style.name);
        out += QStringLiteral(";}");
      }
      out += QStringLiteral("}\r\n");
    }
    out += QStringLiteral("\\viewkind4\r\n");
    out += body;
    out += QStringLiteral("}\r\n");
    return out;
  }

 private:
  void AddFont(const QString& font) {
    if (!font.isEmpty() && !fonts_.contains(font)) fonts_.append(font);
  }
  void AddColor(const std::optional<QRgb>& c) {
    if (c && !colors_.contains(*c & 0xffffff)) colors_.append(*c & 0xffffff);
  }
  void AddFormat(const CharFormat& f) {
    AddFont(f.font);
    AddColor(f.color);
    AddColor(f.highlight);
  }
  void AddParagraph(const Paragraph& p) {
    for (const Run& run : p.runs) AddFormat(run.format);
  }

  void CollectTables() {
    // The default font is always font 0.
    fonts_.append(doc_.default_font.isEmpty() ? QStringLiteral("Arial") : doc_.default_font);
    for (const Style& style : doc_.styles) AddFormat(style.format);
    for (const Block& block : doc_.blocks) {
      if (block.paragraph) AddParagraph(*block.paragraph);
      if (block.table) {
        for (const TableRow& row : block.table->rows) {
          for (const TableCell& cell : row.cells) {
            for (const Paragraph& p : cell.paragraphs) AddParagraph(p);
          }
        }
      }
    }
  }

  static QString AlignmentWord(Alignment a) {
    switch (a) {
      case Alignment::kCenter:
        return QStringLiteral("\\qc");
      case Alignment::kRight:
        return QStringLiteral("\\qr");
      case Alignment::kJustify:
        return QStringLiteral("\\qj");
      case Alignment::kLeft:
        break;
    }
    return QStringLiteral("\\ql");
  }

  QString FormatWords(const CharFormat& f) const {
    QString w;
    if (!f.font.isEmpty()) w += QStringLiteral("\\f%1").arg(fonts_.indexOf(f.font));
    if (f.half_points > 0) w += QStringLiteral("\\fs%1").arg(f.half_points);
    if (f.bold) w += QStringLiteral("\\b");
    if (f.italic) w += QStringLiteral("\\i");
    if (f.underline) w += QStringLiteral("\\ul");
    if (f.strike) w += QStringLiteral("\\strike");
    if (f.vertical == VerticalPosition::kSuperscript) w += QStringLiteral("\\super");
    if (f.vertical == VerticalPosition::kSubscript) w += QStringLiteral("\\sub");
    if (f.color) w += QStringLiteral("\\cf%1").arg(colors_.indexOf(*f.color & 0xffffff) + 1);
    if (f.highlight) {
      w += QStringLiteral("\\highlight%1").arg(colors_.indexOf(*f.highlight & 0xffffff) + 1);
    }
    if (f.protect) w += QStringLiteral("\\protect");
    return w;
  }

  static QString Escape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar c = text.at(i);
      const char16_t u = c.unicode();
      if (u == '\\' || u == '{' || u == '}') {
        out += QLatin1Char('\\');
        out += c;
      } else if (u == '\t') {
        out += QStringLiteral("\\tab ");
      } else if (u == '\n') {
        out += QStringLiteral("\\line ");
      } else if (u == 0x00a0) {
        out += QStringLiteral("\\~");
      } else if (u >= 0x20 && u < 0x7f) {
        out += c;
      } else if (u < 0x20) {
        continue;  // control characters have no place in a page text
      } else if (base::FitsWindows1252(QString(c))) {
        const uchar b = uchar(base::ToWindows1252(QString(c)).at(0));
        out += QStringLiteral("\\'");
        out += QLatin1Char(kHex[b >> 4]);
        out += QLatin1Char(kHex[b & 15]);
      } else {
        out += QStringLiteral("\\u%1?").arg(int(qint16(u)));
      }
    }
    return out;
  }

  void WriteRun(const Run& run, QString& out) {
    out += QStringLiteral("{\\plain");
    out += FormatWords(run.format);
    if (run.picture) {
      const Picture pic = AsJpeg(*run.picture);
      QImageReader reader;
      QBuffer buffer;
      buffer.setData(pic.data);
      buffer.open(QIODevice::ReadOnly);
      reader.setDevice(&buffer);
      const QSize size = reader.size();
      const int w = size.isValid() ? size.width() : pic.width_px;
      const int h = size.isValid() ? size.height() : pic.height_px;
      const int shown_w = pic.width_px > 0 ? pic.width_px : w;
      const int shown_h = pic.height_px > 0 ? pic.height_px : h;
      out += pic.kind == Picture::Kind::kJpeg ? QStringLiteral("{\\pict\\jpegblip")
                                              : QStringLiteral("{\\pict\\pngblip");
      out += QStringLiteral("\\picw%1\\pich%2\\picwgoal%3\\pichgoal%4\r\n")
                 .arg(w)
                 .arg(h)
                 .arg(shown_w * 15)
                 .arg(shown_h * 15);
      QByteArray hex = pic.data.toHex();
      for (qsizetype i = 0; i < hex.size(); i += 128) {
        out += QString::fromLatin1(hex.mid(i, 128));
        out += QStringLiteral("\r\n");
      }
      out += QStringLiteral("}}");
      return;
    }
    out += QLatin1Char(' ');
    out += Escape(run.text);
    out += QLatin1Char('}');
  }

  void WriteParagraph(const Paragraph& p, bool in_table, QString& out) {
    out += QStringLiteral("\\pard\\plain");
    if (in_table) out += QStringLiteral("\\intbl");
    if (p.style >= 0) out += QStringLiteral("\\s%1").arg(p.style);
    out += AlignmentWord(p.alignment);
    if (p.left_indent != 0) out += QStringLiteral("\\li%1").arg(p.left_indent);
    if (p.right_indent != 0) out += QStringLiteral("\\ri%1").arg(p.right_indent);
    if (p.first_indent != 0) out += QStringLiteral("\\fi%1").arg(p.first_indent);
    out += QLatin1Char(' ');
    for (const Run& run : p.runs) WriteRun(run, out);
  }

  void WriteTable(const Table& table, QString& out) {
    for (const TableRow& row : table.rows) {
      out += QStringLiteral("\\trowd\\trgaph108\\trleft0");
      int last = 0;
      for (const TableCell& cell : row.cells) {
        last = std::max(cell.right_edge, last + 1);
        out += QStringLiteral("\\cellx%1").arg(last);
      }
      out += QStringLiteral("\r\n");
      for (const TableCell& cell : row.cells) {
        if (cell.paragraphs.isEmpty()) {
          out += QStringLiteral("\\pard\\plain\\intbl ");
        }
        for (qsizetype i = 0; i < cell.paragraphs.size(); ++i) {
          WriteParagraph(cell.paragraphs.at(i), true, out);
          if (i + 1 < cell.paragraphs.size()) out += QStringLiteral("\\par ");
        }
        out += QStringLiteral("\\cell\r\n");
      }
      out += QStringLiteral("\\row\r\n");
    }
    out += QStringLiteral("\\pard\r\n");
  }

  const Document& doc_;
  QStringList fonts_;
  QList<QRgb> colors_;
};

}  // namespace

QString WriteRtf(const Document& document) { return RtfWriter(document).Write(); }

}  // namespace karvista::richtext
