#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <utility>

#include "generator/html_text.h"
#include "generator/page_frame.h"
#include "generator/page_head_parts.h"
#include "generator/picture_writer.h"
#include "generator/structured_data.h"

namespace karvista::generator {
namespace {

QString LogoElement(GenerationContext& ctx, const QString& root_prefix) {
  PrepareSiteLogo(ctx);
  if (!ctx.logo.present) return QString();
  const QString title = Attr(HeaderTitle(ctx));
  return QStringLiteral("<img id=\"logo\" src=\"") + root_prefix + QStringLiteral("images/logo") +
         ctx.logo.ext + QStringLiteral("\" WIDTH=\"") + QString::number(ctx.logo.width) +
         QStringLiteral("\" HEIGHT=\"") + QString::number(ctx.logo.height) +
         QStringLiteral("\" alt=\"") + title + QStringLiteral("\" title=\"") + title +
         (ctx.logo.scaled ? QStringLiteral("\" />") : QStringLiteral("\" >"));
}

void WriteTitles(GenerationContext& ctx, PageFile& file) {
  const QString l = ctx.allgemein.Html(QStringLiteral("HeaderN1L"));
  const QString r = ctx.allgemein.Html(QStringLiteral("HeaderN1R"));
  if (!l.isEmpty() || !r.isEmpty()) {
    const QString right =
        QStringLiteral("<span class=\"hervortitel\">") + r + QStringLiteral("</span>");
    if (!l.isEmpty() && !r.isEmpty()) {
      file.WriteLine(QStringLiteral("<h1 class=\"header\">") + l);
      file.WriteLine(QStringLiteral(" "));
      file.WriteLine(right + QStringLiteral("</h1>"));
    } else if (!l.isEmpty()) {
      file.WriteLine(QStringLiteral("<h1 class=\"header\">") + l + QStringLiteral("</h1>"));
    } else {
      file.WriteLine(QStringLiteral("<h1 class=\"header\">") + right + QStringLiteral("</h1>"));
    }
  }
  const QString slogan = ctx.allgemein.Html(QStringLiteral("HeaderSlogan"));
  if (!slogan.isEmpty())
    file.WriteLine(QStringLiteral("<h2 class=\"header\">") + slogan + QStringLiteral("</h2>"));
}

void WritePageHeader(GenerationContext& ctx, PageFile& file, const QString& root_prefix) {
  file.WriteLine(QStringLiteral("<div id=\"main-wrapper\">"));
  file.WriteLine(QStringLiteral("<div id=\"header\">"));
  const QString logo = LogoElement(ctx, root_prefix);
  const QString position = ctx.lay.String(QStringLiteral("logoposition")).trimmed();
  auto write_logo = [&] {
    if (!logo.isEmpty()) file.WriteLine(logo);
  };
  if (position.compare(QLatin1String("Mitte"), Qt::CaseInsensitive) == 0) {
    file.WriteLine(QStringLiteral("<div class=\"header-center\">"));
    write_logo();
    file.WriteLine(QStringLiteral("</div>"));
  } else if (position.compare(QLatin1String("Rechts"), Qt::CaseInsensitive) == 0) {
    file.WriteLine(QStringLiteral("<div class=\"header-left\">"));
    WriteTitles(ctx, file);
    file.WriteLine(QStringLiteral("</div>"));
    file.WriteLine(QStringLiteral("<div class=\"header-right\">"));
    write_logo();
    file.WriteLine(QStringLiteral("</div>"));
  } else {
    file.WriteLine(QStringLiteral("<div class=\"header-left\">"));
    write_logo();
    file.WriteLine(QStringLiteral("</div>"));
    file.WriteLine(QStringLiteral("<div class=\"header-right\">"));
    WriteTitles(ctx, file);
    file.WriteLine(QStringLiteral("</div>"));
  }
  file.WriteLine(QStringLiteral("<div class=\"clearfloats\"></div>"));
  file.WriteLine(QStringLiteral("</div>"));
}

// The keywords of the modern pages: the page's own list first, each text ending in a comma.
QString KeywordsContent(const GenerationContext& ctx) {
  QString content;
  for (const QString& k : ctx.keywords) content += Attr(k) + QLatin1Char(',');
  const PageKeyTexts texts = ReadPageKeyTexts(ctx);
  for (const QString& k : texts.key) content += k + QLatin1Char(',');
  content += texts.further.join(QLatin1Char(','));
  return content;
}

int GroupOfActiveEntry(const GenerationContext& ctx, int active_nr) {
  for (const NavEntry& e : ShownMenuEntries(ctx, true)) {
    if (e.kind != NavEntry::Kind::kHeading && e.nr == active_nr) return e.group;
  }
  return 0;
}

int GroupCount(const GenerationContext& ctx) {
  int count = 0;
  for (const NavEntry& e : ShownMenuEntries(ctx, true))
    if (e.kind == NavEntry::Kind::kHeading) ++count;
  return count;
}

}  // namespace

QString MinSuffix(const GenerationContext& ctx) {
  return ctx.preview_mode ? QString() : QStringLiteral(".min");
}

QString HeaderTitle(const GenerationContext& ctx) {
  const QString l = ctx.allgemein.String(QStringLiteral("HeaderN1L"));
  const QString r = ctx.allgemein.String(QStringLiteral("HeaderN1R"));
  if (!l.isEmpty() && !r.isEmpty()) return l + QLatin1Char(' ') + r;
  return l.isEmpty() ? r : l;
}

void PrepareSiteLogo(GenerationContext& ctx, bool measure_unsized) {
  auto& logo = ctx.logo;
  if (logo.computed) return;
  logo.computed = true;
  if (!HasPicture(ctx.lay)) return;
  logo.ext = FileExtension(ctx.lay.String(QStringLiteral("Bild-Pfad")));
  int b = ctx.lay.Int(QStringLiteral("Breite"));
  int h = ctx.lay.Int(QStringLiteral("Hoehe"));
  if (measure_unsized && (b <= 0 || h <= 0)) {
    QByteArray bytes =
        ctx.source.Blob(QStringLiteral("lay"), ctx.lay.key(), QStringLiteral("Bild"));
    QBuffer buffer(&bytes);
    const QSize size = QImageReader(&buffer).size();
    if (size.isValid()) {
      b = size.width();
      h = size.height();
    }
  }
  const int max_h = ctx.lay.Int(QStringLiteral("LogoHoehe"));
  const QString stem = QStringLiteral("logo");
  if (h <= max_h || max_h <= 0) {
    if (SavePicture(ctx, QStringLiteral("lay"), ctx.lay, stem).isEmpty()) return;
    logo.width = b;
    logo.height = h;
    logo.scaled = false;
  } else {
    if (SavePicture(ctx, QStringLiteral("lay"), ctx.lay, stem, 0, max_h).isEmpty()) return;
    logo.width = ScaledSize(b, max_h, h);
    logo.height = max_h;
    logo.scaled = true;
  }
  logo.present = true;
}

const QString& PrepareLargeLogo(GenerationContext& ctx) {
  auto& logo = ctx.logo;
  PrepareSiteLogo(ctx);
  if (logo.large_computed) return logo.large_file;
  logo.large_computed = true;
  // Only a logo shown smaller than stored has more pixels to give; a stored picture blown up
  // would be no sharper.
  if (!logo.present || !logo.scaled || logo.height <= 0) return logo.large_file;
  const int stored_h = ctx.lay.Int(QStringLiteral("Hoehe"));
  const int stored_w = ctx.lay.Int(QStringLiteral("Breite"));
  if (stored_h <= logo.height || stored_w <= logo.width) return logo.large_file;
  const QString stem = QStringLiteral("logo-2x");
  const int h = std::min(stored_h, 2 * logo.height);
  const QString file = h == stored_h ? SavePicture(ctx, QStringLiteral("lay"), ctx.lay, stem)
                                     : SavePicture(ctx, QStringLiteral("lay"), ctx.lay, stem, 0, h);
  if (file.isEmpty()) return logo.large_file;
  logo.large_file = file;
  logo.large_width = h == stored_h ? stored_w : ScaledSize(stored_w, h, stored_h);
  return logo.large_file;
}

void PageHeadWriter(GenerationContext& ctx, PageFile& file, const QString& description,
                    const QString& page_file, int active_nr, bool indexable,
                    const QString& root_prefix) {
  ctx.PageHeadWritten();
  if (!ctx.preview_mode) WriteMobileRedirect(ctx, file, root_prefix, page_file);
  file.WriteLine(QStringLiteral("<!DOCTYPE html>"));
  WriteSavedFromComment(ctx, file);
  file.WriteLine(QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"de\">"));
  file.WriteLine(QStringLiteral("<head>"));
  const QString alternate = ctx.AbsoluteUrl(QStringLiteral("mobil/") + page_file);
  if (ctx.mobile_counterpart && !alternate.isEmpty())
    file.WriteLine(
        QStringLiteral("<link rel=\"alternate\" media=\"only screen and (max-width: 640px)\" "
                       "href=\"") +
        Attr(alternate) + QStringLiteral("\">"));
  // The page's own address, so that a search engine files "?view=desktop" and other query
  // forms under the one page. A page kept out of the index names none.
  const QString canonical = ctx.AbsoluteUrl(page_file);
  if (indexable && !canonical.isEmpty())
    file.WriteLine(QStringLiteral("<link rel=\"canonical\" href=\"") + Attr(canonical) +
                   QStringLiteral("\">"));
  file.WriteLine(
      QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">"));
  file.WriteLine(QStringLiteral("<meta charset=\"utf-8\">"));

  const QString viewport = DesktopViewportMeta(ctx, QStringLiteral("\" />"));
  if (!viewport.isEmpty()) file.WriteLine(viewport);

  if (HasPicture(ctx.lay)) {
    const QString ext = FileExtension(ctx.lay.String(QStringLiteral("Bild-Pfad"))).toLower();
    const QString type = LogoIconType(ext);
    if (!type.isEmpty()) {
      const QString name = QStringLiteral("logo") + ext;
      file.WriteLine(QStringLiteral("<link rel=\"icon\" type=\"") + type +
                     QStringLiteral("\" href=\"") + root_prefix + QStringLiteral("images/") + name +
                     QStringLiteral("\" />"));
      file.WriteLine(QStringLiteral("<link rel=\"shortcut icon\" href=\"") + root_prefix +
                     QStringLiteral("images/") + name + QStringLiteral("\" type=\"") + type +
                     QStringLiteral("; charset=binary\">"));
    }
  }

  file.WriteLine(QStringLiteral("<title>") + ctx.allgemein.Html(QStringLiteral("Fenster")) +
                 QStringLiteral(" - ") + Html(description) + QStringLiteral("</title>"));
  WriteGeneratorMetas(file, description, QStringLiteral("\" />"));
  file.WriteLine(QStringLiteral("<meta name=\"revisit-after\" content=\"30 days\" />"));
  file.WriteLine(QStringLiteral("<meta name=\"keywords\" lang=\"de\" content=\"") +
                 KeywordsContent(ctx) + QStringLiteral("\" />"));
  file.WriteLine(RobotsMeta(indexable, QStringLiteral("\" />")));
  // Sharing and search: what a shared link shows, and the structured data of the page.
  WritePageShare(
      ctx, file, description, page_file,
      [&](const QString& picture) { return ctx.SiteRef(root_prefix, picture); },
      QStringLiteral("\" />"));

  const QString n = QString::number(ctx.layout_number);
  auto sheet = [&](const QString& name) {
    file.WriteLine(QStringLiteral("<link href=\"") + root_prefix + QStringLiteral("css/") + name +
                   n + QStringLiteral(".css\" rel=\"stylesheet\" type=\"text/css\" />"));
  };
  auto script = [&](const QString& path) {
    return QStringLiteral("<script src=\"") + root_prefix + path +
           QStringLiteral("\" type=\"text/javascript\"></script>");
  };
  const QString jquery =
      script(QStringLiteral("js/jquery-1.10.2") + MinSuffix(ctx) + QStringLiteral(".js"));
  sheet(QStringLiteral("layout"));
  sheet(QStringLiteral("text"));
  sheet(QStringLiteral("menu"));
  if (ctx.layout_number == 4) {
    file.WriteLine(jquery);
    sheet(QStringLiteral("var"));
  } else {
    sheet(QStringLiteral("var"));
    file.WriteLine(jquery);
  }

  file.WriteLine(
      QStringLiteral("<link href=\"") + root_prefix +
      QStringLiteral(
          "css/colorbox.css\" rel=\"stylesheet\" type=\"text/css\" media=\"screen\" />"));
  file.WriteLine(
      script(QStringLiteral("js/jquery.colorbox") + MinSuffix(ctx) + QStringLiteral(".js")));
  file.WriteLine(script(QStringLiteral("js/jquery.colorbox-de.js")));
  file.WriteLine(QStringLiteral("<script type=\"text/javascript\">"));
  file.WriteLine(QStringLiteral(" $(document).ready(function(){"));
  file.WriteLine(QStringLiteral("  $(\"a[rel^='QV2box']\").colorbox();"));
  file.WriteLine(QStringLiteral(
      "\t$(\"a[rel^='QV2boxMap']\").colorbox({width:\"650px\", height:\"80%\", iframe:true});"));
  file.WriteLine(QStringLiteral(" });"));
  file.WriteLine(QStringLiteral("</script>"));
  file.WriteLine(QStringLiteral("<!-- [if lte IE 7]><style type=\"text/css\">"));
  file.WriteLine(QStringLiteral("*html #page {height:100%;}</style><![endif]-->"));

  if (ctx.layout_number == 3) {
    file.WriteLine(QStringLiteral("<script type=\"text/javascript\">"));
    file.WriteLine(QStringLiteral("<!--"));
    file.WriteLine(QStringLiteral("function zeigen(id) {"));
    file.WriteLine(QStringLiteral("\tfor (var i = 1; i<=") + QString::number(GroupCount(ctx)) +
                   QStringLiteral("; i++) {"));
    file.WriteLine(
        QStringLiteral("\t\tif (document.getElementById(\"submenue\"+i)) "
                       "{document.getElementById(\"submenue\"+i).style.display=\"none\";}"));
    file.WriteLine(QStringLiteral("\t}"));
    file.WriteLine(QStringLiteral(
        "if (document.getElementById(id)) {document.getElementById(id).style.display=\"block\";}"));
    file.WriteLine(QStringLiteral("}"));
    file.WriteLine(QStringLiteral("//-->"));
    file.WriteLine(QStringLiteral("</script>"));
  }
  if (!ctx.preview_mode) file.WriteLine(QStringLiteral("<?php include 'siteheader.php';?>"));
  file.WriteLine(QStringLiteral("</head>"));
  if (ctx.layout_number == 3)
    file.WriteLine(QStringLiteral("<body onload=\"zeigen('submenue") +
                   QString::number(GroupOfActiveEntry(ctx, active_nr)) + QStringLiteral("')\">"));
  else
    file.WriteLine(QStringLiteral("<body>"));

  file.WriteLine(QStringLiteral("<script language=\"JavaScript\" type=\"text/javascript\">"));
  file.WriteLine(QStringLiteral("<!--"));
  file.WriteLine(QStringLiteral("this.window.focus();"));
  file.WriteLine(QStringLiteral("var Bild;"));
  file.WriteLine(QStringLiteral("function Fenster(url,breite,hoehe,sb) {"));
  WritePopupPreviewAlert(ctx, file);
  file.WriteLine(QStringLiteral("  if (Bild && !Bild.closed) Bild.close();"));
  file.WriteLine(QStringLiteral(
      "  "
      "Bild=window.open(url,\"Detailbilder\",\"width=\"+breite+\",height=\"+hoehe+\",resizable=no,"
      "locationbar=no,menubar=no,scrollbars=\"+sb+\",status=no,toolbar=no,dependent=yes,hotkeys="
      "no\");"));
  file.WriteLine(QStringLiteral("  Bild.focus();}"));
  file.WriteLine(QStringLiteral("// -->\t</script>"));

  WritePageHeader(ctx, file, root_prefix);
  WriteNavigation(ctx, file, root_prefix);
  WriteTeaserColumn(ctx, file, root_prefix, QStringLiteral("l"));
  file.WriteLine(QStringLiteral("</div>"));
  file.WriteLine(QStringLiteral("<div id=\"center\">"));
}

}  // namespace karvista::generator
