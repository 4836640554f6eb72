// libFuzzer target: any byte string read as the content of a rich-text field must give a
// document (and from it HTML and RTF) without crashing, hanging or reading out of bounds.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "richtext/html_export.h"
#include "richtext/rtf_reader.h"
#include "richtext/rtf_writer.h"
#include "richtext/text_macros.h"

using namespace karvista::richtext;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  // A memo field may hold any character; Latin-1 keeps every byte as one.
  const QString text = QString::fromLatin1(bytes);
  Document doc = ReadRichText(text);
  const QString html = DocumentToHtmlFragment(doc);
  (void)RewriteLegacyFontSizes(ExpandTextMacros(html, HtmlVariant::kDesktop));
  (void)ExpandTextMacros(html, HtmlVariant::kMobile);
  (void)RichTextToHtml(QString::fromUtf8(bytes), HtmlVariant::kMobile);

  // The writer must give RTF that reads again; picture decoding is the image library's
  // business, so pictures are left out here.
  auto drop_pictures = [](Paragraph& p) {
    for (Run& run : p.runs) run.picture.reset();
  };
  for (Block& block : doc.blocks) {
    if (block.paragraph) drop_pictures(*block.paragraph);
    if (!block.table) continue;
    for (TableRow& row : block.table->rows) {
      for (TableCell& cell : row.cells) {
        for (Paragraph& p : cell.paragraphs) drop_pictures(p);
      }
    }
  }
  const Document again = ReadRtf(WriteRtf(doc));
  (void)again.PlainText();
  return 0;
}
