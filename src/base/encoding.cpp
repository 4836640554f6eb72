#include "base/encoding.h"

#include <iconv.h>

#include <QHash>
#include <array>

namespace karvista::base {
namespace {

// The code page's table, read from iconv once: byte -> code point and back.
struct CodePage {
  std::array<char32_t, 256> to_unicode{};
  QHash<char32_t, char> from_unicode;

  CodePage() {
    iconv_t cd = iconv_open("UTF-32LE", "WINDOWS-1252");
    for (int b = 0; b < 256; ++b) {
      char32_t cp = char32_t(b);  // undefined bytes keep their own number
      if (cd != iconv_t(-1)) {
        char in = char(b);
        char32_t out = 0;
        char* inp = &in;
        size_t inleft = 1;
        char* outp = reinterpret_cast<char*>(&out);
        size_t outleft = sizeof(out);
        if (iconv(cd, &inp, &inleft, &outp, &outleft) != size_t(-1) && outleft == 0) cp = out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
      }
      to_unicode[size_t(b)] = cp;
      from_unicode.insert(cp, char(b));
    }
    if (cd != iconv_t(-1)) iconv_close(cd);
  }
};

const CodePage& Table() {
  static const CodePage table;
  return table;
}

}  // namespace

QByteArray ToWindows1252(const QString& text) {
  const CodePage& table = Table();
  QByteArray out;
  out.reserve(text.size());
  for (char32_t cp : text.toUcs4()) {
    auto it = table.from_unicode.constFind(cp);
    if (it != table.from_unicode.constEnd()) {
      out.append(*it);
    } else {
      out.append("&#");
      out.append(QByteArray::number(quint32(cp)));
      out.append(';');
    }
  }
  return out;
}

QString FromWindows1252(const QByteArray& bytes) {
  const CodePage& table = Table();
  std::u32string s;
  s.reserve(size_t(bytes.size()));
  for (char c : bytes) s.push_back(table.to_unicode[uchar(c)]);
  return QString::fromUcs4(s.data(), qsizetype(s.size()));
}

bool FitsWindows1252(const QString& text) {
  const CodePage& table = Table();
  for (char32_t cp : text.toUcs4())
    if (!table.from_unicode.contains(cp)) return false;
  return true;
}

}  // namespace karvista::base
