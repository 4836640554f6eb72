#include "richtext/font_conversion.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>

#include "base/error.h"
#include "richtext/rtf_reader.h"
#include "richtext/rtf_writer.h"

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

QString Quoted(const QString& identifier) {
  QString q = identifier;
  q.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

class Connection {
 public:
  explicit Connection(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (sqlite3_open_v2(name.constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      const QString reason = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
      sqlite3_close(db_);
      db_ = nullptr;
      throw Error(QStringLiteral("Die Tabelle %1 konnte nicht geöffnet werden: %2")
                      .arg(QDir::toNativeSeparators(path), reason));
    }
    sqlite3_busy_timeout(db_, 5000);
  }
  ~Connection() { sqlite3_close(db_); }
  sqlite3* get() const { return db_; }
  QString LastError() const { return QString::fromUtf8(sqlite3_errmsg(db_)); }

 private:
  sqlite3* db_ = nullptr;
};

class Statement {
 public:
  Statement(sqlite3* db, const QString& sql) {
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt_, nullptr) != SQLITE_OK) {
      stmt_ = nullptr;
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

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
  Connection connection(path);
  sqlite3* db = connection.get();
  auto fail = [&](const QString& reason) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw Error(QStringLiteral("Die Schriftarten in %1.%2 konnten nicht umgestellt werden: %3")
                    .arg(table, field, reason));
  };
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    fail(connection.LastError());
  }
  Statement select(db,
                   QStringLiteral("SELECT rowid, %1 FROM %2").arg(Quoted(field), Quoted(table)));
  Statement update(
      db,
      QStringLiteral("UPDATE %2 SET %1 = ?1 WHERE rowid = ?2").arg(Quoted(field), Quoted(table)));
  if (!select.get() || !update.get()) fail(connection.LastError());
  QList<std::pair<qint64, QString>> changes;
  QList<bool> was_blob;
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    const int type = sqlite3_column_type(select.get(), 1);
    if (type != SQLITE_TEXT && type != SQLITE_BLOB) continue;
    const auto* data = static_cast<const char*>(sqlite3_column_blob(select.get(), 1));
    const int size = sqlite3_column_bytes(select.get(), 1);
    QString text = QString::fromUtf8(data, size);
    if (ConvertRichTextFontsInText(&text)) {
      changes.append({sqlite3_column_int64(select.get(), 0), text});
      was_blob.append(type == SQLITE_BLOB);
    }
  }
  if (rc != SQLITE_DONE) fail(connection.LastError());
  for (qsizetype i = 0; i < changes.size(); ++i) {
    const QByteArray bytes = changes[i].second.toUtf8();
    sqlite3_reset(update.get());
    // The field keeps its storage class.
    if (was_blob[i]) {
      sqlite3_bind_blob(update.get(), 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_text(update.get(), 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    sqlite3_bind_int64(update.get(), 2, changes[i].first);
    if (sqlite3_step(update.get()) != SQLITE_DONE) fail(connection.LastError());
  }
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    fail(connection.LastError());
  }
  return int(changes.size());
}

}  // namespace karvista::richtext
