#include "richtext/code_page.h"

#include <iconv.h>

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <array>
#include <memory>

#include "base/encoding.h"

namespace karvista::richtext {
namespace {

using Table = std::array<char16_t, 256>;

Table MakeWindows1252Table() {
  Table table{};
  for (int b = 0; b < 256; ++b) {
    const QString s = base::FromWindows1252(QByteArray(1, char(b)));
    table[b] = s.isEmpty() ? char16_t(b) : char16_t(s.at(0).unicode());
  }
  return table;
}

const Table& Windows1252() {
  static const Table table = MakeWindows1252Table();
  return table;
}

bool IsSingleByte(int code_page) {
  return (code_page >= 1250 && code_page <= 1258) || code_page == 874 || code_page == 437 ||
         code_page == 850 || code_page == 852 || code_page == 866 || code_page == 10000;
}

// Builds the table of a single-byte code page through iconv; bytes iconv rejects keep
// their windows-1252 meaning.
std::unique_ptr<Table> MakeTable(int code_page) {
  auto table = std::make_unique<Table>(Windows1252());
  const QByteArray name = code_page == 10000 ? QByteArray("MACINTOSH")
                                             : QByteArray("CP") + QByteArray::number(code_page);
  iconv_t cd = iconv_open("UTF-16LE", name.constData());
  if (cd == iconv_t(-1)) return table;
  for (int b = 128; b < 256; ++b) {
    char in = char(b);
    char out[8];
    char* in_ptr = &in;
    char* out_ptr = out;
    size_t in_left = 1;
    size_t out_left = sizeof(out);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != size_t(-1) &&
        out_left == sizeof(out) - 2) {
      (*table)[b] = char16_t(uchar(out[0]) | (uchar(out[1]) << 8));
    }
  }
  iconv_close(cd);
  return table;
}

}  // namespace

QChar DecodeCodePageByte(int code_page, unsigned char byte) {
  if (byte < 128 || code_page == 1252 || !IsSingleByte(code_page)) {
    return QChar(Windows1252()[byte]);
  }
  static QMutex mutex;
  static QHash<int, std::shared_ptr<Table>> tables;
  QMutexLocker lock(&mutex);
  auto it = tables.find(code_page);
  if (it == tables.end())
    it = tables.insert(code_page, std::shared_ptr<Table>(MakeTable(code_page)));
  return QChar((**it)[byte]);
}

int CodePageOfCharset(int charset) {
  switch (charset) {
    case 0:
      return 1252;
    case 1:
      return 0;  // default charset: the document's code page
    case 2:
      return 0;  // symbol
    case 77:
      return 10000;
    case 161:
      return 1253;
    case 162:
      return 1254;
    case 163:
      return 1258;
    case 177:
      return 1255;
    case 178:
      return 1256;
    case 186:
      return 1257;
    case 204:
      return 1251;
    case 222:
      return 874;
    case 238:
      return 1250;
    case 254:
      return 437;
    case 255:
      return 850;
    default:
      return 0;
  }
}

}  // namespace karvista::richtext
