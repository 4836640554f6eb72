#include "generator/classic_pages.h"

#include <optional>

#include "base/text_helpers.h"
#include "generator/content_pages.h"
#include "generator/document_files.h"
#include "generator/html_text.h"
#include "generator/page_frame.h"
#include "generator/picture_writer.h"
#include "generator/server_files.h"

namespace karvista::generator {
namespace {

QString Num(int v) { return QString::number(v); }

bool Is(const QString& value, const char* name) {
  return value.trimmed().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

const QString kItemTable =
    QStringLiteral("<table border=\"0\" cellpadding=\"0\" cellspacing=\"10\" width=\"100%\">");

// A text cell: the bold heading (when set), a line break and the text lines. The heading is
// plain text unless heading_is_html (a link around the escaped title).
void TextCell(PageFile& f, const QString& width, const QString& heading, const QStringList& text,
              bool heading_is_html = false) {
  QString open = QStringLiteral("<td width=\"") + width +
                 QStringLiteral("\" valign=\"top\"><font face=\"Arial\">");
  if (!heading.isEmpty())
    open += QStringLiteral("<strong>") + (heading_is_html ? heading : Html(heading)) +
            QStringLiteral("</strong><br>");
  // The cell opens on the text's first line and closes on its last, so that a one-line
  // text stands in one line with its cell.
  const QString close = QStringLiteral("</font></td>");
  if (text.isEmpty()) {
    f.WriteLine(open + close);
    return;
  }
  for (int i = 0; i < text.size(); ++i)
    f.WriteLine((i == 0 ? open : QString()) + text[i] + (i + 1 == text.size() ? close : QString()));
}

void PictureCell(PageFile& f, const QString& width, const QString& picture) {
  f.WriteLine(QStringLiteral("<td width=\"") + width +
              QStringLiteral("\" valign=\"top\" align=\"center\">") + picture +
              QStringLiteral("</td>"));
}

// One item row as on "Unser Haus": text, a narrow gap, the picture.
void ItemRow(PageFile& f, const QString& heading, const QStringList& text, const QString& picture) {
  f.WriteLine(QStringLiteral("<tr>"));
  TextCell(f, QStringLiteral("50%"), heading, text);
  f.WriteLine(QStringLiteral("<td width=\"1%\"></td>"));
  PictureCell(f, QStringLiteral("49%"), picture);
  f.WriteLine(QStringLiteral("</tr>"));
}

// An item row whose picture stands by its position `bl`: left, right, or centred above.
void PositionedItemRow(PageFile& f, const QString& bl, const QString& heading,
                       const QStringList& text, const QString& picture) {
  if (picture.isEmpty()) {
    f.WriteLine(QStringLiteral("<tr>"));
    TextCell(f, QStringLiteral("100%"), heading, text);
    f.WriteLine(QStringLiteral("</tr>"));
    return;
  }
  if (Is(bl, "Links")) {
    f.WriteLine(QStringLiteral("<tr>"));
    PictureCell(f, QStringLiteral("49%"), picture);
    f.WriteLine(QStringLiteral("<td width=\"1%\"></td>"));
    TextCell(f, QStringLiteral("50%"), heading, text);
    f.WriteLine(QStringLiteral("</tr>"));
  } else if (Is(bl, "Rechts")) {
    ItemRow(f, heading, text, picture);
  } else {
    f.WriteLine(QStringLiteral("<tr>"));
    PictureCell(f, QStringLiteral("100%"), picture);
    f.WriteLine(QStringLiteral("</tr>"));
    f.WriteLine(QStringLiteral("<tr>"));
    TextCell(f, QStringLiteral("100%"), heading, text);
    f.WriteLine(QStringLiteral("</tr>"));
  }
}

int HalfWidth(const GenerationContext& ctx) {
  return PictureWidthFor(ctx, QStringLiteral("Links"));
}

QString Page(const GenerationContext& ctx, const QString& base) {
  return base + ctx.page_extension;
}

void Sitemap(GenerationContext& ctx, const QString& page_file, const QString& priority) {
  if (!ctx.preview_mode) AddSitemapEntry(ctx, page_file, priority);
}

}  // namespace

void WriteClassicHomePage(ClassicRun& run) {
  GenerationContext& ctx = run.ctx;
  const QString title1 = ctx.allgemein.String(QStringLiteral("Titel1"));
  Sitemap(ctx, Page(ctx, QStringLiteral("index")), QStringLiteral("1.0"));
  ClassicPage page(run, QStringLiteral("start.htm"), QStringLiteral("Startseite"), title1);
  PageFile& f = page.file();
  if (!title1.isEmpty())
    f.WriteLine(QStringLiteral("<p align=\"center\"><font face=\"Arial\"><strong><big><marquee>") +
                Html(title1) + QStringLiteral("</marquee></big></strong></font></p>"));
  const QString window_title = ctx.allgemein.String(QStringLiteral("Fenster"));
  std::vector<ClassicFurtherGroup> further;
  int n = 0;
  for (const SiteRow& row : ctx.source.Rows(QStringLiteral("home"))) {
    ++n;
    if (row.IsParked()) continue;
    const QString stem = QStringLiteral("home-") + Num(n);
    const QString title2 = row.String(QStringLiteral("Titel2"));
    if (!title2.isEmpty())
      f.WriteLine(QStringLiteral("<p align=\"center\"><font face=\"Arial\"><big><strong>") +
                  Html(title2) + QStringLiteral("</strong></big></font></p>"));
    const QString bl = row.String(QStringLiteral("Bl"));
    const QString picture = ClassicPicture(run, {QStringLiteral("home"), &row, stem, window_title,
                                                 int(ctx.CentreWidth() * 47 / 100), QString()});
    const QStringList text = ClassicTextLines(row.String(QStringLiteral("Text")));
    f.WriteLine(kItemTable);
    f.WriteLine(QStringLiteral("<tr>"));
    if (picture.isEmpty()) {
      TextCell(f, QStringLiteral("100%"), QString(), text);
    } else if (Is(bl, "Rechts")) {
      TextCell(f, QStringLiteral("53%"), QString(), text);
      PictureCell(f, QStringLiteral("47%"), picture);
    } else {
      PictureCell(f, QStringLiteral("47%"), picture);
      TextCell(f, QStringLiteral("53%"), QString(), text);
    }
    f.WriteLine(QStringLiteral("</tr>"));
    f.WriteLine(QStringLiteral("</table>"));
    further.push_back({QStringLiteral("whome"), row.key(), stem});
  }
  if (ctx.allgemein.Bool(QStringLiteral("ZeitenZeigen"))) WriteClassicOpeningHours(ctx, f);
  WriteClassicFurtherPictures(run, f, further, QString());
  ClassicFooter(run, f, ctx.allgemein.String(QStringLiteral("fusszeile")));
  page.Finish();
}

void WriteClassicHausPage(ClassicRun& run) {
  GenerationContext& ctx = run.ctx;
  const QString header = ctx.allgemein.String(QStringLiteral("UHheader"));
  const QString page_file = Page(ctx, QStringLiteral("haus"));
  Sitemap(ctx, page_file, QStringLiteral("0.5"));
  ClassicPage page(run, page_file, header, header);
  PageFile& f = page.file();
  ClassicHeading(f, header);
  const QString intro = ctx.source.Single(QStringLiteral("uhh")).String(QStringLiteral("Text"));
  if (!intro.isEmpty()) {
    f.WriteLine(QStringLiteral("<p><font face=\"Arial\"><strong>"));
    for (const QString& line : ClassicTextLines(intro)) f.WriteLine(line);
    f.WriteLine(QStringLiteral("</strong></font></p>"));
  }
  f.WriteLine(kItemTable);
  int n = 0;
  for (const SiteRow& row : ctx.source.Rows(QStringLiteral("uh"))) {
    ++n;
    if (row.IsParked()) continue;
    const QString heading = row.String(QStringLiteral("Header"));
    const QString picture =
        ClassicPicture(run, {QStringLiteral("uh"), &row, QStringLiteral("haus-") + Num(n), heading,
                             HalfWidth(ctx), QString()});
    ItemRow(f, heading, ClassicTextLines(row.String(QStringLiteral("Text"))), picture);
  }
  f.WriteLine(QStringLiteral("</table>"));
  ClassicFooter(run, f, ctx.source.Single(QStringLiteral("uhf")).String(QStringLiteral("Footer")));
  page.Finish();
}

void WriteClassicTeamPage(ClassicRun& run) {
  GenerationContext& ctx = run.ctx;
  const QString header = ctx.allgemein.String(QStringLiteral("TeamHeader"));
  const QString page_file = Page(ctx, QStringLiteral("team"));
  Sitemap(ctx, page_file, QStringLiteral("0.3"));
  ClassicPage page(run, page_file, header, header);
  PageFile& f = page.file();
  ClassicHeading(f, header);
  f.WriteLine(kItemTable);
  int n = 0;
  for (const SiteRow& row : ctx.source.Rows(QStringLiteral("team"))) {
    ++n;
    if (row.IsParked()) continue;
    const QString name = row.String(QStringLiteral("Name"));
    const QString picture =
        ClassicPicture(run, {QStringLiteral("team"), &row, QStringLiteral("team-") + Num(n), name,
                             HalfWidth(ctx), QString()});
    QStringList text;
    const QString mail = row.String(QStringLiteral("Mail")).trimmed();
    if (!mail.isEmpty())
      text << QStringLiteral("<a href=\"mailto:") + Attr(mail) + QStringLiteral("\">") +
                  Html(mail) + QStringLiteral("</a><br>");
    text << ClassicTextLines(row.String(QStringLiteral("Text")));
    f.WriteLine(QStringLiteral("<tr>"));
    PictureCell(f, QStringLiteral("30%"), picture);
    TextCell(f, QStringLiteral("70%"), name, text);
    f.WriteLine(QStringLiteral("</tr>"));
  }
  f.WriteLine(QStringLiteral("</table>"));
  ClassicFooter(run, f, ctx.allgemein.String(QStringLiteral("TeamFooterText")));
  page.Finish();
}

void WriteClassicServicePage(ClassicRun& run) {
  GenerationContext& ctx = run.ctx;
  const QString header = ctx.allgemein.String(QStringLiteral("ServiceHeader"));
  const QString page_file = Page(ctx, QStringLiteral("service"));
  Sitemap(ctx, page_file, QStringLiteral("0.5"));
  ClassicPage page(run, page_file, header, header);
  PageFile& f = page.file();
  ClassicHeading(f, header);
  const struct {
    const char* table;
    const char* heading_field;
    const char* stem;
  } columns[] = {{"serl", "ServiceL", "service-"}, {"serr", "ServiceR", "servicer-"}};
  for (const auto& column : columns) {
    const QString sub = ctx.allgemein.String(QLatin1String(column.heading_field));
    if (!sub.isEmpty())
      f.WriteLine(QStringLiteral("<p><font face=\"Arial\"><big><strong>") + Html(sub) +
                  QStringLiteral("</strong></big></font></p>"));
    f.WriteLine(kItemTable);
    int n = 0;
    for (const SiteRow& row : ctx.source.Rows(QLatin1String(column.table))) {
      ++n;
      if (row.IsParked()) continue;
      // The entries of the right column have a text only.
      const QString title =
          row.Defines(QStringLiteral("Titel")) ? row.String(QStringLiteral("Titel")) : QString();
      const QString picture = ClassicPicture(
          run, {QLatin1String(column.table), &row, QLatin1String(column.stem) + Num(n), title,
                HalfWidth(ctx), QString()});
      f.WriteLine(QStringLiteral("<tr>"));
      if (picture.isEmpty()) {
        TextCell(f, QStringLiteral("100%"), title,
                 ClassicTextLines(row.String(QStringLiteral("Text"))));
      } else {
        PictureCell(f, QStringLiteral("30%"), picture);
        TextCell(f, QStringLiteral("70%"), title,
                 ClassicTextLines(row.String(QStringLiteral("Text"))));
      }
      f.WriteLine(QStringLiteral("</tr>"));
    }
    f.WriteLine(QStringLiteral("</table>"));
  }
  page.Finish();
}

void WriteClassicWarrantyPage(ClassicRun& run) {
  GenerationContext& ctx = run.ctx;
  const QString header = ctx.allgemein.String(QStringLiteral("GarantieHeader"));
  const QString page_file = Page(ctx, QStringLiteral("gar"));
  Sitemap(ctx, page_file, QStringLiteral("0.5"));
  ClassicPage page(run, page_file, header, header);
  PageFile& f = page.file();
  ClassicHeading(f, header);
  f.WriteLine(kItemTable);
  for (const SiteRow& row : ctx.source.Rows(QStringLiteral("garantie"))) {
    if (row.IsParked()) continue;
    f.WriteLine(QStringLiteral("<tr>"));
    TextCell(f, QStringLiteral("100%"), row.String(QStringLiteral("Titel")),
             ClassicTextLines(row.String(QStringLiteral("Text"))), true);
    f.WriteLine(QStringLiteral("</tr>"));
  }
  f.WriteLine(QStringLiteral("</table>"));
  page.Finish();
}

void WriteClassicDirectionsPage(ClassicRun& run) {
  GenerationContext& ctx = run.ctx;
  const QString header = ctx.allgemein.String(QStringLiteral("AnfahrtHeader"));
  const QString page_file = Page(ctx, QStringLiteral("anfahrt"));
  Sitemap(ctx, page_file, QStringLiteral("0.1"));
  ClassicPage page(run, page_file, header, header);
  PageFile& f = page.file();
  ClassicHeading(f, header);
  const SiteRow sketch = ctx.source.Single(QStringLiteral("anfahrt"));
  if (sketch.IsValid()) {
    const QString picture =
        ClassicPicture(run, {QStringLiteral("anfahrt"), &sketch, QStringLiteral("anfahrt"),
                             QStringLiteral("Anfahrtsskizze"), ctx.CentreWidth(), QString()});
    if (!picture.isEmpty())
      f.WriteLine(QStringLiteral("<p align=\"center\">") + picture + QStringLiteral("</p>"));
    const QStringList text = ClassicTextLines(sketch.String(QStringLiteral("Text")));
    if (!text.isEmpty()) {
      f.WriteLine(QStringLiteral("<p><font face=\"Arial\">"));
      for (const QString& line : text) f.WriteLine(line);
      f.WriteLine(QStringLiteral("</font></p>"));
    }
  }
  const QString location = ctx.settings.map_location.trimmed();
  if (!location.isEmpty()) {
    const QString base = Attr(ctx.settings.map_service_url) + QStringLiteral("?JUMPMODE=");
    const QString query = QStringLiteral("&amp;CUST=") + Attr(ctx.settings.map_account) +
                          QStringLiteral("&amp;VOLLINFOID=") + Attr(location);
    f.WriteLine(
        QStringLiteral("<p align=\"center\"><font face=\"Arial\"><a href=\"") + base +
        QStringLiteral("DETAILINFO") + query +
        QStringLiteral("\" target=\"_blank\">&raquo;&nbsp;Zur Karte</a>&nbsp;&nbsp;"
                       "<a href=\"") +
        base + QStringLiteral("ROUTING") + query +
        QStringLiteral("\" target=\"_blank\">&raquo;&nbsp;Zum Routenplaner</a></font></p>"));
  }
  page.Finish();
}

void WriteClassicLinksPage(ClassicRun& run) {
  GenerationContext& ctx = run.ctx;
  const QString header = ctx.allgemein.String(QStringLiteral("LHeader"));
  const QString page_file = Page(ctx, QStringLiteral("links"));
  Sitemap(ctx, page_file, QStringLiteral("0.1"));
  ClassicPage page(run, page_file, header, header);
  PageFile& f = page.file();
  ClassicHeading(f, header);
  f.WriteLine(kItemTable);
  int n = 0;
  for (const SiteRow& row : ctx.source.Rows(QStringLiteral("link"))) {
    ++n;
    if (row.IsParked()) continue;
    const QString url = Attr(WithScheme(row.String(QStringLiteral("URL")).trimmed()));
    QString title = row.String(QStringLiteral("Titel"));
    if (title.isEmpty()) title = QStringLiteral("Link");
    QString picture =
        ClassicPicture(run, {QStringLiteral("link"), &row, QStringLiteral("link-") + Num(n), title,
                             HalfWidth(ctx), QString()});
    // The picture itself leads to the address, as on the modern page.
    if (!picture.isEmpty() && !url.isEmpty() && !picture.startsWith(QLatin1String("<a ")))
      picture = QStringLiteral("<a href=\"") + url + QStringLiteral("\" target=\"_blank\">") +
                picture + QStringLiteral("</a>");
    const QString heading = url.isEmpty() ? Html(title)
                                          : QStringLiteral("<a href=\"") + url +
                                                QStringLiteral("\" target=\"_blank\">") +
                                                Html(title) + QStringLiteral("</a>");
    f.WriteLine(QStringLiteral("<tr>"));
    if (!picture.isEmpty()) PictureCell(f, QStringLiteral("30%"), picture);
    TextCell(f, picture.isEmpty() ? QStringLiteral("100%") : QStringLiteral("70%"), heading,
             ClassicTextLines(row.String(QStringLiteral("Text"))), true);
    f.WriteLine(QStringLiteral("</tr>"));
  }
  f.WriteLine(QStringLiteral("</table>"));
  page.Finish();
}

void WriteClassicFreePage(ClassicRun& run, const QString& number) {
  GenerationContext& ctx = run.ctx;
  const bool secured = number == QLatin1String("sec1");
  const QString table = secured ? QStringLiteral("tops1") : QStringLiteral("top") + number;
  const QString documents = QLatin1Char('d') + table;
  const QString header = ctx.allgemein.String(secured ? QStringLiteral("Topsec1Header")
                                                      : QStringLiteral("Top%1Header").arg(number));
  const QString root = secured ? QStringLiteral("../") : QString();
  const QString page_file =
      Page(ctx, secured ? QStringLiteral("gesichert/index") : QStringLiteral("top") + number);
  if (!secured) Sitemap(ctx, page_file, QStringLiteral("0.8"));
  const SiteRows rows = ctx.source.Rows(table);
  ClassicPage page(run, page_file, header, header, true, root);
  PageFile& f = page.file();
  ClassicHeading(f, header);
  const QString prefix = QStringLiteral("top") + number + QLatin1Char('-');
  // The items' pictures and files lie in the page's own folder; frame and footer refer to
  // the open ones.
  std::optional<AreaScope> area;
  if (secured) area.emplace(ctx, ProtectedArea());
  int n = 0;
  bool first = true;
  for (const SiteRow& row : rows) {
    ++n;
    if (row.IsParked()) continue;
    if (!first) f.WriteLine(QStringLiteral("<hr>"));
    first = false;
    QString heading = row.String(QStringLiteral("Titel"));
    if (heading.isEmpty()) heading = row.String(QStringLiteral("Header"));
    const QString stem = prefix + Num(n);
    const QString bl = row.String(QStringLiteral("bl"));
    const QString picture = ClassicPicture(
        run, {table, &row, stem, heading,
              Is(bl, "Links") || Is(bl, "Rechts") ? HalfWidth(ctx) : ctx.CentreWidth(), root});
    f.WriteLine(kItemTable);
    PositionedItemRow(f, bl, heading, ClassicTextLines(row.String(QStringLiteral("Text"))),
                      picture);
    f.WriteLine(QStringLiteral("</table>"));
    WriteClassicFurtherPictures(run, f, {{QLatin1Char('w') + table, row.key(), stem}}, root);
    bool intro = false;
    for (const SiteRow& doc : ctx.source.Details(documents, row.key())) {
      const QString file = DocumentSiteFile(ctx, documents, doc);
      if (file.isEmpty()) continue;
      if (!intro) {
        f.WriteLine(QStringLiteral(
            "<p align=\"center\"><font face=\"Arial\" size=\"2\">Weitere Informationen, zum "
            "Download bitte anklicken:</font></p>"));
        intro = true;
      }
      QString caption = doc.String(QStringLiteral("Text"));
      if (caption.isEmpty()) caption = QStringLiteral("Download");
      f.WriteLine(QStringLiteral("<p align=\"center\"><font face=\"Arial\" size=\"2\"><a "
                                 "target=\"_blank\" href=\"") +
                  ctx.AreaRef(root, Attr(file.mid(ctx.area.size()))) + QStringLiteral("\">") +
                  Html(caption) + QStringLiteral("</a></font></p>"));
    }
  }
  area.reset();
  ClassicFooter(run, f, rows.empty() ? QString() : rows.front().String(QStringLiteral("Footer")));
  page.Finish();
}

void WriteClassicGalleryPage(ClassicRun& run, const QString& number) {
  GenerationContext& ctx = run.ctx;
  const QString table = QStringLiteral("bg") + number;
  const QString header = ctx.allgemein.String(QStringLiteral("BG%1Header").arg(number));
  const QString page_file = Page(ctx, QStringLiteral("galerie") + number);
  Sitemap(ctx, page_file, QStringLiteral("0.8"));
  ClassicPage page(run, page_file, header, header);
  PageFile& f = page.file();
  ClassicHeading(f, header);
  int n = 0;
  for (const SiteRow& row : ctx.source.Rows(table)) {
    ++n;
    if (row.IsParked()) continue;
    const QString title = row.String(QStringLiteral("Titel"));
    if (!title.isEmpty())
      f.WriteLine(QStringLiteral("<p align=\"center\"><font face=\"Arial\"><big><strong>") +
                  Html(title) + QStringLiteral("</strong></big></font></p>"));
    const QStringList text = ClassicTextLines(row.String(QStringLiteral("Text")));
    if (!text.isEmpty()) {
      f.WriteLine(QStringLiteral("<p align=\"center\"><font face=\"Arial\">"));
      for (const QString& line : text) f.WriteLine(line);
      f.WriteLine(QStringLiteral("</font></p>"));
    }
    WriteClassicFurtherPictures(
        run, f, {{QLatin1Char('w') + table, row.key(), QStringLiteral("bg") + Num(n)}}, QString(),
        false);
  }
  page.Finish();
}

void WriteClassicImprintPage(ClassicRun& run) {
  GenerationContext& ctx = run.ctx;
  const QString page_file = Page(ctx, QStringLiteral("impressum"));
  Sitemap(ctx, page_file, QStringLiteral("0.1"));
  ClassicPage page(run, page_file, QStringLiteral("Impressum"), QStringLiteral("Impressum"), false);
  PageFile& f = page.file();
  ClassicHeading(f, QStringLiteral("Impressum"));
  f.WriteLine(QStringLiteral("<p><font face=\"Arial\" size=\"2\">"));
  // The same lines as the modern imprint, with the line break of these pages.
  for (const QString& line : ImprintLines(ctx, QStringLiteral("<br>"))) f.WriteLine(line);
  f.WriteLine(QStringLiteral("</font></p>"));
  page.Finish();
}

void WriteClassicPrivacyPage(ClassicRun& run) {
  GenerationContext& ctx = run.ctx;
  const QString page_file = Page(ctx, QStringLiteral("datenschutz"));
  ClassicPage page(run, page_file, QStringLiteral("Datenschutzerklärung"),
                   QStringLiteral("Datenschutzerklärung"), false);
  PageFile& f = page.file();
  ClassicHeading(f, QStringLiteral("Datenschutzerklärung"));
  f.WriteLine(QStringLiteral("<p><font face=\"Arial\" size=\"2\">"));
  for (const QString& line : PrivacyLines(ctx)) f.WriteLine(line + QStringLiteral("<br>"));
  f.WriteLine(QStringLiteral("</font></p>"));
  page.Finish();
}

}  // namespace karvista::generator
