#include "richtext/font_conversion.h"

#include <QDir>
#include <QFileInfo>
#include <utility>
#include <vector>

#include "base/error.h"
#include "richtext/rtf_reader.h"
#include "richtext/rtf_writer.h"
#include "store/connection.h"
#include "store/schema.h"

namespace karvista::richtext {
namespace {

bool Convert(QString* font) {
  if (font->compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) != 0) return false;
  *font = QStringLiteral("Arial");
  return true;
}

bool ConvertParagraph(Paragraph& p) {
  bool changed = false;
  for (Run& run : p.runs) changed |= Convert(&run.format.font);
  return changed;
}

}  // namespace

bool ConvertRichTextFontsInText(QString* stored_text) {
  if (!LooksLikeRtf(*stored_text)) return false;
  Document doc = ReadRtf(*stored_text);
  bool changed = Convert(&doc.default_font);
  for (Style& style : doc.styles) changed |= Convert(&style.format.font);
  for (Block& block : doc.blocks) {
    if (block.paragraph) changed |= ConvertParagraph(*block.paragraph);
    if (block.table) {
      for (TableRow& row : block.table->rows) {
        for (TableCell& cell : row.cells) {
          for (Paragraph& p : cell.paragraphs) changed |= ConvertParagraph(p);
        }
      }
    }
  }
  if (!changed) return false;
  *stored_text = WriteRtf(doc);
  return true;
}

int ConvertRichTextFonts(const QString& data_directory, const QString& table,
                         const QString& field) {
  const QString path = QDir(data_directory).filePath(table.toLower() + QStringLiteral(".adt"));
  if (!QFileInfo::exists(path)) {
    throw Error(
        QStringLiteral("Die Tabelle %1 wurde nicht gefunden.").arg(QDir::toNativeSeparators(path)));
  }
  // Through the table engine, so its locks and checks apply as for every other change.
  store::Connection connection(data_directory);
  try {
    connection.Connect();
    const store::Rows rows =
        connection.Query(QStringLiteral("SELECT rowid AS kv_row, %1 FROM %2")
                             .arg(store::QuoteIdentifier(field), store::QuoteIdentifier(table)));
    std::vector<std::pair<qint64, QString>> changes;
    for (const store::Row& row : rows) {
      if (row.IsNull(field)) continue;
      QString text = row.String(field);
      if (ConvertRichTextFontsInText(&text))
        changes.emplace_back(row.Int(QStringLiteral("kv_row")), text);
    }
    if (changes.empty()) return 0;
    connection.Begin({table});
    try {
      for (const auto& [row, text] : changes)
        connection.Execute(QStringLiteral("UPDATE %1 SET %2 = :text WHERE rowid = :row")
                               .arg(store::QuoteIdentifier(table), store::QuoteIdentifier(field)),
                           {{QStringLiteral("text"), text}, {QStringLiteral("row"), row}});
      connection.Commit();
    } catch (...) {
      connection.Rollback();
      throw;
    }
    return int(changes.size());
  } catch (const Error& e) {
    throw Error(QStringLiteral("Die Schriftarten in %1.%2 konnten nicht umgestellt werden: %3")
                    .arg(table, field, e.message()));
  }
}

}  // namespace karvista::richtext
