#include "generator/document_files.h"

#include <QFileInfo>

#include "generator/html_text.h"
#include "store/site_fields.h"

namespace karvista::generator {

QString NumberedFileName(const QString& name, int number) {
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  const QString suffix = QStringLiteral("-%1").arg(number);
  if (dot <= 0) return name + suffix;
  return name.left(dot) + suffix + name.mid(dot);
}

QString DocumentSiteFile(GenerationContext& ctx, const QString& table, const SiteRow& doc) {
  const QString key = ctx.area + table + QLatin1Char('#') + QString::number(doc.key());
  const auto known = ctx.document_files.constFind(key);
  if (known != ctx.document_files.cend()) return known.value();
  const QString name = FileNameOfPath(doc.String(store::fields::kDateiPfad).trimmed());
  if (name.isEmpty() || doc.BlobSize(store::fields::kDatei) <= 0) return QString();
  // The stored name becomes a file of the site: no way out of data/.
  if (name.contains(QLatin1String("..")) || name.startsWith(QLatin1Char('.'))) return QString();
  const QByteArray bytes = ctx.source.Blob(table, doc.key(), store::fields::kDatei);
  if (bytes.isEmpty()) return QString();
  // A web space may compare names without regard to case, so "Preise.pdf" and "preise.pdf"
  // clash as well.
  auto taken = [&ctx](const QString& file) {
    for (const QString& used : ctx.document_files)
      if (used.compare(file, Qt::CaseInsensitive) == 0) return true;
    return ctx.WasSaved(file);
  };
  QString file = ctx.AreaFile(QStringLiteral("data/") + name);
  for (int number = 2; taken(file); ++number)
    file = ctx.AreaFile(QStringLiteral("data/") + NumberedFileName(name, number));
  ctx.SaveSiteFile(file, bytes);
  ctx.document_files.insert(key, file);
  return file;
}

}  // namespace karvista::generator
