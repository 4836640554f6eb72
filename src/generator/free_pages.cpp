#include <optional>

#include "generator/content_pages.h"
#include "generator/document_files.h"
#include "generator/html_text.h"
#include "generator/page_frame.h"
#include "generator/picture_writer.h"
#include "generator/server_files.h"

namespace karvista::generator {
namespace {

int FreePageNumber(const QString& number) {
  if (number == QLatin1String("sec1")) return store::page::kProtected;
  return store::FreePagePageNumber(number.toInt());
}

}  // namespace

void WriteFreePage(GenerationContext& ctx, const QString& number) {
  const bool secured = number == QLatin1String("sec1");
  const QString table = secured ? QStringLiteral("tops1") : QStringLiteral("top") + number;
  const QString pictures = QLatin1Char('w') + table;
  const QString documents = QLatin1Char('d') + table;
  const QString header = ctx.allgemein.String(secured ? QStringLiteral("Topsec1Header")
                                                      : QStringLiteral("Top%1Header").arg(number));
  const QString root = secured ? QStringLiteral("../") : QString();
  const QString page_file =
      (secured ? QStringLiteral("gesichert/index") : QStringLiteral("top") + number) +
      ctx.page_extension;
  const SiteRows rows = ctx.source.Rows(table);

  ctx.keywords.clear();
  for (const SiteRow& row : rows) {
    if (row.IsParked()) continue;
    const QString t = row.String(QStringLiteral("Titel"));
    if (!t.isEmpty()) ctx.keywords << t;
  }
  if (!ctx.preview_mode && !secured) AddSitemapEntry(ctx, page_file, QStringLiteral("0.8"));
  PageFile f(ctx.OutputPath(page_file));
  PageHeadWriter(ctx, f, header, page_file, FreePageNumber(number), true, root);
  f.WriteLine(QStringLiteral("<div class=\"inhalt\">"));
  if (!header.isEmpty())
    f.WriteLine(QStringLiteral("<h1 class=\"u1\">") + Html(header) + QStringLiteral("</h1>"));
  const QString prefix = QStringLiteral("top") + number + QLatin1Char('-');
  // The items' pictures and files lie in the page's own folder; head and tail refer to the
  // open ones.
  std::optional<AreaScope> area;
  if (secured) area.emplace(ctx, ProtectedArea());
  int n = 0;
  bool first = true;
  for (const SiteRow& row : rows) {
    ++n;
    if (row.IsParked()) continue;
    if (!first) f.WriteLine(QStringLiteral("<hr />"));
    first = false;
    QString heading = row.String(QStringLiteral("Titel"));
    if (heading.isEmpty()) heading = row.String(QStringLiteral("Header"));
    f.WriteLine(QStringLiteral("<h2 class=\"u2\">") + Html(heading) + QStringLiteral("</h2>"));
    const QString stem = prefix + QString::number(n);
    const QString bl = row.String(QStringLiteral("bl"));
    PictureRequest request{
        table, &row, stem, stem, heading, PositionClass(bl), PictureWidthFor(ctx, bl), root};
    const QString picture = ContentPicture(ctx, request);
    if (!picture.isEmpty()) f.WriteLine(picture);
    f.WriteLine(QStringLiteral("<p>"));
    WriteFormattedText(f, row.String(QStringLiteral("Text")));
    f.WriteLine(QStringLiteral("</p>"));
    f.WriteLine(QStringLiteral("<div class=\"clearfloats\"></div>"));
    WriteFurtherPictures(ctx, f, pictures, row.Int(QStringLiteral("ID")), stem, stem, root, true,
                         heading);
    const SiteRows docs = ctx.source.Details(documents, row.Int(QStringLiteral("ID")));
    bool intro = false;
    for (const SiteRow& doc : docs) {
      const QString file = DocumentSiteFile(ctx, documents, doc);
      if (file.isEmpty()) continue;
      if (!intro) {
        f.WriteLine(QStringLiteral(
            "<p class=\"wbilder\"><br />Weitere Informationen, zum Download bitte anklicken:<p>"));
        intro = true;
      }
      QString caption = doc.String(QStringLiteral("Text"));
      if (caption.isEmpty()) caption = QStringLiteral("Download");
      f.WriteLine(QStringLiteral("<p class=\"wbilder\"><a target=\"_blank\" href=\"") +
                  ctx.AreaRef(root, Attr(file.mid(ctx.area.size()))) + QStringLiteral("\">") +
                  Html(caption) + QStringLiteral("</a><br /></p>"));
    }
  }
  area.reset();
  const QString footer = rows.empty() ? QString() : rows.front().String(QStringLiteral("Footer"));
  f.WriteLine(QStringLiteral("<h3 class=\"fuss\">") + Html(footer) + QStringLiteral("</h3>"));
  f.WriteLine(QStringLiteral("</div>"));
  PageTailWriter(ctx, f, root, page_file);
  f.Close();
}

void WriteGalleryPage(GenerationContext& ctx, const QString& number) {
  const QString table = QStringLiteral("bg") + number;
  const QString header = ctx.allgemein.String(QStringLiteral("BG%1Header").arg(number));
  const QString page_file = QStringLiteral("galerie") + number + ctx.page_extension;
  const SiteRows rows = ctx.source.Rows(table);
  ctx.keywords.clear();
  for (const SiteRow& row : rows) {
    if (row.IsParked()) continue;
    const QString t = row.String(QStringLiteral("Titel"));
    if (!t.isEmpty()) ctx.keywords << t;
  }
  if (!ctx.preview_mode) AddSitemapEntry(ctx, page_file, QStringLiteral("0.8"));
  PageFile f(ctx.OutputPath(page_file));
  PageHeadWriter(ctx, f, header, page_file, 34, true, QString());
  f.WriteLine(QStringLiteral("<div class=\"inhalt\">"));
  if (!header.isEmpty())
    f.WriteLine(QStringLiteral("<h1>") + Html(header) + QStringLiteral("</h1>"));
  int n = 0;
  for (const SiteRow& row : rows) {
    ++n;
    if (row.IsParked()) continue;
    const QString title = row.String(QStringLiteral("Titel"));
    if (!title.isEmpty())
      f.WriteLine(QStringLiteral("<h2>") + Html(title) + QStringLiteral("</h2>"));
    const QString text = row.String(QStringLiteral("Text"));
    if (!text.isEmpty()) {
      f.WriteLine(QStringLiteral("<p>"));
      WriteFormattedText(f, text);
      f.WriteLine(QStringLiteral("</p>"));
    }
    const QString group = QStringLiteral("bg") + QString::number(n);
    f.WriteLine(QStringLiteral("<div class=\"wbilder center\">"));
    WriteFurtherPictures(ctx, f, QLatin1Char('w') + table, row.Int(QStringLiteral("ID")), group,
                         group, QString(), false, title);
    f.WriteLine(QStringLiteral("</div>"));
    f.WriteLine(QStringLiteral("<div class=\"clearfloats\"></div>"));
  }
  f.WriteLine(QStringLiteral("</div>"));
  PageTailWriter(ctx, f, QString(), page_file);
  f.Close();
}

}  // namespace karvista::generator
