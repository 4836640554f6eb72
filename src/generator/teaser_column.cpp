#include "base/text_helpers.h"
#include "generator/html_text.h"
#include "generator/page_frame.h"
#include "generator/picture_scaler.h"
#include "generator/picture_writer.h"

namespace karvista::generator {

QStringList MemoLines(const QString& text) {
  if (text.isEmpty()) return {};
  if (text.startsWith(QLatin1String("{\\rtf"))) return FormattedTextLines(text);
  return HtmlLines(text);
}

namespace {

QString TeaserPicture(GenerationContext& ctx, const SiteRow& row, const QString& table,
                      const QString& side, int number, int column_width,
                      const QString& root_prefix) {
  if (!HasPicture(row)) return QString();
  const QString ext = FileExtension(row.String(QStringLiteral("Bild-Pfad")));
  const QString name =
      QStringLiteral("teaser-") + side + QLatin1Char('-') + QString::number(number) + ext;
  const QString file = QStringLiteral("images/") + name;
  // The column stands on every page: its picture is read for the first page only.
  QByteArray bytes;
  if (!ctx.WasSaved(file)) {
    bytes = ctx.source.Blob(table, row.key(), QStringLiteral("Bild"));
    if (bytes.isEmpty()) return QString();
  }
  const int b = row.Int(QStringLiteral("Breite"));
  const int h = row.Int(QStringLiteral("Hoehe"));
  const bool fits = b <= column_width || column_width <= 0;
  const int w = fits ? b : column_width;
  const int hh = fits ? h : ScaledSize(h, column_width, b);
  // The picture may be the box's link: it is named by the box's heading, else the site's.
  QString heading = row.String(QStringLiteral("Header1"));
  if (heading.isEmpty()) heading = ctx.allgemein.String(QStringLiteral("Fenster"));
  const QString header = Attr(heading);
  if (!ctx.preview_mode) {
    ctx.SaveSiteFile(file, bytes);
    const QString src =
        fits ? ctx.SiteRef(root_prefix, file)
             : ctx.SiteRef(root_prefix, QStringLiteral("images/showthump.php?b=") +
                                            QString::number(column_width) +
                                            QStringLiteral("&amp;ex=t&amp;p=") + name);
    return QStringLiteral("<img border=\"0\" title=\"") + header + QStringLiteral("\" alt=\"") +
           header + QStringLiteral("\" src=\"") + src + QStringLiteral("\" width=\"") +
           QString::number(w) + QStringLiteral("\" height=\"") + QString::number(hh) +
           QStringLiteral("\"  />");
  }
  // The preview keeps the column picture at the size the column shows.
  QByteArray out = bytes;
  if (!fits && ctx.scaler && !ctx.WasSaved(file)) {
    const QByteArray scaled = ctx.scaler->Scale(bytes, column_width, 0, ext);
    if (!scaled.isEmpty()) out = scaled;
  }
  ctx.SaveSiteFile(file, out);
  return QStringLiteral("<img class=\"infopic\" src=\"") + ctx.SiteRef(root_prefix, file) +
         QStringLiteral("\" WIDTH=\"") + QString::number(w) + QStringLiteral("\" HEIGHT=\"") +
         QString::number(hh) + QStringLiteral("\" alt=\"") + header +
         QStringLiteral("\" title=\"") + header +
         (fits ? QStringLiteral("\" >") : QStringLiteral("\" />"));
}

}  // namespace

void WriteTeaserColumn(GenerationContext& ctx, PageFile& file, const QString& root_prefix,
                       const QString& side) {
  const bool left = side == QLatin1String("l");
  const QString table = left ? QStringLiteral("tl") : QStringLiteral("tr");
  const int column_width =
      ctx.lay.Int(left ? QStringLiteral("BreiteLinksInnen") : QStringLiteral("BreiteRechtsInnen"));
  int number = 0;
  for (const SiteRow& row : ctx.source.Rows(table)) {
    ++number;
    if (row.IsParked()) {
      file.WriteLine(QStringLiteral("<p></p>"));
      continue;
    }
    file.WriteLine(left ? QStringLiteral("<div class=\"infoboxlinks\">")
                        : QStringLiteral("<div class=\"infoboxrechts\">"));
    const QString header = row.Html(QStringLiteral("Header1"));
    if (!header.isEmpty())
      file.WriteLine(QStringLiteral("<h1 class=\"infoheader\">") + header +
                     QStringLiteral("</h1>"));
    const LinkTarget target =
        TargetOfPageNumber(ctx, row.Int(QStringLiteral("Ziel"), -1), root_prefix);
    const QString picture = TeaserPicture(ctx, row, table, side, number, column_width, root_prefix);
    if (!picture.isEmpty()) {
      if (target.href.isEmpty())
        file.WriteLine(picture);
      else
        file.WriteLine(QStringLiteral("<a href=\"") + target.href + QStringLiteral("\" target=\"") +
                       target.window + QStringLiteral("\">") + picture + QStringLiteral("</a>"));
    }
    file.WriteLine(QStringLiteral("<p>"));
    for (const QString& line : MemoLines(row.String(QStringLiteral("Text")))) file.WriteLine(line);
    file.WriteLine(QStringLiteral("</p>"));
    // Only a box that leads somewhere gets its "mehr" link.
    if (!target.href.isEmpty())
      file.WriteLine(QStringLiteral("<p class=\"right\"><a class=\"wtext\" href=\"") + target.href +
                     QStringLiteral("\">mehr &gt;&gt;</a></p>"));
    file.WriteLine(QStringLiteral("</div>"));
  }
}

}  // namespace karvista::generator
