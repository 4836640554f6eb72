#include "generator/content_pages.h"

#include <cmath>

#include "base/text_helpers.h"
#include "generator/html_text.h"
#include "generator/page_frame.h"
#include "generator/picture_writer.h"
#include "generator/server_files.h"

namespace karvista::generator {

QString PositionClass(const QString& bl) {
  const QString p = bl.trimmed();
  if (p.compare(QLatin1String("Rechts"), Qt::CaseInsensitive) == 0)
    return QStringLiteral(" class=\"right border pic\"");
  if (p.compare(QLatin1String("Links"), Qt::CaseInsensitive) == 0)
    return QStringLiteral(" class=\"left border pic\"");
  return QStringLiteral(" class=\"center border pic\"");
}

int PictureWidthFor(const GenerationContext& ctx, const QString& bl) {
  const QString p = bl.trimmed();
  const int w = ctx.CentreWidth();
  if (p.compare(QLatin1String("Rechts"), Qt::CaseInsensitive) == 0 ||
      p.compare(QLatin1String("Links"), Qt::CaseInsensitive) == 0)
    return int(std::lround(w / 2.0));
  return w;
}

void WriteFormattedText(PageFile& file, const QString& stored_text) {
  for (const QString& line : FormattedTextLines(stored_text)) file.WriteLine(line);
}

namespace {

void Line(PageFile& f, const QString& s) { f.WriteLine(s); }

// Opens a page: the sitemap entry when publishing, then the frame's head.
struct Page {
  Page(GenerationContext& ctx, const QString& base, const QString& description, int nr,
       bool indexable, const QString& priority, const QString& root_prefix = QString())
      : ctx_(ctx),
        page_file_(base + ctx.page_extension),
        root_(root_prefix),
        file_(ctx.OutputPath(page_file_)) {
    if (!ctx.preview_mode && !priority.isEmpty()) AddSitemapEntry(ctx, page_file_, priority);
    PageHeadWriter(ctx, file_, description, page_file_, nr, indexable, root_);
  }
  void Finish() {
    PageTailWriter(ctx_, file_, root_, page_file_);
    file_.Close();
  }
  PageFile& file() { return file_; }
  const QString& root() const { return root_; }

  GenerationContext& ctx_;
  QString page_file_;
  QString root_;
  PageFile file_;
};

void Heading(PageFile& f, const QString& text) {
  if (!text.isEmpty())
    Line(f, QStringLiteral("<h1 class=\"u1\">") + Html(text) + QStringLiteral("</h1>"));
}

void Paragraph(PageFile& f, const QString& stored_text) {
  Line(f, QStringLiteral("<p>"));
  WriteFormattedText(f, stored_text);
  Line(f, QStringLiteral("</p>"));
}

void HeadingKeywords(GenerationContext& ctx, const QString& table, const QString& field) {
  ctx.keywords.clear();
  for (const SiteRow& row : ctx.source.Rows(table)) {
    if (row.IsParked()) continue;  // a parked entry stays off the site
    const QString h = row.String(field);
    if (!h.isEmpty()) ctx.keywords << h;
  }
}

}  // namespace

void WriteHomePage(GenerationContext& ctx) {
  const QString title1 = ctx.allgemein.String(QStringLiteral("Titel1"));
  HeadingKeywords(ctx, QStringLiteral("home"), QStringLiteral("Titel2"));
  Page page(ctx, QStringLiteral("index"), title1, 0, true, QStringLiteral("1.0"));
  PageFile& f = page.file();
  Line(f, QStringLiteral("<div class=\"inhalt\">"));
  Heading(f, title1);
  const QString window_title = ctx.allgemein.String(QStringLiteral("Fenster"));
  int n = 0;
  for (const SiteRow& row : ctx.source.Rows(QStringLiteral("home"))) {
    ++n;
    if (row.IsParked()) continue;
    const QString bl = row.String(QStringLiteral("Bl"));
    const QString group = QStringLiteral("home-") + QString::number(n);
    Line(f, QStringLiteral("<h2 class=\"u2\">") + row.Html(QStringLiteral("Titel2")) +
                QStringLiteral("</h2>"));
    Line(f, QStringLiteral("<div class=\"inhalt center\">"));
    PictureRequest request{
        QStringLiteral("home"),   &row,       group, group, window_title, PositionClass(bl),
        PictureWidthFor(ctx, bl), page.root()};
    const QString picture = ContentPicture(ctx, request);
    if (!picture.isEmpty()) Line(f, picture);
    Paragraph(f, row.String(QStringLiteral("Text")));
    WriteFurtherPictures(ctx, f, QStringLiteral("whome"), row.Int(QStringLiteral("ID")), group,
                         group, page.root(), true, row.String(QStringLiteral("Titel2")));
    Line(f, QStringLiteral("</div>"));
    Line(f, QStringLiteral("<div class=\"clearfloats\"></div>"));
  }
  Line(f, QStringLiteral("<h3 class=\"fuss\">") + ctx.allgemein.Html(QStringLiteral("fusszeile")) +
              QStringLiteral("</h3>"));
  Line(f, QStringLiteral("</div>"));
  page.Finish();
}

void WriteHausPage(GenerationContext& ctx) {
  const QString header = ctx.allgemein.String(QStringLiteral("UHheader"));
  HeadingKeywords(ctx, QStringLiteral("uh"), QStringLiteral("Header"));
  Page page(ctx, QStringLiteral("haus"), header, 3, true, QStringLiteral("0.5"));
  PageFile& f = page.file();
  Line(f, QStringLiteral("<div class=\"inhalt\">"));
  Heading(f, header);
  const QString intro = ctx.source.Single(QStringLiteral("uhh")).String(QStringLiteral("Text"));
  if (!intro.isEmpty()) {
    Line(f, QStringLiteral("<div class=\"bold\"><h3>"));
    WriteFormattedText(f, intro);
    Line(f, QStringLiteral("</h3></div>"));
  }
  int n = 0;
  for (const SiteRow& row : ctx.source.Rows(QStringLiteral("uh"))) {
    ++n;
    if (row.IsParked()) continue;
    const QString heading = row.String(QStringLiteral("Header"));
    Line(f, QStringLiteral("<h2 class=\"u2\">") + Html(heading) + QStringLiteral("</h2>"));
    const QString stem = QStringLiteral("haus-") + QString::number(n);
    PictureRequest request{QStringLiteral("uh"),
                           &row,
                           stem,
                           stem,
                           heading,
                           QStringLiteral(" class=\"center border pic\""),
                           ctx.CentreWidth(),
                           page.root()};
    const QString picture = ContentPicture(ctx, request);
    if (!picture.isEmpty()) Line(f, picture);
    Paragraph(f, row.String(QStringLiteral("Text")));
  }
  Line(f, QStringLiteral("<h3 class=\"fuss\">") +
              ctx.source.Single(QStringLiteral("uhf")).Html(QStringLiteral("Footer")) +
              QStringLiteral("</h3>"));
  Line(f, QStringLiteral("</div>"));
  page.Finish();
}

void WriteTeamPage(GenerationContext& ctx) {
  const QString header = ctx.allgemein.String(QStringLiteral("TeamHeader"));
  HeadingKeywords(ctx, QStringLiteral("team"), QStringLiteral("Name"));
  Page page(ctx, QStringLiteral("team"), header, 4, true, QStringLiteral("0.3"));
  PageFile& f = page.file();
  Line(f, QStringLiteral("<div class=\"inhalt\">"));
  Heading(f, header);
  int n = 0;
  int written = 0;
  for (const SiteRow& row : ctx.source.Rows(QStringLiteral("team"))) {
    ++n;
    if (row.IsParked()) continue;
    ++written;
    const QString name = row.String(QStringLiteral("Name"));
    Line(f, QStringLiteral("<div class=\"teambild\">"));
    const QString stem = QStringLiteral("team-") + QString::number(n);
    PictureRequest request{
        QStringLiteral("team"), &row,       stem,
        QStringLiteral("team"), name,       QStringLiteral(" class=\"border pic\""),
        ctx.CentreWidth(),      page.root()};
    const QString picture = ContentPicture(ctx, request);
    if (!picture.isEmpty()) Line(f, picture);
    Line(f, QStringLiteral("</div>"));
    Line(f, written % 2 == 0 ? QStringLiteral("<div class=\"teamtext second\">")
                             : QStringLiteral("<div class=\"teamtext\">"));
    Line(f, QStringLiteral("<h2 class=\"u2\">") + Html(name) + QStringLiteral("</h2>"));
    const QString mail = row.String(QStringLiteral("Mail")).trimmed();
    if (!mail.isEmpty())
      Line(f, QStringLiteral("<p class=\"u2\"><a href=\"mailto:") + Attr(mail) +
                  QStringLiteral("\">") + Html(mail) + QStringLiteral("</a></p>"));
    Paragraph(f, row.String(QStringLiteral("Text")));
    Line(f, QStringLiteral("</div>"));
    Line(f, QStringLiteral("<div class=\"clearfloats\"></div>"));
  }
  Line(f, QStringLiteral("<h3 class=\"fuss\">") +
              ctx.allgemein.Html(QStringLiteral("TeamFooterText")) + QStringLiteral("</h3>"));
  Line(f, QStringLiteral("</div>"));
  page.Finish();
}

void WriteServicePage(GenerationContext& ctx) {
  const QString header = ctx.allgemein.String(QStringLiteral("ServiceHeader"));
  ctx.keywords.clear();
  for (const char* table : {"serl", "serr"}) {
    for (const SiteRow& row : ctx.source.Rows(QLatin1String(table))) {
      const QString t =
          row.Defines(QStringLiteral("Titel")) ? row.String(QStringLiteral("Titel")) : QString();
      if (!t.isEmpty()) ctx.keywords << t;
    }
  }
  Page page(ctx, QStringLiteral("service"), header, 5, true, QStringLiteral("0.5"));
  PageFile& f = page.file();
  Line(f, QStringLiteral("<div class=\"inhalt\">"));
  Heading(f, header);
  const struct {
    const char* table;
    const char* heading_field;
    const char* stem;
  } columns[] = {{"serl", "ServiceL", "service-"}, {"serr", "ServiceR", "servicer-"}};
  for (const auto& column : columns) {
    Line(f, QStringLiteral("<h2 class=\"u2s\">") +
                ctx.allgemein.Html(QLatin1String(column.heading_field)) + QStringLiteral("</h2>"));
    Line(f, QStringLiteral("<ul>"));
    int n = 0;
    for (const SiteRow& row : ctx.source.Rows(QLatin1String(column.table))) {
      ++n;
      if (row.IsParked()) continue;
      // The entries of the right column have a text only.
      const QString title =
          row.Defines(QStringLiteral("Titel")) ? row.String(QStringLiteral("Titel")) : QString();
      if (!title.isEmpty())
        Line(f, QStringLiteral("<li><h3>") + Html(title) + QStringLiteral("</h3></li>"));
      const QString stem = QLatin1String(column.stem) + QString::number(n);
      PictureRequest request{QLatin1String(column.table),
                             &row,
                             stem,
                             QStringLiteral("service"),
                             title,
                             QStringLiteral(" class=\"border pic\""),
                             PictureWidthFor(ctx, QStringLiteral("Links")),
                             page.root()};
      const QString picture = ContentPicture(ctx, request);
      if (!picture.isEmpty()) {
        Line(f, QStringLiteral("<div class=\"picleft\">"));
        Line(f, picture);
        Line(f, QStringLiteral("</div>"));
      }
      Paragraph(f, row.String(QStringLiteral("Text")));
      Line(f, QStringLiteral("<div class=\"clearfloats\"></div>"));
    }
    Line(f, QStringLiteral("</ul>"));
  }
  Line(f, QStringLiteral("</div>"));
  page.Finish();
}

void WriteWarrantyPage(GenerationContext& ctx) {
  const QString header = ctx.allgemein.String(QStringLiteral("GarantieHeader"));
  HeadingKeywords(ctx, QStringLiteral("garantie"), QStringLiteral("Titel"));
  Page page(ctx, QStringLiteral("gar"), header, 2, true, QStringLiteral("0.5"));
  PageFile& f = page.file();
  Line(f, QStringLiteral("<div class=\"inhalt\">"));
  Heading(f, header);
  Line(f, QStringLiteral("<ul>"));
  for (const SiteRow& row : ctx.source.Rows(QStringLiteral("garantie"))) {
    if (row.IsParked()) continue;
    Line(f, QStringLiteral("<li><h3>") + row.Html(QStringLiteral("Titel")) +
                QStringLiteral("</h3></li>"));
    Paragraph(f, row.String(QStringLiteral("Text")));
  }
  Line(f, QStringLiteral("</ul>"));
  Line(f, QStringLiteral("</div>"));
  page.Finish();
}

void WriteDirectionsPage(GenerationContext& ctx) {
  const QString header = ctx.allgemein.String(QStringLiteral("AnfahrtHeader"));
  ctx.keywords.clear();
  Page page(ctx, QStringLiteral("anfahrt"), header, 1, true, QStringLiteral("0.1"));
  PageFile& f = page.file();
  Line(f, QStringLiteral("<div class=\"inhalt\">"));
  Heading(f, header);
  const SiteRow sketch = ctx.source.Single(QStringLiteral("anfahrt"));
  if (sketch.IsValid() && HasPicture(sketch)) {
    const QByteArray bytes =
        ctx.source.Blob(QStringLiteral("anfahrt"), sketch.key(), QStringLiteral("Bild"));
    if (!bytes.isEmpty()) {
      const QString ext = FileExtension(sketch.String(QStringLiteral("Bild-Pfad")));
      const QString full = QStringLiteral("images/anfahrt") + ext;
      const int b = sketch.Int(QStringLiteral("Breite"));
      const int h = sketch.Int(QStringLiteral("Hoehe"));
      const int w = ctx.CentreWidth();
      const bool fits = b <= w || w <= 0;
      QString src = ctx.SiteRef(page.root(), full);
      if (!fits && !ctx.preview_mode) {
        src = ctx.SiteRef(page.root(), QStringLiteral("images/showthump.php?b=") +
                                           QString::number(w) +
                                           QStringLiteral("&amp;ex=t&amp;p=anfahrt") + ext);
      } else if (ctx.preview_mode) {
        PictureRequest request{QStringLiteral("anfahrt"),
                               &sketch,
                               QStringLiteral("anfahrt"),
                               QStringLiteral("anfahrt"),
                               QString(),
                               QString(),
                               w,
                               page.root()};
        ContentPicture(ctx, request);  // saves the local thumbnail beside the picture
        src = ctx.SiteRef(page.root(), QStringLiteral("images/anfahrtt") + ext);
      }
      ctx.SaveSiteFile(full, bytes);
      Line(f, QStringLiteral("<a href=\"") + ctx.SiteRef(page.root(), full) +
                  QStringLiteral("\" rel=\"QV2box[anfahrt]\" title=\"Anfahrtsskizze\"><img "
                                 "class=\"border pic\" src=\"") +
                  src + QStringLiteral("\" width=\"") + QString::number(fits ? b : w) +
                  QStringLiteral("\" height=\"") + QString::number(fits ? h : ScaledSize(h, w, b)) +
                  QStringLiteral("\" alt=\"Anfahrtsskizze\" /></a>"));
    }
  }
  if (sketch.IsValid()) Paragraph(f, sketch.String(QStringLiteral("Text")));
  const QString location = ctx.settings.map_location.trimmed();
  if (!location.isEmpty()) {
    const QString base = Attr(ctx.settings.map_service_url) + QStringLiteral("?JUMPMODE=");
    const QString query = QStringLiteral("&amp;CUST=") + Attr(ctx.settings.map_account) +
                          QStringLiteral("&amp;VOLLINFOID=") + Attr(location);
    const QString map_url = base + QStringLiteral("DETAILINFO") + query;
    const QString route_url = base + QStringLiteral("ROUTING") + query;
    if (ctx.CentreWidth() < 600) {
      Line(f, QStringLiteral(
                  "<p class=\"link\"><a class=\"mehr mapframe\" rel=\"QV2boxMap[af1]\" href=\"") +
                  map_url + QStringLiteral("\");\">&raquo;&nbsp;Zur Karte</a></p>"));
      Line(f, QStringLiteral(
                  "<p class=\"link\"><a class=\"mehr mapframe\" rel=\"QV2boxMap[af1]\" href=\"") +
                  route_url + QStringLiteral("\");\">&raquo;&nbsp;Zum Routenplaner</a></p>"));
    } else {
      Line(f, QStringLiteral("<p class=\"center\"><a href=\"") + route_url +
                  QStringLiteral("\" target=\"_self\">&raquo;&nbsp;Zum Routenplaner</a></p>"));
      Line(f,
           QStringLiteral("<iframe src=\"") + map_url +
               QStringLiteral(
                   "\" width=\"100%\" height=\"900\" name=\"Karte\" frameborder=\"0\"></iframe>"));
    }
  }
  Line(f, QStringLiteral("</div>"));
  page.Finish();
}

void WriteLinksPage(GenerationContext& ctx) {
  const QString header = ctx.allgemein.String(QStringLiteral("LHeader"));
  HeadingKeywords(ctx, QStringLiteral("link"), QStringLiteral("Titel"));
  Page page(ctx, QStringLiteral("links"), header, 21, true, QStringLiteral("0.1"));
  PageFile& f = page.file();
  Line(f, QStringLiteral("<div class=\"inhalt\">"));
  Heading(f, header);
  int n = 0;
  for (const SiteRow& row : ctx.source.Rows(QStringLiteral("link"))) {
    ++n;
    if (row.IsParked()) continue;
    const QString url = Attr(WithScheme(row.String(QStringLiteral("URL")).trimmed()));
    QString title = row.String(QStringLiteral("Titel"));
    if (title.isEmpty()) title = QStringLiteral("Link");
    Line(f, QStringLiteral("<div class=\"teambild center\">"));
    if (HasPicture(row)) {
      const QString stem = QStringLiteral("link-") + QString::number(n);
      PictureRequest request{QStringLiteral("link"), &row,       stem, stem, title, QString(),
                             ctx.CentreWidth(),      page.root()};
      const QString element = ContentPicture(ctx, request);
      // The link page shows the picture itself as the link; only its source is taken.
      const int s = element.indexOf(QLatin1String("src=\""));
      if (s >= 0) {
        const int e = element.indexOf(QLatin1Char('"'), s + 5);
        const QString src = element.mid(s + 5, e - s - 5);
        if (!url.isEmpty())
          Line(f, QStringLiteral("<a href=\"") + url +
                      QStringLiteral("\" target=\"_blank\"><img class=\"border pic\" src=\"") +
                      src + QStringLiteral("\" alt=\"") + Attr(title) + QStringLiteral("\"></a>"));
        else
          Line(f, QStringLiteral("<div><img class=\"border pic\" src=\"") + src +
                      QStringLiteral("\" alt=\"") + Attr(title) + QStringLiteral("\"></div>"));
      }
    }
    Line(f, QStringLiteral("</div>"));
    Line(f, QStringLiteral("<div class=\"teamtext\">"));
    if (!url.isEmpty())
      Line(f, QStringLiteral("<h2 class=\"u2\"><a href=\"") + url +
                  QStringLiteral("\" target=\"_blank\">") + Html(title) +
                  QStringLiteral("</a></h2>"));
    else
      Line(f, QStringLiteral("<h2 class=\"u2\">") + Html(title) + QStringLiteral("</h2>"));
    Paragraph(f, row.String(QStringLiteral("Text")));
    Line(f, QStringLiteral("</div>"));
    Line(f, QStringLiteral("<div class=\"clearfloats\"></div>"));
  }
  Line(f, QStringLiteral("</div>"));
  page.Finish();
}

}  // namespace karvista::generator
