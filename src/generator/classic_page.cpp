#include "generator/classic_page.h"

#include "base/text_helpers.h"
#include "generator/html_text.h"
#include "generator/page_frame.h"
#include "generator/page_head_parts.h"
#include "generator/picture_output.h"
#include "generator/picture_writer.h"

namespace karvista::generator {
namespace {

constexpr int kFurtherThumbWidth = 120;
constexpr int kFurtherPerRow = 4;
// The popup window is a little larger than the picture, so that it shows no scroll bars.
constexpr int kPopupMargin = 20;

QString Num(int v) { return QString::number(v); }

}  // namespace

QString ClassicColour(const QString& stored) {
  // A colour stands in the pages' own style elements: only "#" and letters or digits are
  // taken, so no text of the layout table can end the element or open a PHP block.
  const QString colour = stored.trimmed().left(7);
  for (const QChar c : colour)
    if (c.unicode() > 127 || !(c.isLetterOrNumber() || c == QLatin1Char('#'))) return QString();
  return colour;
}

namespace {

QString Colour(const SiteRow& lay, const char* field) {
  return ClassicColour(lay.String(QLatin1String(field)));
}

// The keywords element of the classic pages: the key.adt texts, then the further fkey.adt ones.
QString KeywordsContent(const GenerationContext& ctx) {
  const PageKeyTexts texts = ReadPageKeyTexts(ctx);
  return (texts.key + texts.further).join(QLatin1Char(','));
}

}  // namespace

ClassicColours ReadClassicColours(const SiteRow& lay) {
  ClassicColours c;
  c.trenner = Colour(lay, "FarbeTrenner");
  c.menu_text_aktuell = Colour(lay, "FarbeMenuTextAktuell");
  c.menu = Colour(lay, "FarbeMenu");
  c.mitte_hinter = Colour(lay, "FarbeMitteHinter");
  c.mitte_text = Colour(lay, "FarbeMitteText");
  c.hervor_text = Colour(lay, "FarbeHervorText");
  c.menu_hinter = Colour(lay, "FarbeMenuHinter");
  c.menu_text_maus = Colour(lay, "FarbeMenuTextMaus");
  c.menu_text = Colour(lay, "FarbeMenuText");
  c.menu_maus = Colour(lay, "FarbeMenuMaus");
  c.menu_aktuell = Colour(lay, "FarbeMenuAktuell");
  c.titel_hinter = Colour(lay, "FarbeTitelHinter");
  c.titel_text = Colour(lay, "FarbeTitelText");
  c.titel_hervor = Colour(lay, "FarbeTitelHervor");
  return c;
}

QString ClassicPageFile(const GenerationContext& ctx, int nr) {
  if (nr == 0) return QStringLiteral("start.htm");
  const QString base = PageBaseName(nr);
  if (base.isEmpty()) return QString();
  return base + ctx.page_extension;
}

QString ClassicFramesetRef(const GenerationContext& ctx, const QString& root_prefix) {
  return ctx.SiteRef(root_prefix, QStringLiteral("index") + ctx.page_extension);
}

QString JsAttr(const QString& text) {
  QString out = text;
  out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  out.replace(QLatin1Char('\''), QLatin1String("\\'"));
  return Attr(out);
}

void WriteClassicPopupScript(const GenerationContext& ctx, PageFile& f) {
  f.WriteLine(QStringLiteral("<script language=\"JavaScript\">"));
  f.WriteLine(QStringLiteral("<!--"));
  f.WriteLine(QStringLiteral("var Bild;"));
  f.WriteLine(QStringLiteral("function Fenster(url,breite,hoehe) {"));
  WritePopupPreviewAlert(ctx, f);
  f.WriteLine(QStringLiteral("  if (Bild && !Bild.closed) Bild.close();"));
  f.WriteLine(QStringLiteral(
      "  Bild=window.open(url,\"nbilder\",\"width=\"+breite+\",height=\"+hoehe+\",resizable=no,"
      "locationbar=no,menubar=no,status=no,toolbar=no,dependent=yes,hotkeys=no\");"));
  f.WriteLine(QStringLiteral("  Bild.focus();}"));
  f.WriteLine(QStringLiteral("// -->"));
  f.WriteLine(QStringLiteral("</script>"));
}

void WriteRightClickScript(const GenerationContext& ctx, PageFile& f) {
  const QString mail = ctx.kontakt.String(QStringLiteral("Email")).trimmed();
  if (mail.isEmpty()) return;
  // The address stands in a double-quoted script string: quotes, backslashes and "<" are
  // escaped, so that no address can end the string or the script element.
  QString js = mail;
  js.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  js.replace(QLatin1Char('"'), QLatin1String("\\\""));
  js.replace(QLatin1Char('<'), QLatin1String("\\x3c"));
  const QString target = QStringLiteral("\"mailto:") + js + QLatin1Char('"');
  f.WriteLine(QStringLiteral("<script language=\"JavaScript\"><!--"));
  f.WriteLine(QStringLiteral("function rechtsklick(e) {"));
  f.WriteLine(QStringLiteral("if (document.layers) {if (e.which == 3) {location.href=") + target +
              QStringLiteral(";return false;}}"));
  f.WriteLine(QStringLiteral("else if (e && e.which) {if (e.which == 3) {location.href=") + target +
              QStringLiteral(";return false;}}"));
  f.WriteLine(QStringLiteral(
                  "else if (window.event) {if (event.button==2||event.button==3) {location.href=") +
              target + QStringLiteral(";return false;}}"));
  f.WriteLine(QStringLiteral("return true;}"));
  f.WriteLine(QStringLiteral("if (document.layers) document.captureEvents(Event.MOUSEDOWN);"));
  f.WriteLine(QStringLiteral("document.onmousedown=rechtsklick;"));
  f.WriteLine(QStringLiteral("document.oncontextmenu=function() {return false;};"));
  f.WriteLine(QStringLiteral("// --></script>"));
}

void WriteClassicPageStart(ClassicRun& run, PageFile& f, const QString& title,
                           const QString& description, bool indexable, const QString& root_prefix,
                           bool php_page, const QString& page_file) {
  GenerationContext& ctx = run.ctx;
  const ClassicColours& c = run.colours;
  if (!ctx.preview_mode && php_page) WriteMobileRedirect(ctx, f, root_prefix, QString());
  f.WriteLine(QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">"));
  f.WriteLine(QStringLiteral("<html>"));
  f.WriteLine(QStringLiteral("<head>"));
  WriteSavedFromComment(ctx, f);
  f.WriteLine(QStringLiteral(
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"));
  f.WriteLine(QStringLiteral("<meta http-equiv=\"Content-Language\" content=\"de\">"));
  WriteGeneratorMetas(f, description, QStringLiteral("\">"));
  f.WriteLine(QStringLiteral("<meta name=\"page-topic\" content=\"\">"));
  f.WriteLine(QStringLiteral("<meta name=\"page-type\" content=\"\">"));
  f.WriteLine(QStringLiteral("<meta name=\"audience\" content=\"Alle\">"));
  f.WriteLine(QStringLiteral("<meta name=\"Content-Language\" content=\"Deutsch\">"));
  f.WriteLine(QStringLiteral("<meta name=\"language\" content=\"deutsch, german, de, at, ch\">"));
  f.WriteLine(QStringLiteral("<meta name=\"revisit-after\" content=\"30 days\">"));
  f.WriteLine(QStringLiteral("<meta name=\"keywords\" content=\"") + KeywordsContent(ctx) +
              QStringLiteral("\">"));
  f.WriteLine(RobotsMeta(indexable, QStringLiteral("\">")));
  if (!page_file.isEmpty())
    WritePageShare(
        ctx, f, description, page_file,
        [&](const QString& picture) { return ctx.SiteRef(root_prefix, picture); },
        QStringLiteral("\">"));
  f.WriteLine(QStringLiteral("<title>") + Html(title) + QStringLiteral("</title>"));
  WriteClassicPopupScript(ctx, f);
  // A page opened alone (from a search engine, a bookmark) loads the frameset instead.
  f.WriteLine(QStringLiteral("<script language=\"JavaScript\"><!--"));
  f.WriteLine(QStringLiteral("function ersetzen(adresse) {"));
  f.WriteLine(QStringLiteral("top.location.href = adresse;}"));
  f.WriteLine(QStringLiteral("// --></script><script language=\"JavaScript1.1\"><!--"));
  f.WriteLine(QStringLiteral("function ersetzen(adresse) {"));
  f.WriteLine(QStringLiteral("top.location.replace(adresse);}"));
  f.WriteLine(QStringLiteral("if (top.frameset_geladen + \"\" != \"okay\")"));
  f.WriteLine(QStringLiteral("ersetzen(\"") + ClassicFramesetRef(ctx, root_prefix) +
              QStringLiteral("\");"));
  f.WriteLine(QStringLiteral("// --></script>"));
  f.WriteLine(QStringLiteral("<style type=\"text/css\">"));
  f.WriteLine(QStringLiteral("<!--"));
  // The main frame has no margin of its own (marginwidth 0): the page keeps its text off
  // the navigation.
  f.WriteLine(QStringLiteral("body { background-color:") + c.mitte_hinter +
              QStringLiteral("; color:") + c.mitte_text +
              QStringLiteral("; margin-left:10px; margin-right:10px; }"));
  f.WriteLine(QStringLiteral("a:link, a:visited { color:") + c.hervor_text + QStringLiteral("; }"));
  f.WriteLine(QStringLiteral("hr { height:1px; color:") + c.trenner +
              QStringLiteral("; background-color:") + c.trenner +
              QStringLiteral("; border:0 none; }"));
  f.WriteLine(QStringLiteral("-->"));
  f.WriteLine(QStringLiteral("</style>"));
  f.WriteLine(QStringLiteral("</head>"));
  f.WriteLine(QStringLiteral("<body topmargin=\"0\">"));
  WriteRightClickScript(ctx, f);
}

ClassicPage::ClassicPage(ClassicRun& run, const QString& page_file, const QString& title,
                         const QString& description, bool indexable, const QString& root_prefix)
    : run_(run),
      page_file_(page_file),
      root_(root_prefix),
      file_(run.ctx.OutputPath(page_file), PageEncoding::kWindows1252) {
  run.ctx.PageHeadWritten();
  // The PHP prologue only goes into files that the web server runs as PHP: in a page
  // named ".htm" the browser would show it as text.
  WriteClassicPageStart(run, file_, title, description, indexable, root_prefix,
                        page_file.endsWith(QLatin1String(".php")), page_file);
}

void ClassicPage::Finish() { WriteClassicPageEnd(file_); }

void WriteClassicPageEnd(PageFile& f) {
  f.WriteLine(QStringLiteral("</body>"));
  f.WriteLine(QStringLiteral("</html>"));
  f.Close();
}

void ClassicHeading(PageFile& f, const QString& text) {
  if (text.isEmpty()) return;
  f.WriteLine(QStringLiteral("<p align=\"center\"><font face=\"Arial\"><big><big><strong>") +
              Html(text) + QStringLiteral("</strong></big></big></font></p>"));
}

void ClassicFooter(ClassicRun& run, PageFile& f, const QString& text) {
  if (text.isEmpty()) return;
  f.WriteLine(QStringLiteral("<p align=\"center\"><font face=\"Arial\" color=\"") +
              run.colours.hervor_text + QStringLiteral("\"><strong>") + Html(text) +
              QStringLiteral("</strong></font></p>"));
}

QStringList ClassicTextLines(const QString& stored_text) {
  // The text goes through the rich-text export with its text macros, as on the modern
  // pages; its line breaks are written the HTML 3.2 way.
  QStringList lines = FormattedTextLines(stored_text);
  for (QString& line : lines) line.replace(QLatin1String("<br />"), QLatin1String("<br>"));
  return lines;
}

QString ClassicEnlargeLink(const GenerationContext& ctx, const QString& root_prefix,
                           const QString& relative, int width, int height) {
  if (ctx.preview_mode)
    return QStringLiteral(
        "javascript:alert('Die Detailansichten sind leider nicht in der Vorschau darstellbar')");
  return QStringLiteral("javascript:Fenster('") + JsAttr(ctx.AreaRef(root_prefix, relative)) +
         QStringLiteral("','") + Num(width + kPopupMargin) + QStringLiteral("','") +
         Num(height + kPopupMargin) + QStringLiteral("')");
}

QString ClassicPicture(ClassicRun& run, const ClassicPictureRequest& request) {
  GenerationContext& ctx = run.ctx;
  const SiteRow& row = *request.row;
  if (!HasPicture(row)) return QString();
  const QByteArray bytes = ctx.source.Blob(request.table, row.key(), QStringLiteral("Bild"));
  if (bytes.isEmpty()) return QString();  // a picture that cannot be read is left out
  const QString ext = FileExtension(row.String(QStringLiteral("Bild-Pfad")));
  const QString full = QStringLiteral("images/") + request.stem + ext;
  const int b = row.Int(QStringLiteral("Breite"));
  const int h = row.Int(QStringLiteral("Hoehe"));
  const int w = request.width_limit;
  const bool fits = b <= w || w <= 0;
  const QString heading = Attr(request.heading);
  QString src;
  if (!ctx.preview_mode) {
    // The server thumbnail script reads only the open images/; a protected picture is
    // shown at the reduced size by the browser.
    src = fits || ctx.InProtectedArea()
              ? ctx.AreaRef(request.root_prefix, full)
              : ctx.SiteRef(request.root_prefix, QStringLiteral("images/showthump.php?b=") +
                                                     Num(w) + QStringLiteral("&amp;ex=t&amp;p=") +
                                                     request.stem + ext);
  } else {
    const QString thumb = QStringLiteral("images/") + request.stem + QLatin1Char('t') + ext;
    if (fits)
      ctx.SaveSiteFile(ctx.AreaFile(thumb), bytes);
    else
      SaveScaledPictureFile(ctx, ctx.AreaFile(thumb), bytes, w, 0, ext);
    src = ctx.AreaRef(request.root_prefix, thumb);
  }
  const QString img = QStringLiteral("<img src=\"") + src + QStringLiteral("\" width=\"") +
                      Num(fits ? b : w) + QStringLiteral("\" height=\"") +
                      Num(fits ? h : ScaledSize(h, w, b)) + QStringLiteral("\" alt=\"") + heading +
                      QStringLiteral("\" title=\"") + heading + QStringLiteral("\" border=\"0\">");
  ctx.SaveSiteFile(ctx.AreaFile(full), bytes);
  if (fits) return img;
  return QStringLiteral("<a href=\"") + ClassicEnlargeLink(ctx, request.root_prefix, full, b, h) +
         QStringLiteral("\">") + img + QStringLiteral("</a>");
}

void WriteClassicFurtherPictures(ClassicRun& run, PageFile& f,
                                 const std::vector<ClassicFurtherGroup>& groups,
                                 const QString& root_prefix, bool with_intro) {
  GenerationContext& ctx = run.ctx;
  QStringList cells;
  for (const ClassicFurtherGroup& g : groups) {
    int m = 0;
    for (const SiteRow& row : ctx.source.Details(g.picture_table, g.mid)) {
      ++m;
      if (!HasPicture(row)) continue;
      const QByteArray bytes = ctx.source.Blob(g.picture_table, row.key(), QStringLiteral("Bild"));
      if (bytes.isEmpty()) continue;
      const QString ext = FileExtension(row.String(QStringLiteral("Bild-Pfad")));
      const QString name = g.stem + QLatin1Char('-') + Num(m);
      const QString full = QStringLiteral("images/") + name + ext;
      const int b = row.Int(QStringLiteral("Breite"));
      const int h = row.Int(QStringLiteral("Hoehe"));
      const bool small = b < kFurtherThumbWidth + 1;
      const int tw = small ? b : kFurtherThumbWidth;
      const int th = small ? h : ScaledSize(h, kFurtherThumbWidth, b);
      QString src;
      if (!ctx.preview_mode) {
        src = ctx.InProtectedArea()
                  ? ctx.AreaRef(root_prefix, full)
                  : ctx.SiteRef(root_prefix, QStringLiteral("images/showthump.php?b=") + Num(tw) +
                                                 QStringLiteral("&amp;ex=t&amp;p=") + name + ext);
      } else {
        const QString thumb = QStringLiteral("images/") + name + QLatin1Char('t') + ext;
        if (small)
          ctx.SaveSiteFile(ctx.AreaFile(thumb), bytes);
        else
          SaveScaledPictureFile(ctx, ctx.AreaFile(thumb), bytes, kFurtherThumbWidth, 0, ext);
        src = ctx.AreaRef(root_prefix, thumb);
      }
      ctx.SaveSiteFile(ctx.AreaFile(full), bytes);
      const QString img = QStringLiteral("<img src=\"") + src + QStringLiteral("\" width=\"") +
                          Num(tw) + QStringLiteral("\" height=\"") + Num(th) +
                          QStringLiteral("\" alt=\"") +
                          Attr(ctx.allgemein.String(QStringLiteral("Fenster"))) +
                          QStringLiteral("\" border=\"0\">");
      cells << (small ? img
                      : QStringLiteral("<a href=\"") +
                            ClassicEnlargeLink(ctx, root_prefix, full, b, h) +
                            QStringLiteral("\">") + img + QStringLiteral("</a>"));
    }
  }
  if (cells.isEmpty()) return;
  if (with_intro)
    f.WriteLine(QStringLiteral(
        "<p align=\"center\"><font face=\"Arial\" size=\"2\">Weitere Bilder, zum Vergrößern bitte "
        "anklicken:</font></p>"));
  f.WriteLine(
      QStringLiteral("<table border=\"0\" cellpadding=\"4\" cellspacing=\"0\" align=\"center\">"));
  for (int i = 0; i < cells.size(); ++i) {
    if (i % kFurtherPerRow == 0) f.WriteLine(QStringLiteral("<tr>"));
    f.WriteLine(QStringLiteral("<td align=\"center\" valign=\"top\">") + cells[i] +
                QStringLiteral("</td>"));
    if (i % kFurtherPerRow == kFurtherPerRow - 1 || i == cells.size() - 1)
      f.WriteLine(QStringLiteral("</tr>"));
  }
  f.WriteLine(QStringLiteral("</table>"));
}

void WriteClassicOpeningHours(const GenerationContext& ctx, PageFile& f) {
  const SiteRow& a = ctx.allgemein;
  QStringList rows;
  for (int i = 1; i <= 6; ++i) {
    const QString from_day = a.Html(QStringLiteral("VTag%1").arg(i)).trimmed();
    if (from_day.isEmpty()) continue;
    const QString to_day = a.Html(QStringLiteral("BTag%1").arg(i)).trimmed();
    auto cell = [](const QString& attrs, const QString& text) {
      return QStringLiteral("<td") + attrs +
             QStringLiteral("><font face=\"Arial\" size=\"2\"><b>") + text +
             QStringLiteral("</b></font></td>");
    };
    QString row = QStringLiteral("<tr>") + cell(QString(), from_day);
    if (!to_day.isEmpty())
      row +=
          cell(QStringLiteral(" align=\"center\""), QStringLiteral("-")) + cell(QString(), to_day);
    else
      row += QStringLiteral("<td></td><td></td>");
    row += cell(QString(), QStringLiteral("von")) +
           cell(QStringLiteral(" align=\"right\""),
                OpeningTime(a.Html(QStringLiteral("VZ%1").arg(i)))) +
           cell(QStringLiteral(" align=\"center\""), QStringLiteral("bis")) +
           cell(QString(), OpeningTime(a.Html(QStringLiteral("BZ%1").arg(i)))) +
           cell(QString(), QStringLiteral("Uhr")) + QStringLiteral("</tr>");
    rows << row;
  }
  if (!rows.isEmpty()) {
    f.WriteLine(QStringLiteral(
        "<p align=\"center\"><font face=\"Arial\" size=\"2\"><b>Unsere Öffnungszeiten:</b></font>"
        "</p>"));
    f.WriteLine(QStringLiteral(
        "<table border=\"0\" cellpadding=\"3\" cellspacing=\"0\" align=\"center\">"));
    for (const QString& row : rows) f.WriteLine(row);
    f.WriteLine(QStringLiteral("</table>"));
  }
  for (const char* field : {"Ftext", "Ftext2"}) {
    const QString v = a.Html(QLatin1String(field));
    if (!v.isEmpty())
      f.WriteLine(QStringLiteral("<p align=\"center\"><font face=\"Arial\" size=\"2\"><b>") + v +
                  QStringLiteral("</b></font></p>"));
  }
}

}  // namespace karvista::generator
