#include "richtext/html_export.h"

#include <QStringList>

#include "base/colour.h"
#include "base/text_helpers.h"
#include "richtext/document.h"
#include "richtext/rtf_reader.h"
#include "richtext/text_macros.h"

namespace karvista::richtext {
namespace {

QString HtmlColour(QRgb rgb) {
  return base::ColourToHtml(base::MakeColour(qRed(rgb), qGreen(rgb), qBlue(rgb)));
}

// Writes the paragraphs of one line, keeping track of white space so that runs of blanks
// survive in the browser as they look in the editor.
class LineWriter {
 public:
  explicit LineWriter(QString& out) : out_(out) {}

  void Text(const QString& text, const CharFormat& format, bool raw) {
    Open(format);
    if (raw) {
      out_ += text;
      after_space_ = false;
    } else {
      // Ordinary characters go out in stretches; only the special ones one by one.
      qsizetype start = 0;
      for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        const bool special = u == '&' || u == '<' || u == '>' || u == '\n' || u == '\t' ||
                             u == 0x00a0 || (u == ' ' && (after_space_ || i == start));
        if (!special) {
          if (u == ' ') {
            after_space_ = true;
          } else {
            after_space_ = false;
          }
          continue;
        }
        out_ += QStringView(text).mid(start, i - start);
        // The blank before this one decides whether a blank becomes &nbsp;.
        if (i > start) after_space_ = text.at(i - 1) == QLatin1Char(' ');
        Character(text.at(i));
        start = i + 1;
      }
      out_ += QStringView(text).mid(start);
    }
    Close(format);
  }

  void Image(const Picture& picture, const CharFormat& format) {
    Open(format);
    out_ += QStringLiteral("<img src=\"data:");
    out_ += picture.kind == Picture::Kind::kPng ? QStringLiteral("image/png")
                                                : QStringLiteral("image/jpeg");
    out_ += QStringLiteral(";base64,");
    out_ += QString::fromLatin1(picture.data.toBase64());
    out_ += QLatin1Char('"');
    if (picture.width_px > 0 && picture.height_px > 0) {
      out_ += QStringLiteral(" width=\"%1\" height=\"%2\"")
                  .arg(picture.width_px)
                  .arg(picture.height_px);
    }
    out_ += QStringLiteral(" alt=\"\" />");
    Close(format);
    after_space_ = false;
  }

  void StartLine() { after_space_ = true; }

 private:
  void Character(QChar c) {
    switch (c.unicode()) {
      case '&':
        out_ += QStringLiteral("&amp;");
        break;
      case '<':
        out_ += QStringLiteral("&lt;");
        break;
      case '>':
        out_ += QStringLiteral("&gt;");
        break;
      case '\n':
        out_ += QStringLiteral("<br />");
        after_space_ = true;
        return;
      case '\t':
        out_ += QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;");
        after_space_ = true;
        return;
      case 0x00a0:
        out_ += QStringLiteral("&nbsp;");
        after_space_ = true;
        return;
      case ' ':
        out_ += after_space_ ? QStringLiteral("&nbsp;") : QStringLiteral(" ");
        after_space_ = true;
        return;
      default:
        out_ += c;
        break;
    }
    after_space_ = false;
  }

  void Open(const CharFormat& f) {
    if (f.half_points > 0) {
      static const QString kSizes[] = {
          QStringLiteral("<font size=\"1\">"), QStringLiteral("<font size=\"2\">"),
          QStringLiteral("<font size=\"3\">"), QStringLiteral("<font size=\"4\">"),
          QStringLiteral("<font size=\"5\">"), QStringLiteral("<font size=\"6\">"),
          QStringLiteral("<font size=\"7\">")};
      out_ += kSizes[HtmlFontSize(f.half_points) - 1];
    }
    if (f.highlight) {
      out_ += QStringLiteral("<span style=\"background-color:") + HtmlColour(*f.highlight) +
              QStringLiteral("\">");
    }
    if (f.bold) out_ += QStringLiteral("<b>");
    if (f.italic) out_ += QStringLiteral("<i>");
    if (f.underline) out_ += QStringLiteral("<u>");
    if (f.strike) out_ += QStringLiteral("<s>");
    if (f.vertical == VerticalPosition::kSuperscript) out_ += QStringLiteral("<sup>");
    if (f.vertical == VerticalPosition::kSubscript) out_ += QStringLiteral("<sub>");
    // The colour sits innermost, so that a grey marker reads <font color="#808080">{{..}}</font>.
    if (f.color) {
      out_ += QStringLiteral("<font color=\"") + HtmlColour(*f.color) + QStringLiteral("\">");
    }
  }

  void Close(const CharFormat& f) {
    if (f.color) out_ += QStringLiteral("</font>");
    if (f.vertical == VerticalPosition::kSubscript) out_ += QStringLiteral("</sub>");
    if (f.vertical == VerticalPosition::kSuperscript) out_ += QStringLiteral("</sup>");
    if (f.strike) out_ += QStringLiteral("</s>");
    if (f.underline) out_ += QStringLiteral("</u>");
    if (f.italic) out_ += QStringLiteral("</i>");
    if (f.bold) out_ += QStringLiteral("</b>");
    if (f.highlight) out_ += QStringLiteral("</span>");
    if (f.half_points > 0) out_ += QStringLiteral("</font>");
  }

  QString& out_;
  bool after_space_ = true;
};

// Writes the runs of a paragraph. A macro in double braces goes out as it stands, in the
// format of the run it begins in, even when the user's formatting changes inside it: the
// macro pass after the export must find it whole.
void WriteRuns(const QList<Run>& runs, LineWriter& writer) {
  writer.StartLine();
  qsizetype i = 0;
  while (i < runs.size()) {
    if (runs[i].picture) {
      writer.Image(*runs[i].picture, runs[i].format);
      ++i;
      continue;
    }
    // A stretch of text runs between pictures.
    qsizetype end = i;
    QString text;
    QList<qsizetype> starts;
    while (end < runs.size() && !runs[end].picture) {
      starts.append(text.size());
      text += runs[end].text;
      ++end;
    }
    // Offsets only grow while a stretch is written, so the search goes on from the last run.
    qsizetype hint = 0;
    auto run_at = [&](qsizetype offset) {
      while (hint + 1 < starts.size() && starts[hint + 1] <= offset) ++hint;
      return hint;
    };
    auto write_plain = [&](qsizetype from, qsizetype to) {
      while (from < to) {
        const qsizetype k = run_at(from);
        const qsizetype run_end = std::min(to, starts[k] + qsizetype(runs[i + k].text.size()));
        writer.Text(text.mid(from, run_end - from), runs[i + k].format, false);
        from = run_end;
      }
    };
    qsizetype pos = 0;
    while (pos < text.size()) {
      const qsizetype open = text.indexOf(QLatin1String("{{"), pos);
      const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1String("}}"), open + 2);
      if (close < 0) {
        write_plain(pos, text.size());
        break;
      }
      write_plain(pos, open);
      writer.Text(text.mid(open, close + 2 - open), runs[i + run_at(open)].format, true);
      pos = close + 2;
    }
    i = end;
  }
}

bool IsEmpty(const Paragraph& p) {
  for (const Run& run : p.runs) {
    if (run.picture || !run.text.isEmpty()) return false;
  }
  return true;
}

QString AlignmentCss(Alignment a) {
  switch (a) {
    case Alignment::kCenter:
      return QStringLiteral("center");
    case Alignment::kRight:
      return QStringLiteral("right");
    case Alignment::kJustify:
      return QStringLiteral("justify");
    case Alignment::kLeft:
      break;
  }
  return QStringLiteral("left");
}

QString ParagraphLine(const Paragraph& p) {
  QString line;
  if (IsEmpty(p)) return QStringLiteral("<br />");
  LineWriter writer(line);
  const bool styled = p.alignment != Alignment::kLeft || p.left_indent > 0 || p.right_indent > 0 ||
                      p.first_indent != 0;
  if (!styled) {
    WriteRuns(p.runs, writer);
    line += QStringLiteral("<br />");
    return line;
  }
  // A block-level span keeps the fragment valid inside the <p> the page writers put around it.
  line += QStringLiteral("<span style=\"display:block;text-align:") + AlignmentCss(p.alignment) +
          QLatin1Char(';');
  if (p.left_indent > 0) line += QStringLiteral("margin-left:%1px;").arg(p.left_indent / 15);
  if (p.right_indent > 0) line += QStringLiteral("margin-right:%1px;").arg(p.right_indent / 15);
  // The first line's indent, negative for a hanging paragraph.
  if (p.first_indent != 0) line += QStringLiteral("text-indent:%1px;").arg(p.first_indent / 15);
  line += QStringLiteral("\">");
  WriteRuns(p.runs, writer);
  line += QStringLiteral("</span>");
  return line;
}

QString TableLine(const Table& table) {
  QString line = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">");
  for (const TableRow& row : table.rows) {
    line += QStringLiteral("<tr>");
    int left = 0;
    for (const TableCell& cell : row.cells) {
      const int width = (cell.right_edge - left) / 15;
      left = cell.right_edge;
      line += width > 0 ? QStringLiteral("<td style=\"width:%1px\">").arg(width)
                        : QStringLiteral("<td>");
      QStringList parts;
      for (const Paragraph& p : cell.paragraphs) {
        QString part;
        LineWriter writer(part);
        WriteRuns(p.runs, writer);
        parts << part;
      }
      while (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
      line += parts.isEmpty() ? QStringLiteral("&nbsp;") : parts.join(QStringLiteral("<br />"));
      line += QStringLiteral("</td>");
    }
    line += QStringLiteral("</tr>");
  }
  line += QStringLiteral("</table>");
  return line;
}

}  // namespace

int HtmlFontSize(int half_points) {
  // The classic mapping of point sizes to HTML sizes 1 to 7.
  if (half_points < 20) return 1;  // up to 9 pt
  if (half_points < 24) return 2;  // 10 to 11 pt
  if (half_points < 28) return 3;  // 12 to 13 pt
  if (half_points < 36) return 4;  // 14 to 17 pt
  if (half_points < 48) return 5;  // 18 to 23 pt
  if (half_points < 72) return 6;  // 24 to 35 pt
  return 7;                        // 36 pt and more
}

QString DocumentToHtmlFragment(const Document& document) {
  QStringList lines;
  lines.reserve(document.blocks.size());
  for (const Block& block : document.blocks) {
    if (block.paragraph) {
      lines << ParagraphLine(*block.paragraph);
    } else if (block.table) {
      lines << TableLine(*block.table);
    }
  }
  return lines.join(base::kCrLf);
}

QString RewriteLegacyFontSizes(const QString& html) {
  static const char* const kEm[] = {"0.8", "1.0", "1.2", "1.4", "1.6", "1.8", "2.0"};
  const QString found = QStringLiteral("<font size=\"");
  if (!html.contains(found)) return html;
  QString out;
  out.reserve(html.size() + html.size() / 8);
  qsizetype pos = 0;
  while (true) {
    const qsizetype at = html.indexOf(found, pos);
    if (at < 0) break;
    const qsizetype digit = at + found.size();
    if (digit < html.size() && html.at(digit) >= QLatin1Char('1') &&
        html.at(digit) <= QLatin1Char('7')) {
      out += QStringView(html).mid(pos, at - pos);
      out += QStringLiteral("<font style=\"font-size:") +
             QLatin1String(kEm[html.at(digit).unicode() - '1']) + QStringLiteral("em\" ");
      pos = digit + 1;
    } else {
      out += QStringView(html).mid(pos, digit - pos);
      pos = digit;
    }
  }
  out += QStringView(html).mid(pos);
  return out;
}

QString RichTextToHtml(const QString& stored_text, HtmlVariant variant) {
  if (stored_text.isEmpty()) return QString();
  const QString html = DocumentToHtmlFragment(ReadRichText(stored_text));
  return RewriteLegacyFontSizes(ExpandTextMacros(html, variant));
}

}  // namespace karvista::richtext
