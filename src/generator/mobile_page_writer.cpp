#include "generator/mobile_page_writer.h"

#include <QUrl>
#include <utility>

#include "base/release.h"
#include "generator/html_text.h"
#include "generator/page_file.h"
#include "generator/page_frame.h"
#include "generator/page_head_parts.h"
#include "generator/picture_writer.h"
#include "generator/structured_data.h"

namespace karvista::generator {
namespace {

void Line(PageFile& f, const QString& s) { f.WriteLine(s); }

// A link entry of the menu. The popup kinds open through the desktop pages' Fenster()
// script, which the mobile pages do not have: there the address itself opens in a new
// window.
QString MobileLinkHref(const GenerationContext& ctx, const SiteRow& row) {
  const LinkEntry entry = BuildLinkEntry(
      ctx.link_templates, row.Int(QStringLiteral("ltyp")), row.String(QStringLiteral("lurl")),
      row.String(QStringLiteral("lkdnr")), row.String(QStringLiteral("Neu")));
  const QString opener = QStringLiteral("Javascript:Fenster('");
  if (entry.href.startsWith(opener)) {
    const int end = entry.href.indexOf(QLatin1String("','"), opener.size());
    if (end > 0) return entry.href.mid(opener.size(), end - opener.size());
  }
  return entry.href;
}

struct MobileNavEntry {
  enum class Kind { kHeading, kPage, kLink };
  Kind kind;
  const SiteRow* row;
  int nr;
};

// The desktop selection rule (inactive rows are left out unless Typ 2; group headings are
// Typ 0 or temphaupt), plus the appointment page, which only the mobile site has.
std::vector<MobileNavEntry> MobileMenuEntries(const GenerationContext& ctx) {
  std::vector<MobileNavEntry> entries;
  for (const SiteRow& row : ctx.menu) {
    const int typ = row.Int(QStringLiteral("typ"));
    if (!row.Bool(QStringLiteral("aktiv")) && typ != 2) continue;
    const int nr = row.Int(QStringLiteral("nr"));
    if (typ == 0 || row.Bool(QStringLiteral("temphaupt"))) {
      entries.push_back({MobileNavEntry::Kind::kHeading, &row, nr});
    } else if (typ == 3) {
      entries.push_back({MobileNavEntry::Kind::kLink, &row, nr});
    } else if (!MobilePageFile(ctx, nr).isEmpty()) {
      entries.push_back({MobileNavEntry::Kind::kPage, &row, nr});
    }
  }
  // A heading without entries up to the next heading would open an empty group.
  std::vector<MobileNavEntry> shown;
  for (size_t i = 0; i < entries.size(); ++i) {
    const bool heading = entries[i].kind == MobileNavEntry::Kind::kHeading;
    if (heading &&
        (i + 1 == entries.size() || entries[i + 1].kind == MobileNavEntry::Kind::kHeading))
      continue;
    shown.push_back(entries[i]);
  }
  return shown;
}

void WriteMobileNavigation(GenerationContext& ctx, PageFile& f, const QString& root_prefix) {
  Line(f,
       QStringLiteral(
           "<div data-role=\"collapsible-set\" data-inset=\"false\" style=\"margin-top:-9px\">"));
  bool group_open = false;
  bool block_open = false;
  const QString ajax = ctx.preview_mode ? QStringLiteral("data-ajax=\"false\"") : QString();
  for (const MobileNavEntry& e : MobileMenuEntries(ctx)) {
    const QString label = e.row->Html(QStringLiteral("Neu"));
    if (e.kind == MobileNavEntry::Kind::kHeading) {
      if (block_open) {
        Line(f, QStringLiteral("</ul>"));
        Line(f, QStringLiteral("</div><!--/content-primary -->"));
        block_open = false;
      }
      if (group_open) {
        Line(f, QStringLiteral("</ul>"));
        Line(f, QStringLiteral("</div>"));
      }
      Line(f, QStringLiteral("<div data-role=\"collapsible\">"));
      Line(f, QStringLiteral("<h2>") + label + QStringLiteral("</h2>"));
      Line(f, QStringLiteral("<ul data-role=\"listview\">"));
      group_open = true;
      continue;
    }
    QString href;
    if (e.kind == MobileNavEntry::Kind::kLink) {
      const QString target = MobileLinkHref(ctx, *e.row);
      if (target.isEmpty()) continue;  // a link type without template leads nowhere
      href = target;                   // escaped by BuildLinkEntry
      if (!target.startsWith(QLatin1String("javascript"), Qt::CaseInsensitive))
        href += QStringLiteral("\" target=\"_blank");
    } else {
      href = root_prefix + MobilePageFile(ctx, e.nr);
    }
    if (group_open) {
      Line(f, QStringLiteral("<li><a ") + ajax + QStringLiteral(" href=\"") + href +
                  QStringLiteral("\"  data-transition=\"slide\">") + label +
                  QStringLiteral("</a></li>"));
    } else {
      if (!block_open) {
        Line(f, QStringLiteral("<div class=\"content-primary\" style=\"margin-top:14px\">"));
        Line(f, QStringLiteral("<ul data-role=\"listview\">"));
        block_open = true;
      }
      Line(f, QStringLiteral("\t<li  class=\"ui-btn-icon-left\"><a href=\"") + href +
                  QStringLiteral("\" data-transition=\"slide\">") + label +
                  QStringLiteral("</a></li>"));
    }
  }
  if (block_open) {
    Line(f, QStringLiteral("</ul>"));
    Line(f, QStringLiteral("</div><!--/content-primary -->"));
  }
  if (group_open) {
    Line(f, QStringLiteral("</ul>"));
    Line(f, QStringLiteral("</div>"));
  }
  Line(f, QStringLiteral("</div><!-- collapsible-set -->"));
}

// The number a call button dials: the digits of the telephone line (a leading "+" kept),
// so that "Tel. 0761 / 12 34-0" becomes "076112340". Only a line that is a number, after a
// label such as "Tel." or "Telefon:", is dialled: opening hours typed into a telephone
// field ("Mo-Fr 8-18 Uhr") are no number.
QString DialNumber(const QString& line) {
  int start = 0;
  while (start < line.size() && (line[start].isLetter() || line[start] == QLatin1Char('.') ||
                                 line[start] == QLatin1Char(':') || line[start].isSpace()))
    ++start;
  const QString rest = line.mid(start).trimmed();
  if (rest.isEmpty() ||
      !(rest[0].isDigit() || rest[0] == QLatin1Char('+') || rest[0] == QLatin1Char('(')))
    return QString();
  int digits = 0;
  for (const QChar c : rest) {
    if (c.isDigit() && c.unicode() < 128)
      ++digits;
    else if (!c.isSpace() && !QStringLiteral("+/-().").contains(c))
      return QString();
  }
  if (digits < 5) return QString();
  QString number;
  for (const QChar c : line) {
    if (c.isDigit() && c.unicode() < 128) number += c;
    if (c == QLatin1Char('+') && number.isEmpty()) number += c;
  }
  return number;
}

void WriteContactBox(GenerationContext& ctx, PageFile& f) {
  const SiteRow& a = ctx.allgemein;
  Line(f, QStringLiteral("<div data-role=\"collapsible-set\" data-inset=\"false\" "
                         "data-collapsed-icon=\"arrow-r\" data-expanded-icon=\"arrow-d\">"));
  if (a.Bool(QStringLiteral("ZeitenZeigen"))) {
    Line(f, QStringLiteral("<div data-role=\"collapsible\">"));
    Line(f, QStringLiteral("<h2>Öffnungszeiten</h2>"));
    Line(f, QStringLiteral("<div text-align=\"left\">"));
    Line(f, QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"3\" width=\"1\">"));
    for (int i = 1; i <= 6; ++i) {
      const QString vtag = a.Html(QStringLiteral("VTag%1").arg(i));
      if (vtag.isEmpty()) continue;
      const QString btag = a.Html(QStringLiteral("BTag%1").arg(i));
      Line(f, QStringLiteral("<tr>"));
      Line(f, QStringLiteral("<td width=\"10\">") + vtag + QStringLiteral("</td>"));
      if (!btag.isEmpty()) {
        Line(f, QStringLiteral("<td width=\"13\" align=\"center\">-</td>"));
        Line(f, QStringLiteral("<td width=\"20\">") + btag + QStringLiteral("</td>"));
      } else {
        Line(f, QStringLiteral("<td width=\"13\"></td><td width=\"20\"></td>"));
      }
      Line(f, QStringLiteral("<td width=\"25\">von</td>"));
      Line(f, QStringLiteral("<td width=\"33\" align=\"right\">") +
                  OpeningTime(a.Html(QStringLiteral("VZ%1").arg(i))) + QStringLiteral("</td>"));
      Line(f, QStringLiteral("<td width=\"20\" align=\"center\">bis</td>"));
      Line(f, QStringLiteral("<td width=\"25\">") +
                  OpeningTime(a.Html(QStringLiteral("BZ%1").arg(i))) + QStringLiteral("</td>"));
      Line(f, QStringLiteral("<td width=\"25\">Uhr</td>"));
      Line(f, QStringLiteral("</tr>"));
    }
    Line(f, QStringLiteral("</table>"));
    QStringList free_lines;
    for (const char* field : {"Ftext", "Ftext2"}) {
      const QString v = a.Html(QLatin1String(field));
      if (!v.isEmpty()) free_lines << v;
    }
    if (!free_lines.isEmpty())
      Line(f, QStringLiteral("<div style=\"margin-left:3px\">") +
                  free_lines.join(QStringLiteral("<br>")) + QStringLiteral("</div>"));
    Line(f, QStringLiteral("</div>"));
    Line(f, QStringLiteral("</div><!-- collapsible -->"));
  }
  if (a.Bool(QStringLiteral("AdresseZeigen"))) {
    Line(f, QStringLiteral("<div data-role=\"collapsible\">"));
    Line(f, QStringLiteral("<h2>Adresse</h2>"));
    Line(f, QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"3\">"));
    QStringList address;
    for (const char* field : {"N1L", "N1R", "N2", "N3"}) {
      const QString v = a.Html(QLatin1String(field));
      if (!v.isEmpty()) address << v;
    }
    if (!address.isEmpty())
      Line(f, QStringLiteral("<tr><td>") + address.join(QStringLiteral("<br>")) +
                  QStringLiteral("</td></tr>"));
    QStringList place;
    for (const char* field : {"N2", "N3"}) {
      const QString v = a.String(QLatin1String(field)).trimmed();
      if (!v.isEmpty()) place << v;
    }
    if (!place.isEmpty()) {
      const QString query = QString::fromLatin1(QUrl::toPercentEncoding(place.join(", ")));
      Line(f, QStringLiteral("<tr><td><a href=\"https://maps.google.de/maps?hl=de&amp;q=") + query +
                  QStringLiteral("\" data-role=\"button\" data-inline=\"true\" "
                                 "data-icon=\"arrow-r\" data-mini=\"true\" "
                                 "rel=\"external\">Karte</a></td></tr>"));
    }
    for (const char* field : {"T1", "T2", "T3"}) {
      const QString v = a.String(QLatin1String(field));
      if (v.isEmpty()) continue;
      Line(f, QStringLiteral("<tr><td>") + Html(v) + QStringLiteral("</td></tr>"));
      const QString number = DialNumber(v);
      if (number.isEmpty()) continue;
      Line(f, QStringLiteral("<tr><td><a href=\"tel:") + number +
                  QStringLiteral("\" data-role=\"button\" data-inline=\"true\" "
                                 "data-icon=\"arrow-r\" data-mini=\"true\">Anrufen</a></td></tr>"));
    }
    Line(f, QStringLiteral("</table>"));
    Line(f, QStringLiteral("</div><!-- collapsible -->"));
  }
  Line(f, QStringLiteral("</div><!-- collapsible-set -->"));
}

}  // namespace

QString MobileSiteRef(const GenerationContext& ctx, const QString& root_prefix,
                      const QString& relative) {
  if (ctx.preview_mode) return ctx.mobile_link_prefix + relative;
  return root_prefix + ctx.mobile_link_prefix + relative;
}

QString DesktopPageLink(const GenerationContext& ctx, const QString& root_prefix,
                        const QString& desktop_page_file) {
  const QString page = desktop_page_file + QStringLiteral("?view=desktop");
  if (ctx.preview_mode) return ctx.mobile_link_prefix + page;
  return root_prefix + QStringLiteral("../") + page;
}

QString MobilePageFile(const GenerationContext& ctx, int nr) {
  if (nr == store::page::kAppointment) return QStringLiteral("termin") + ctx.page_extension;
  const QString base = PageBaseName(nr);
  return base.isEmpty() ? QString() : base + ctx.page_extension;
}

void MobilePageHead(GenerationContext& ctx, PageFile& f, const QString& description,
                    const QString& root_prefix, const QString& page_file, bool with_forms) {
  // The WaitWindow's bar counts the desktop pages; a mobile page only lets the window breathe.
  ctx.LetEventsRun();
  // A ".htm" page of a classic run is sent as it is: PHP there would reach the browser.
  if (ctx.WritesPhp()) {
    Line(f, QStringLiteral("<?php"));
    Line(f, QStringLiteral("include '") + root_prefix +
                QStringLiteral("../detectmobilebrowser.php';"));
    Line(f, QStringLiteral("if( $_GET['view'] == \"mobil\" ){"));
    Line(f, QStringLiteral("\tsetcookie('desktop', '', time() - 3600,'/');"));
    Line(f, QStringLiteral("}"));
    Line(f, QStringLiteral("$detect = new Mobile_Detect();"));
    Line(f, QStringLiteral("if( !$detect->isMobile() ){"));
    const QString target = ctx.SiteRoot();
    Line(f, QStringLiteral("\theader('Location: ") + target + QLatin1Char('/') + page_file +
                QStringLiteral("', true, 301);"));
    Line(f, QStringLiteral("}"));
    Line(f, QStringLiteral("?>"));
  }
  Line(f, QStringLiteral("<!DOCTYPE html> "));
  Line(f, QStringLiteral("<meta http-equiv=\"X-UA-Compatible\" content=\"IE=10\">"));
  Line(f, QStringLiteral("<html lang=\"de\">"));
  Line(f, QStringLiteral("<head>"));
  const QString canonical = ctx.AbsoluteUrl(page_file);
  if (!canonical.isEmpty())
    Line(f, QStringLiteral("<link rel=\"canonical\" href=\"") + Attr(canonical) +
                QStringLiteral("\">"));
  Line(f, QStringLiteral("<meta charset=\"utf-8\">"));
  Line(f, QStringLiteral("<meta name=\"Generator\" content=\"Karvista ") + base::ReleaseText() +
              QStringLiteral("\">"));
  Line(f, QStringLiteral("<meta name=\"Qel-VM\" content=\"") + base::ReleaseText() +
              QStringLiteral("\">"));
  Line(f,
       QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"));
  // The site's icon, as the desktop pages name it: without one the browser asks for
  // /favicon.ico, which the dealer's web space need not have.
  PrepareSiteLogo(ctx);
  const QString icon_type = LogoIconType(ctx.logo.ext);
  if (ctx.logo.present && !icon_type.isEmpty())
    Line(f, QStringLiteral("<link rel=\"icon\" type=\"") + icon_type +
                QStringLiteral("\" href=\"") +
                MobileSiteRef(ctx, root_prefix, QStringLiteral("images/logo") + ctx.logo.ext) +
                QStringLiteral("\">"));
  const QString min = MinSuffix(ctx);
  Line(f, QStringLiteral("<link rel=\"stylesheet\" href=\"") + root_prefix +
              QStringLiteral("../css/jquery.mobile-1.3.2") + min + QStringLiteral(".css\">"));
  Line(f, QStringLiteral("<script src=\"") + root_prefix + QStringLiteral("../js/jquery-1.10.2") +
              min + QStringLiteral(".js\"></script>"));
  Line(f, QStringLiteral("<script src=\"") + root_prefix +
              QStringLiteral("../js/jquery.mobile-1.3.2") + min +
              QStringLiteral(".js\"></script>"));
  Line(f, QStringLiteral("<link rel=\"stylesheet\" href=\"") + root_prefix +
              QStringLiteral("../css/mobil3.css\">"));
  if (with_forms) {
    Line(f, QStringLiteral("<script src=\"") + root_prefix +
                QStringLiteral("../js/jquery.validate") + min + QStringLiteral(".js\"></script>"));
    Line(f, QStringLiteral("<script src=\"") + root_prefix + QStringLiteral("../js/messages_de") +
                min + QStringLiteral(".js\"></script>"));
    Line(f, QStringLiteral("<script>"));
    Line(f,
         QStringLiteral(
             "$(document).on(\"pageshow\", \"#page\", function() {$(\"#Form1\").validate();});"));
    Line(f,
         QStringLiteral(
             "$(document).on(\"pageshow\", \"#page\", function() {$(\"#FormT\").validate();});"));
    Line(f, QStringLiteral("</script>"));
  }
  const QString window_title = ctx.allgemein.String(QStringLiteral("Fenster"));
  Line(f, QStringLiteral("<title>") + Html(window_title) + QStringLiteral(" - ") +
              Html(description) + QStringLiteral("</title>"));
  Line(f, QStringLiteral("<meta name=\"application-name\" content=\"") + Attr(window_title) +
              QStringLiteral("\"/>"));
  Line(f, QStringLiteral("<meta name=\"description\" content=\"") +
              Attr(description.isEmpty() ? window_title : description) + QStringLiteral("\">"));
  WritePageShare(
      ctx, f, description, page_file,
      [&](const QString& picture) { return MobileSiteRef(ctx, root_prefix, picture); },
      QStringLiteral("\">"));
  if (ctx.WritesPhp()) Line(f, QStringLiteral("<?php include 'msiteheader.php';?>"));
  Line(f, QStringLiteral("</head>"));
  Line(f, QStringLiteral("<body>"));
  Line(f, QStringLiteral("<div data-role=\"page\" id=\"page\" data-add-back-btn=\"true\" "
                         "data-back-btn-text=\"Zurück\">"));
  // jQuery Mobile switches zooming off around fixed toolbars unless told not to.
  Line(f, QStringLiteral("<div data-role=\"header\" data-id=\"foo1\" data-position=\"fixed\" "
                         "data-disable-page-zoom=\"false\">"));
  Line(f, QStringLiteral("<h1>") + Html(HeaderTitle(ctx)) + QStringLiteral("</h1>"));
  Line(f, QStringLiteral("<a href=\"") + root_prefix + QStringLiteral("index") +
              ctx.page_extension +
              QStringLiteral("\" data-role=\"button\" data-icon=\"home\" data-inline=\"true\" "
                             "class=\"ui-btn-right\" rel=\"external\">Start</a>"));
  Line(f, QStringLiteral("</div>"));
  Line(f, QStringLiteral("<div data-role=\"content\">"));
  PrepareSiteLogo(ctx);
  if (ctx.logo.present) {
    const QString title = Attr(HeaderTitle(ctx));
    // A phone's screen has more pixels than CSS pixels: it gets the larger logo where the
    // stored picture has one, the shown size stays.
    QString large_logo;
    const QString& large = PrepareLargeLogo(ctx);
    if (!large.isEmpty()) {
      const QString w = QString::number(ctx.logo.width);
      large_logo = QStringLiteral("\" srcset=\"") +
                   MobileSiteRef(ctx, root_prefix, QStringLiteral("images/logo") + ctx.logo.ext) +
                   QLatin1Char(' ') + w + QStringLiteral("w, ") +
                   MobileSiteRef(ctx, root_prefix, large) + QLatin1Char(' ') +
                   QString::number(ctx.logo.large_width) + QStringLiteral("w\" sizes=\"") + w +
                   QStringLiteral("px");
    }
    Line(f, QStringLiteral("<div class=\"headersys\" style=\"text-align: center;\">"));
    Line(f, QStringLiteral("<img class=\"hauptbild\" style=\"max-width:") +
                QString::number(ctx.logo.width) + QStringLiteral("px\" src=\"") +
                MobileSiteRef(ctx, root_prefix, QStringLiteral("images/logo") + ctx.logo.ext) +
                large_logo + QStringLiteral("\" width=\"") + QString::number(ctx.logo.width) +
                QStringLiteral("\" height=\"") + QString::number(ctx.logo.height) +
                QLatin1Char('"') + f.NextPictureLoading() + QStringLiteral(" alt=\"") + title +
                QStringLiteral("\" title=\"") + title + QStringLiteral("\" />"));
    Line(f, QStringLiteral("</div>"));
  }
}

void MobilePageTail(GenerationContext& ctx, PageFile& f, const QString& root_prefix,
                    const QString& page_file, bool with_menu, bool with_contact_box) {
  if (with_menu) WriteMobileNavigation(ctx, f, root_prefix);
  if (with_contact_box) WriteContactBox(ctx, f);
  Line(f, QStringLiteral("<p class=\"klassisch\" style=\"text-align: center;\"><a href=\"") +
              DesktopPageLink(ctx, root_prefix, page_file) +
              QStringLiteral("\" rel=\"external\">") + kMobileVersionSentence +
              QStringLiteral("</a></p>"));
  Line(f, QStringLiteral("</div><!-- /content -->"));
  Line(f, QStringLiteral("<div data-role=\"footer\"   data-id=\"foo2\"  data-position=\"fixed\" "
                         "data-disable-page-zoom=\"false\">"));
  Line(f, QStringLiteral("<a href=\"javascript:scrollTo(0,0)\"  data-role=\"button\" "
                         "data-icon=\"arrow-u\" data-inline=\"true\">Anfang</a>"));
  const QString& ext = ctx.page_extension;
  Line(f, QStringLiteral("<a href=\"") + root_prefix + QStringLiteral("meinung") + ext +
              QStringLiteral("\" data-role=\"button\" data-icon=\"arrow-r\" data-inline=\"true\" "
                             "data-transition=\"slide\">Kontakt</a>"));
  Line(f, QStringLiteral("<a href=\"") + root_prefix + QStringLiteral("impressum") + ext +
              QStringLiteral("\" data-role=\"button\" data-icon=\"info\" data-inline=\"true\" "
                             "data-transition=\"slide\">Impressum</a>"));
  Line(f, QStringLiteral("<a href=\"") + root_prefix + QStringLiteral("datenschutz") + ext +
              QStringLiteral("\" data-role=\"button\" data-icon=\"info\" data-inline=\"true\" "
                             "data-transition=\"slide\">Datenschutzerklärung</a>"));
  Line(f, QStringLiteral("  </div>"));
  Line(f, QStringLiteral("</div><!-- /page -->"));
  if (ctx.WritesPhp()) Line(f, QStringLiteral("<?php include 'msitefooter.php';?>"));
  Line(f, QStringLiteral("</body>"));
  Line(f, QStringLiteral("</html>"));
}

}  // namespace karvista::generator
