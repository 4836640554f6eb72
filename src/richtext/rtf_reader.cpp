#include "richtext/rtf_reader.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <climits>
#include <vector>

#include "richtext/code_page.h"

namespace karvista::richtext {
namespace {

// Deeper groups than this are read as skipped text: no real document nests so deep, and
// a bounded state stack keeps hostile input from exhausting memory.
constexpr int kMaxDepth = 200;
constexpr int kMaxHalfPoints = 3276;
constexpr int kMaxTwips = 31680;  // 22 inches

// kShape, kShapeName and kShapeValue read a drawing shape (\shp): of all its properties only
// the picture (pib) is taken, which is how LibreOffice and Word store an anchored picture.
enum class Dest {
  kText,
  kSkip,
  kFontTable,
  kColorTable,
  kStyleSheet,
  kStyle,
  kPict,
  kShape,
  kShapeName,
  kShapeValue
};

struct ParaProps {
  Alignment alignment = Alignment::kLeft;
  int left_indent = 0;
  int right_indent = 0;
  int first_indent = 0;
  int style = -1;
  bool in_table = false;
};

struct State {
  Dest dest = Dest::kText;
  CharFormat format;
  int font = -1;
  int uc = 1;
  bool hidden = false;
  ParaProps para;
};

struct FontEntry {
  QString name;
  int code_page = 0;
};

bool IsSkippedDestination(QStringView word) {
  static const QStringList names = {"info",
                                    "header",
                                    "headerl",
                                    "headerr",
                                    "headerf",
                                    "footer",
                                    "footerl",
                                    "footerr",
                                    "footerf",
                                    "footnote",
                                    "annotation",
                                    "object",
                                    "fldinst",
                                    "xe",
                                    "tc",
                                    "bkmkstart",
                                    "bkmkend",
                                    "themedata",
                                    "colorschememapping",
                                    "datastore",
                                    "latentstyles",
                                    "listtable",
                                    "listoverridetable",
                                    "rsidtbl",
                                    "generator",
                                    "mmathPr",
                                    "filetbl",
                                    "revtbl",
                                    "pgdsctbl",
                                    "private",
                                    "userprops",
                                    "docvar",
                                    "template",
                                    "comment",
                                    "title",
                                    "subject",
                                    "author",
                                    "operator",
                                    "keywords",
                                    "doccomm",
                                    "company",
                                    "buptim",
                                    "creatim",
                                    "printim",
                                    "revtim",
                                    "xmlnstbl",
                                    "nonshppict",
                                    "txe",
                                    "pnseclvl",
                                    "pn",
                                    "atnid",
                                    "atnauthor",
                                    "fchars",
                                    "lchars",
                                    "shpinst",
                                    "shptxt",
                                    "listpicture",
                                    "ftnsep",
                                    "ftnsepc",
                                    "aftnsep",
                                    "aftnsepc",
                                    "falt",
                                    "panose",
                                    "fontemb",
                                    "fontfile",
                                    "pgptbl",
                                    "protusertbl",
                                    "wgrffmtfilter",
                                    "blipuid"};
  // Views into the list above, so that a lookup needs no copy of the word.
  static const QSet<QStringView> set = [] {
    QSet<QStringView> views;
    for (const QString& name : names) views.insert(QStringView(name));
    return views;
  }();
  return set.contains(word);
}

class RtfReader {
 public:
  explicit RtfReader(const QString& text) : text_(text) {}

  Document Read() {
    states_.reserve(64);
    states_.push_back(State{});
    const int n = int(text_.size());
    pos_ = 0;
    // White space before the opening brace is no text of the document.
    while (pos_ < n && text_.at(pos_).isSpace()) ++pos_;
    while (pos_ < n) {
      const QChar c = text_.at(pos_);
      if (c == QLatin1Char('{')) {
        ++pos_;
        skip_ = 0;
        OpenGroup();
      } else if (c == QLatin1Char('}')) {
        ++pos_;
        skip_ = 0;
        if (!CloseGroup()) break;
      } else if (c == QLatin1Char('\\')) {
        ++pos_;
        ReadControl();
      } else {
        if (overflow_ == 0 && skip_ == 0 && Top().dest == Dest::kText && !Top().hidden &&
            c.unicode() >= 0x20) {
          // A stretch of plain text goes into the paragraph in one piece.
          const int start = pos_;
          while (pos_ < n) {
            const char16_t u = text_.at(pos_).unicode();
            if (u < 0x20 || u == '{' || u == '}' || u == '\\') break;
            ++pos_;
          }
          AppendText(text_.mid(start, pos_ - start));
          continue;
        }
        ++pos_;
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) continue;
        if (overflow_ > 0) continue;
        if (skip_ > 0) {
          --skip_;
          continue;
        }
        Character(c);
      }
    }
    Finish();
    return std::move(doc_);
  }

 private:
  State& Top() { return states_.back(); }

  void OpenGroup() {
    group_break_ = true;
    star_ = false;
    if (overflow_ > 0 || int(states_.size()) >= kMaxDepth) {
      ++overflow_;
      return;
    }
    State next = Top();
    states_.push_back(next);
    if (next.dest == Dest::kStyleSheet) {
      Top().dest = Dest::kStyle;
      Top().format = CharFormat{};
      Top().para = ParaProps{};
      style_ = Style{};
      style_.number = 0;
    }
  }

  // False when the outermost group closed: the document ends there.
  bool CloseGroup() {
    group_break_ = true;
    star_ = false;
    if (overflow_ > 0) {
      --overflow_;
      return true;
    }
    if (states_.size() <= 1) return true;  // a stray brace before the document
    const State closing = states_.back();
    states_.pop_back();
    if (closing.dest == Dest::kPict && Top().dest != Dest::kPict) CommitPicture();
    if (closing.dest == Dest::kFontTable && Top().dest != Dest::kFontTable) CommitFont();
    return states_.size() > 1 || seen_rtf_ == false;
  }

  static bool IsLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
  }
  static bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

  static int HexValue(QChar c) {
    if (IsDigit(c)) return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f')) return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F')) return c.unicode() - 'A' + 10;
    return -1;
  }

  void ReadControl() {
    const int n = int(text_.size());
    if (pos_ >= n) return;
    const QChar c = text_.at(pos_);
    if (!IsLetter(c)) {
      ++pos_;
      ControlSymbol(c);
      return;
    }
    const int start = pos_;
    while (pos_ < n && IsLetter(text_.at(pos_)) && pos_ - start < 32) ++pos_;
    const QStringView word = QStringView(text_).mid(start, pos_ - start);
    bool has_param = false;
    long long value = 0;
    bool negative = false;
    if (pos_ < n && text_.at(pos_) == QLatin1Char('-') && pos_ + 1 < n &&
        IsDigit(text_.at(pos_ + 1))) {
      negative = true;
      ++pos_;
    }
    int digits = 0;
    while (pos_ < n && IsDigit(text_.at(pos_))) {
      has_param = true;
      // Absurd numbers saturate instead of overflowing.
      if (value < 100000000000LL) value = value * 10 + (text_.at(pos_).unicode() - '0');
      ++pos_;
      ++digits;
    }
    if (pos_ < n && text_.at(pos_) == QLatin1Char(' ')) ++pos_;
    value = std::clamp(negative ? -value : value, (long long)INT_MIN + 1, (long long)INT_MAX);
    const int param = int(value);
    if (word == QLatin1String("bin")) {
      Binary(has_param ? param : 0);
      return;
    }
    if (overflow_ > 0) return;
    if (skip_ > 0) {
      --skip_;
      return;
    }
    ControlWord(word, has_param, param);
  }

  void Binary(int count) {
    const int available = int(text_.size()) - pos_;
    count = std::clamp(count, 0, available);
    if (overflow_ == 0 && Top().dest == Dest::kPict) {
      for (int i = 0; i < count; ++i) pict_data_.append(char(text_.at(pos_ + i).unicode() & 0xff));
    }
    pos_ += count;
  }

  void ControlSymbol(QChar c) {
    if (c == QLatin1Char('\'')) {
      int value = -1;
      if (pos_ + 1 < int(text_.size())) {
        const int hi = HexValue(text_.at(pos_));
        const int lo = HexValue(text_.at(pos_ + 1));
        if (hi >= 0 && lo >= 0) {
          value = hi * 16 + lo;
          pos_ += 2;
        }
      }
      if (overflow_ > 0) return;
      if (skip_ > 0) {
        --skip_;
        return;
      }
      if (value >= 0) Byte(uchar(value));
      return;
    }
    if (overflow_ > 0) return;
    if (c == QLatin1Char('*')) {
      star_ = true;
      return;
    }
    if (skip_ > 0) {
      --skip_;
      return;
    }
    switch (c.unicode()) {
      case '\\':
      case '{':
      case '}':
        Character(c);
        break;
      case '~':
        Character(QChar(0x00a0));
        break;
      case '_':
        Character(QChar(0x2011));
        break;
      case '\r':
      case '\n':
        Paragraph();
        break;
      case '\t':
        Character(QLatin1Char('\t'));
        break;
      default:
        break;  // \- (optional hyphen), \: (index) and unknown symbols
    }
  }

  int CurrentCodePage() {
    const State& s = Top();
    auto it = fonts_.constFind(s.font);
    if (it != fonts_.constEnd() && it->code_page > 0) return it->code_page;
    return code_page_;
  }

  void Byte(uchar byte) {
    const Dest dest = Top().dest;
    if (dest == Dest::kFontTable) {
      const int cp = fonts_.value(font_number_).code_page;
      font_name_ += DecodeCodePageByte(cp > 0 ? cp : code_page_, byte);
      return;
    }
    Character(DecodeCodePageByte(CurrentCodePage(), byte));
  }

  void Character(QChar c) {
    State& s = Top();
    switch (s.dest) {
      case Dest::kText:
        if (s.hidden) return;
        if (c == QLatin1Char('\t')) {
          AppendText(QStringLiteral("\t"));
        } else if (c.unicode() >= 0x20 || c.isSurrogate()) {
          AppendText(QString(c));
        }
        return;
      case Dest::kFontTable:
        if (c == QLatin1Char(';')) {
          CommitFont();
        } else {
          font_name_ += c;
        }
        return;
      case Dest::kColorTable:
        if (c == QLatin1Char(';')) {
          colors_.append(color_set_ ? std::optional<QRgb>(qRgb(red_, green_, blue_))
                                    : std::optional<QRgb>());
          red_ = green_ = blue_ = 0;
          color_set_ = false;
        }
        return;
      case Dest::kStyle:
        if (c == QLatin1Char(';')) {
          style_.name = style_.name.trimmed();
          style_.format = s.format;
          style_.alignment = s.para.alignment;
          doc_.styles.append(style_);
          style_ = Style{};
        } else {
          style_.name += c;
        }
        return;
      case Dest::kPict: {
        const int v = HexValue(c);
        if (v < 0) return;
        if (pict_nibble_ < 0) {
          pict_nibble_ = v;
        } else {
          pict_data_.append(char(pict_nibble_ * 16 + v));
          pict_nibble_ = -1;
        }
        return;
      }
      case Dest::kShapeName:
        if (shape_property_.size() < 64) shape_property_ += c;  // names are short
        return;
      case Dest::kStyleSheet:
      case Dest::kSkip:
      case Dest::kShape:
      case Dest::kShapeValue:
        return;
    }
  }

  void AppendText(const QString& text) {
    const CharFormat& format = Top().format;
    if (!pending_.runs.isEmpty()) {
      Run& last = pending_.runs.last();
      // A protected item stays one piece: two markers side by side are not merged.
      const bool may_merge =
          !last.picture && last.format == format && !(format.protect && group_break_);
      if (may_merge) {
        last.text += text;
        group_break_ = false;
        return;
      }
    }
    pending_.runs.append(Run{text, format, std::nullopt});
    group_break_ = false;
  }

  void CommitFont() {
    QString name = font_name_.trimmed();
    if (name.endsWith(QLatin1Char(';'))) name.chop(1);
    if (font_number_ >= 0 && !name.isEmpty()) {
      FontEntry& entry = fonts_[font_number_];
      entry.name = name;
    }
    font_name_.clear();
  }

  void CommitPicture() {
    const bool shown = Top().dest == Dest::kText || Top().dest == Dest::kShapeValue;
    if (pict_supported_ && !pict_data_.isEmpty() && shown && !Top().hidden) {
      Picture picture;
      picture.kind = pict_kind_;
      picture.data = pict_data_;
      // The shown size is the goal size (twips) scaled, in pixels at 96 dpi.
      if (pict_goal_w_ > 0) picture.width_px = int(qint64(pict_goal_w_) * pict_scale_x_ / 100 / 15);
      if (pict_goal_h_ > 0)
        picture.height_px = int(qint64(pict_goal_h_) * pict_scale_y_ / 100 / 15);
      if (picture.width_px <= 0 || picture.height_px <= 0) {
        picture.width_px = pict_w_ > 0 && pict_w_ < 20000 ? pict_w_ : 0;
        picture.height_px = pict_h_ > 0 && pict_h_ < 20000 ? pict_h_ : 0;
      }
      // Scaled far beyond any page: an absurd size, show the picture as it is.
      if (picture.width_px > 20000 || picture.height_px > 20000) {
        picture.width_px = picture.height_px = 0;
      }
      pending_.runs.append(Run{QString(), Top().format, picture});
      if (Top().dest == Dest::kShapeValue) shape_picture_taken_ = true;
    }
    pict_data_.clear();
    pict_supported_ = false;
  }

  static std::optional<QRgb> ColorParam(const QList<std::optional<QRgb>>& colors, int index) {
    if (index <= 0 || index >= colors.size()) return std::nullopt;
    return colors.at(index);
  }

  void ControlWord(QStringView word, bool has_param, int param) {
    State& s = Top();
    const bool star = star_;
    star_ = false;
    const bool on = !has_param || param != 0;

    // Destinations.
    if (word == QLatin1String("rtf")) {
      seen_rtf_ = true;
      return;
    }
    if (word == QLatin1String("fonttbl")) {
      s.dest = Dest::kFontTable;
      return;
    }
    if (word == QLatin1String("colortbl")) {
      s.dest = Dest::kColorTable;
      return;
    }
    if (word == QLatin1String("stylesheet")) {
      s.dest = Dest::kStyleSheet;
      return;
    }
    if (word == QLatin1String("pict")) {
      s.dest = Dest::kPict;
      pict_data_.clear();
      pict_nibble_ = -1;
      pict_supported_ = false;
      pict_w_ = pict_h_ = pict_goal_w_ = pict_goal_h_ = 0;
      pict_scale_x_ = pict_scale_y_ = 100;
      return;
    }
    if (word == QLatin1String("shppict") || word == QLatin1String("fldrslt") ||
        word == QLatin1String("listtext") || word == QLatin1String("pntext")) {
      return;  // read on: their content is the visible text or picture
    }
    // A shape: its picture is read, its result (the same picture for older readers) is then
    // skipped so that the picture does not appear twice.
    if (word == QLatin1String("shp")) {
      if (s.dest == Dest::kText) shape_picture_taken_ = false;
      return;
    }
    if (word == QLatin1String("shpinst") && s.dest == Dest::kText) {
      s.dest = Dest::kShape;
      return;
    }
    if (word == QLatin1String("shprslt") && s.dest == Dest::kText && shape_picture_taken_) {
      s.dest = Dest::kSkip;
      return;
    }
    if (s.dest == Dest::kShape && word == QLatin1String("sn")) {
      s.dest = Dest::kShapeName;
      shape_property_.clear();
      return;
    }
    if (s.dest == Dest::kShape && word == QLatin1String("sv")) {
      s.dest = shape_property_.trimmed() == QLatin1String("pib") ? Dest::kShapeValue : Dest::kSkip;
      return;
    }
    if (s.dest == Dest::kStyle && (word == QLatin1String("s") || word == QLatin1String("cs") ||
                                   word == QLatin1String("ds") || word == QLatin1String("ts"))) {
      style_.number = param;
      style_.character = word != QLatin1String("s");
      return;
    }
    if (star || IsSkippedDestination(word)) {
      if (s.dest == Dest::kText || star) s.dest = Dest::kSkip;
      return;
    }

    switch (s.dest) {
      case Dest::kSkip:
      case Dest::kShape:
      case Dest::kShapeName:
      case Dest::kShapeValue:
        return;
      case Dest::kFontTable:
        if (word == QLatin1String("f")) {
          CommitFont();
          font_number_ = param;
          fonts_[font_number_];
        } else if (word == QLatin1String("fcharset") && font_number_ >= 0) {
          fonts_[font_number_].code_page = CodePageOfCharset(param);
        } else if (word == QLatin1String("cpg") && font_number_ >= 0) {
          fonts_[font_number_].code_page = param;
        }
        return;
      case Dest::kColorTable:
        if (word == QLatin1String("red")) {
          red_ = std::clamp(param, 0, 255);
          color_set_ = true;
        } else if (word == QLatin1String("green")) {
          green_ = std::clamp(param, 0, 255);
          color_set_ = true;
        } else if (word == QLatin1String("blue")) {
          blue_ = std::clamp(param, 0, 255);
          color_set_ = true;
        }
        return;
      case Dest::kPict:
        if (word == QLatin1String("pngblip")) {
          pict_kind_ = Picture::Kind::kPng;
          pict_supported_ = true;
        } else if (word == QLatin1String("jpegblip")) {
          pict_kind_ = Picture::Kind::kJpeg;
          pict_supported_ = true;
        } else if (word == QLatin1String("wmetafile") || word == QLatin1String("emfblip") ||
                   word == QLatin1String("macpict") || word == QLatin1String("dibitmap") ||
                   word == QLatin1String("wbitmap") || word == QLatin1String("pmmetafile")) {
          pict_supported_ = false;
        } else if (word == QLatin1String("picw")) {
          pict_w_ = param;
        } else if (word == QLatin1String("pich")) {
          pict_h_ = param;
        } else if (word == QLatin1String("picwgoal")) {
          pict_goal_w_ = std::clamp(param, 0, kMaxTwips * 10);
        } else if (word == QLatin1String("pichgoal")) {
          pict_goal_h_ = std::clamp(param, 0, kMaxTwips * 10);
        } else if (word == QLatin1String("picscalex")) {
          pict_scale_x_ = std::clamp(param, 1, 10000);
        } else if (word == QLatin1String("picscaley")) {
          pict_scale_y_ = std::clamp(param, 1, 10000);
        }
        return;
      case Dest::kStyleSheet:
        return;
      case Dest::kStyle:
        break;  // formatting of the style itself below
      case Dest::kText:
        break;
    }

    // Document properties.
    if (word == QLatin1String("ansicpg")) {
      code_page_ = param > 0 ? param : 1252;
    } else if (word == QLatin1String("mac")) {
      code_page_ = 10000;
    } else if (word == QLatin1String("pc")) {
      code_page_ = 437;
    } else if (word == QLatin1String("pca")) {
      code_page_ = 850;
    } else if (word == QLatin1String("deff")) {
      default_font_ = param;
    } else if (word == QLatin1String("uc")) {
      s.uc = std::clamp(param, 0, 10);
    } else if (word == QLatin1String("u")) {
      int code = param;
      if (code < 0) code += 65536;
      if (code >= 0 && code <= 0xffff) Character(QChar(char16_t(code)));
      skip_ = s.uc;
    }
    // Character formatting.
    else if (word == QLatin1String("plain")) {
      s.format = CharFormat{};
      s.hidden = false;
      s.font = default_font_;
    } else if (word == QLatin1String("b")) {
      s.format.bold = on;
    } else if (word == QLatin1String("i")) {
      s.format.italic = on;
    } else if (word == QLatin1String("strike") || word == QLatin1String("striked")) {
      s.format.strike = on;
    } else if (word == QLatin1String("ulnone")) {
      s.format.underline = false;
    } else if (word.startsWith(QLatin1String("ul")) && word != QLatin1String("ulc")) {
      s.format.underline = on;
    } else if (word == QLatin1String("super")) {
      s.format.vertical = on ? VerticalPosition::kSuperscript : VerticalPosition::kNormal;
    } else if (word == QLatin1String("sub")) {
      s.format.vertical = on ? VerticalPosition::kSubscript : VerticalPosition::kNormal;
    } else if (word == QLatin1String("nosupersub")) {
      s.format.vertical = VerticalPosition::kNormal;
    } else if (word == QLatin1String("up")) {
      s.format.vertical = param > 0 ? VerticalPosition::kSuperscript : VerticalPosition::kNormal;
    } else if (word == QLatin1String("dn")) {
      s.format.vertical = param > 0 ? VerticalPosition::kSubscript : VerticalPosition::kNormal;
    } else if (word == QLatin1String("f")) {
      s.font = param;
      s.format.font = fonts_.value(param).name;
    } else if (word == QLatin1String("fs")) {
      s.format.half_points = has_param ? std::clamp(param, 1, kMaxHalfPoints) : 24;
    } else if (word == QLatin1String("cf")) {
      s.format.color = ColorParam(colors_, param);
    } else if (word == QLatin1String("highlight") || word == QLatin1String("cb") ||
               word == QLatin1String("chcbpat")) {
      s.format.highlight = ColorParam(colors_, param);
    } else if (word == QLatin1String("protect")) {
      s.format.protect = on;
    } else if (word == QLatin1String("v")) {
      s.hidden = on;
    }
    // Paragraph formatting.
    else if (word == QLatin1String("pard")) {
      s.para = ParaProps{};
    } else if (word == QLatin1String("ql")) {
      s.para.alignment = Alignment::kLeft;
    } else if (word == QLatin1String("qc")) {
      s.para.alignment = Alignment::kCenter;
    } else if (word == QLatin1String("qr")) {
      s.para.alignment = Alignment::kRight;
    } else if (word == QLatin1String("qj")) {
      s.para.alignment = Alignment::kJustify;
    } else if (word == QLatin1String("li")) {
      s.para.left_indent = std::clamp(param, -kMaxTwips, kMaxTwips);
    } else if (word == QLatin1String("ri")) {
      s.para.right_indent = std::clamp(param, -kMaxTwips, kMaxTwips);
    } else if (word == QLatin1String("fi")) {
      s.para.first_indent = std::clamp(param, -kMaxTwips, kMaxTwips);
    } else if (word == QLatin1String("s")) {
      s.para.style = param;
      if (s.dest == Dest::kText) {
        if (const Style* style = doc_.FindStyle(param)) {
          s.format = style->format;
          s.para.alignment = style->alignment;
        }
      }
    } else if (word == QLatin1String("intbl")) {
      s.para.in_table = true;
    }
    // Structure and special characters, only in the text itself.
    else if (s.dest != Dest::kText) {
      return;
    } else if (word == QLatin1String("par")) {
      Paragraph();
    } else if (word == QLatin1String("sect") || word == QLatin1String("page")) {
      if (!pending_.runs.isEmpty()) Paragraph();
    } else if (word == QLatin1String("line")) {
      if (!s.hidden) AppendText(QStringLiteral("\n"));
    } else if (word == QLatin1String("tab")) {
      if (!s.hidden) AppendText(QStringLiteral("\t"));
    } else if (word == QLatin1String("cell") || word == QLatin1String("nestcell")) {
      Cell();
    } else if (word == QLatin1String("row")) {
      Row();
    } else if (word == QLatin1String("trowd")) {
      cell_edges_.clear();
    } else if (word == QLatin1String("cellx")) {
      if (cell_edges_.size() < 64) cell_edges_.append(std::clamp(param, 0, kMaxTwips));
    } else {
      static const std::pair<QLatin1String, char16_t> specials[] = {
          {QLatin1String("emdash"), 0x2014},    {QLatin1String("endash"), 0x2013},
          {QLatin1String("bullet"), 0x2022},    {QLatin1String("lquote"), 0x2018},
          {QLatin1String("rquote"), 0x2019},    {QLatin1String("ldblquote"), 0x201c},
          {QLatin1String("rdblquote"), 0x201d}, {QLatin1String("emspace"), 0x2003},
          {QLatin1String("enspace"), 0x2002},   {QLatin1String("qmspace"), 0x2005},
          {QLatin1String("zwj"), 0x200d},       {QLatin1String("zwnj"), 0x200c}};
      for (const auto& [name, code] : specials) {
        if (word == name) {
          Character(QChar(code));
          break;
        }
      }
    }
  }

  void TakeParagraphProps() {
    const ParaProps& p = Top().para;
    pending_.alignment = p.alignment;
    pending_.left_indent = p.left_indent;
    pending_.right_indent = p.right_indent;
    pending_.first_indent = p.first_indent;
    pending_.style = p.style;
  }

  void Paragraph() {
    TakeParagraphProps();
    if (Top().para.in_table) {
      cell_.paragraphs.append(std::move(pending_));
      cell_open_ = true;
    } else {
      table_open_ = false;
      doc_.blocks.append(Block{std::move(pending_), std::nullopt});
    }
    pending_ = richtext::Paragraph{};
  }

  void Cell() {
    TakeParagraphProps();
    cell_.paragraphs.append(std::move(pending_));
    pending_ = richtext::Paragraph{};
    const int index = int(row_.cells.size());
    cell_.right_edge = index < cell_edges_.size() ? cell_edges_.at(index) : (index + 1) * 1440;
    if (row_.cells.size() < 64) row_.cells.append(std::move(cell_));
    cell_ = TableCell{};
    cell_open_ = false;
  }

  void Row() {
    if (cell_open_ || !pending_.runs.isEmpty()) Cell();
    if (row_.cells.isEmpty()) return;
    if (!table_open_ || doc_.blocks.isEmpty() || !doc_.blocks.last().table) {
      doc_.blocks.append(Block{std::nullopt, Table{}});
      table_open_ = true;
    }
    doc_.blocks.last().table->rows.append(std::move(row_));
    row_ = TableRow{};
  }

  void Finish() {
    doc_.default_font = fonts_.value(default_font_).name;
    if (!row_.cells.isEmpty() || cell_open_) {
      Row();
    }
    if (!pending_.runs.isEmpty()) {
      // The text after the last paragraph mark is a paragraph of its own.
      TakeParagraphProps();
      Top().para.in_table = false;
      table_open_ = false;
      doc_.blocks.append(Block{std::move(pending_), std::nullopt});
    }
  }

  const QString& text_;
  int pos_ = 0;
  std::vector<State> states_;
  int overflow_ = 0;
  int skip_ = 0;
  bool star_ = false;
  bool seen_rtf_ = false;
  bool group_break_ = false;
  int code_page_ = 1252;
  int default_font_ = 0;

  QHash<int, FontEntry> fonts_;
  int font_number_ = -1;
  QString font_name_;
  QList<std::optional<QRgb>> colors_;
  int red_ = 0, green_ = 0, blue_ = 0;
  bool color_set_ = false;
  Style style_;

  QByteArray pict_data_;
  int pict_nibble_ = -1;
  bool pict_supported_ = false;
  Picture::Kind pict_kind_ = Picture::Kind::kJpeg;
  int pict_w_ = 0, pict_h_ = 0, pict_goal_w_ = 0, pict_goal_h_ = 0;
  int pict_scale_x_ = 100, pict_scale_y_ = 100;
  QString shape_property_;
  bool shape_picture_taken_ = false;

  Document doc_;
  richtext::Paragraph pending_;
  TableCell cell_;
  bool cell_open_ = false;
  TableRow row_;
  QList<int> cell_edges_;
  bool table_open_ = false;
};

}  // namespace

bool LooksLikeRtf(const QString& stored_text) {
  int i = 0;
  while (i < stored_text.size() && stored_text.at(i).isSpace()) ++i;
  return QStringView(stored_text).mid(i).startsWith(QLatin1String("{\\rtf"));
}

Document ReadRtf(const QString& rtf) { return RtfReader(rtf).Read(); }

Document ReadPlainText(const QString& text) {
  Document doc;
  if (text.isEmpty()) return doc;
  QString normalized = text;
  normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  const QStringList lines = normalized.split(QLatin1Char('\n'));
  for (const QString& line : lines) {
    Paragraph& p = doc.AddParagraph();
    if (!line.isEmpty()) p.runs.append(Run{line, CharFormat{}, std::nullopt});
  }
  // A text ending in a line break has no empty paragraph after it.
  if (lines.size() > 1 && lines.last().isEmpty()) doc.blocks.removeLast();
  return doc;
}

Document ReadRichText(const QString& stored_text) {
  return LooksLikeRtf(stored_text) ? ReadRtf(stored_text) : ReadPlainText(stored_text);
}

QString PlainTextOfMemo(const QString& stored_text) {
  if (!LooksLikeRtf(stored_text)) return stored_text;
  QString text = ReadRtf(stored_text).PlainText();
  // Trailing empty paragraphs (RTF's closing \par) would become empty lines on the page.
  while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

}  // namespace karvista::richtext
