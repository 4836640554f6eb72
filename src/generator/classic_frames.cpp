#include "generator/classic_frames.h"

#include "base/text_helpers.h"
#include "generator/html_text.h"
#include "generator/link_templates.h"
#include "generator/page_frame.h"
#include "generator/page_head_parts.h"
#include "generator/picture_writer.h"

namespace karvista::generator {
namespace {

QString Num(int v) { return QString::number(v); }

bool Is(const QString& value, const char* name) {
  return value.trimmed().compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0;
}

// The start of a frame file, up to its title; each frame adds its own style and ends the head.
void FrameHead(ClassicRun& run, PageFile& f, const QString& title) {
  run.ctx.PageHeadWritten();
  f.WriteLine(QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">"));
  f.WriteLine(QStringLiteral("<html>"));
  f.WriteLine(QStringLiteral("<head>"));
  WriteSavedFromComment(run.ctx, f);
  f.WriteLine(QStringLiteral(
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"));
  f.WriteLine(QStringLiteral("<title>") + Html(title) + QStringLiteral("</title>"));
}

}  // namespace

QString ClassicBorderStyle(const QString& rahmenart) {
  static const struct {
    const char* name;
    const char* css;
  } kStyles[] = {
      {"keiner", "none"},          {"gepunktet", "dotted"},       {"gestrichelt", "dashed"},
      {"Linie", "solid"},          {"Doppellinie", "double"},     {"geprägter Rand", "groove"},
      {"erhabener Rand", "ridge"}, {"geprägter Button", "inset"}, {"erhabener Button", "outset"}};
  for (const auto& s : kStyles)
    if (Is(rahmenart, s.name)) return QLatin1String(s.css);
  return QStringLiteral("none");
}

QString ClassicMainFrameFile(const GenerationContext& ctx, const QString& page_name) {
  const QString name = page_name.trimmed();
  // The home page of the classic site is start.htm; "index" is the frameset itself.
  if (name.isEmpty() || name == QLatin1String("start") || name == QLatin1String("index"))
    return QStringLiteral("start.htm");
  return name + ctx.page_extension;
}

void WriteClassicFrameset(ClassicRun& run, const QString& page_name) {
  GenerationContext& ctx = run.ctx;
  const ClassicColours& c = run.colours;
  PageFile f(ctx.OutputPath(QStringLiteral("index") + ctx.page_extension),
             PageEncoding::kWindows1252);
  FrameHead(run, f, ctx.allgemein.String(QStringLiteral("Fenster")));
  f.WriteLine(QStringLiteral("<style type=\"text/css\">"));
  f.WriteLine(QStringLiteral("<!--"));
  f.WriteLine(QStringLiteral("body { background-color:") + c.mitte_hinter +
              QStringLiteral("; color:") + c.mitte_text + QStringLiteral("; }"));
  f.WriteLine(QStringLiteral("-->"));
  f.WriteLine(QStringLiteral("</style>"));
  f.WriteLine(QStringLiteral("<script>var frameset_geladen = \"okay\";</script>"));
  f.WriteLine(QStringLiteral("</head>"));
  f.WriteLine(
      QStringLiteral("<frameset framespacing=\"0\" border=\"false\" frameborder=\"0\" rows=\"") +
      Num(ctx.lay.Int(QStringLiteral("HeaderHoehe"))) + QStringLiteral(",*\">"));
  f.WriteLine(QStringLiteral(
      "<frame name=\"banner\" scrolling=\"no\" noresize target=\"contents\" src=\"header.htm\">"));
  const QString width = Num(ctx.lay.Int(QStringLiteral("MenuBreite")));
  const QString nav = QStringLiteral(
      "<frame name=\"contents\" target=\"main\" src=\"navframe.htm\" scrolling=\"auto\" "
      "style=\"border: 0 none\" noresize>");
  const QString main = QStringLiteral("<frame name=\"main\" src=\"") +
                       Attr(ClassicMainFrameFile(ctx, page_name)) +
                       QStringLiteral("\" scrolling=\"auto\" marginwidth=\"0\">");
  if (Is(ctx.lay.String(QStringLiteral("MenuPosition")), "Links")) {
    f.WriteLine(QStringLiteral("<frameset cols=\"") + width + QStringLiteral(",*\">"));
    f.WriteLine(nav);
    f.WriteLine(main);
  } else {
    f.WriteLine(QStringLiteral("<frameset cols=\"*,") + width + QStringLiteral("\">"));
    f.WriteLine(main);
    f.WriteLine(nav);
  }
  f.WriteLine(QStringLiteral("</frameset>"));
  f.WriteLine(QStringLiteral("</frameset>"));
  f.WriteLine(QStringLiteral("<noframes>"));
  f.WriteLine(QStringLiteral("<body>"));
  f.WriteLine(QStringLiteral(
      "<p>Diese Seite verwendet Frames, Ihr Browser unterstützt aber leider keine Frames.</p>"));
  f.WriteLine(QStringLiteral("<p>Sie finden bei uns:</p>"));
  for (const NavEntry& e : ShownMenuEntries(ctx, false)) {
    if (e.kind != NavEntry::Kind::kPage) continue;
    f.WriteLine(QStringLiteral("<h1><a href=\"") +
                ctx.SiteRef(QString(), ClassicPageFile(ctx, e.nr)) + QStringLiteral("\">") +
                e.row->Html(QStringLiteral("Neu")) + QStringLiteral("</a></h1>"));
  }
  f.WriteLine(QStringLiteral("</body>"));
  f.WriteLine(QStringLiteral("</noframes>"));
  f.WriteLine(QStringLiteral("</html>"));
  f.Close();
}

void WriteClassicBanner(ClassicRun& run) {
  GenerationContext& ctx = run.ctx;
  const ClassicColours& c = run.colours;
  const SiteRow& a = ctx.allgemein;
  PageFile f(ctx.OutputPath(QStringLiteral("header.htm")), PageEncoding::kWindows1252);
  FrameHead(run, f, QStringLiteral("header"));
  f.WriteLine(QStringLiteral("<base target=\"contents\">"));
  f.WriteLine(QStringLiteral("<style type=\"text/css\">"));
  f.WriteLine(QStringLiteral("<!--"));
  f.WriteLine(QStringLiteral("body { background-color:") + c.titel_hinter +
              QStringLiteral("; color:") + c.titel_text + QStringLiteral("; }"));
  f.WriteLine(QStringLiteral("a:link, a:visited { color:") + c.titel_text + QStringLiteral("; }"));
  f.WriteLine(QStringLiteral("-->"));
  f.WriteLine(QStringLiteral("</style>"));
  f.WriteLine(QStringLiteral("</head>"));
  f.WriteLine(QStringLiteral("<body leftmargin=\"0\" topmargin=\"0\">"));

  PrepareSiteLogo(ctx, /*measure_unsized=*/true);
  const int header_height = ctx.lay.Int(QStringLiteral("HeaderHoehe"));
  const int bar_height = ctx.lay.Int(QStringLiteral("HoeheBalken"));
  const int abstand = std::max(0, ctx.lay.Int(QStringLiteral("Abstand")));
  // The banner frame does not scroll: the logo with its padding above and below must fit
  // the row over the separator bar, or the bar is pushed out of sight.
  const int row_height = std::max(
      0, ctx.lay.Int(QStringLiteral("HeaderHoehe")) - ctx.lay.Int(QStringLiteral("HoeheBalken")));
  int vertical = abstand;
  if (ctx.logo.present && ctx.logo.height + 2 * vertical > row_height)
    vertical = std::max(0, (row_height - ctx.logo.height) / 2);
  const QString padding =
      vertical == abstand ? Num(abstand) : Num(vertical) + QStringLiteral("px ") + Num(abstand);
  const QString position = ctx.lay.String(QStringLiteral("logoposition"));
  const bool centre = Is(position, "Mitte");
  const bool logo_right = Is(position, "Rechts");

  QString logo_cell;
  if (ctx.logo.present)
    logo_cell = QStringLiteral("<img SRC=\"images/logo") + ctx.logo.ext +
                QStringLiteral("\" BORDER=0 height=") + Num(ctx.logo.height) +
                QStringLiteral(" width=") + Num(ctx.logo.width) + QStringLiteral(" alt=\"") +
                Attr(HeaderTitle(ctx)) + QStringLiteral("\">");
  QStringList address;
  if (a.Bool(QStringLiteral("AdresseZeigen"))) {
    const QString n1l = a.Html(QStringLiteral("N1L"));
    const QString n1r = a.Html(QStringLiteral("N1R"));
    QString first = n1l;
    if (!n1r.isEmpty())
      first += (first.isEmpty() ? QString() : QStringLiteral(" ")) +
               QStringLiteral("<font color=\"") + c.titel_hervor + QStringLiteral("\">") + n1r +
               QStringLiteral("</font>");
    if (!first.isEmpty()) address << first;
    for (const char* field : {"N2", "N3", "T1", "T2", "T3"}) {
      const QString v = a.Html(QLatin1String(field));
      if (!v.isEmpty()) address << v;
    }
    const QString mail = ctx.kontakt.String(QStringLiteral("Email")).trimmed();
    if (!mail.isEmpty())
      address << QStringLiteral("<a href=\"mailto:") + Attr(mail) + QStringLiteral("\">") +
                     base::ObfuscateMailAddress(Html(mail)) + QStringLiteral("</a>");
  }

  // The banner is one column: the logo and address row above the separator bar, which
  // spans the full width of the frame.
  f.WriteLine(QStringLiteral("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" "
                             "width=\"100%\" height=\"") +
              Num(header_height) + QStringLiteral("\">"));
  f.WriteLine(QStringLiteral("<tr>"));
  f.WriteLine(QStringLiteral("<td valign=\"middle\" height=\"") +
              Num(std::max(0, header_height - bar_height)) + QStringLiteral("\">"));
  f.WriteLine(
      QStringLiteral("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">"));
  f.WriteLine(QStringLiteral("<tr>"));
  auto write_logo = [&](const char* align) {
    f.WriteLine(QStringLiteral("<td align=\"") + QLatin1String(align) +
                QStringLiteral("\" valign=\"middle\" style=\"padding:") + padding +
                QStringLiteral("px\">") + logo_cell + QStringLiteral("</td>"));
  };
  auto write_address = [&](const char* align) {
    f.WriteLine(QStringLiteral("<td align=\"") + QLatin1String(align) +
                QStringLiteral("\" valign=\"middle\" style=\"padding:") + padding +
                QStringLiteral("px\">"));
    if (!address.isEmpty()) {
      f.WriteLine(QStringLiteral("<font face=\"Arial\" size=\"2\" color=\"") + c.titel_text +
                  QStringLiteral("\"><b>"));
      for (int i = 0; i < address.size(); ++i)
        f.WriteLine(address[i] + (i + 1 < address.size() ? QStringLiteral("<br>") : QString()));
      f.WriteLine(QStringLiteral("</b></font>"));
    }
    f.WriteLine(QStringLiteral("</td>"));
  };
  if (centre) {
    // The centred logo stands alone, as in the page header of the modern layouts.
    write_logo("center");
  } else if (logo_right) {
    write_address("left");
    write_logo("right");
  } else {
    write_logo("left");
    write_address("right");
  }
  f.WriteLine(QStringLiteral("</tr>"));
  f.WriteLine(QStringLiteral("</table>"));
  f.WriteLine(QStringLiteral("</td>"));
  f.WriteLine(QStringLiteral("</tr>"));
  f.WriteLine(QStringLiteral("<tr>"));
  f.WriteLine(QStringLiteral("<td WIDTH=\"100%\" HEIGHT=\"") + Num(bar_height) +
              QStringLiteral("px\" BGCOLOR=\"") +
              ClassicColour(ctx.lay.String(QStringLiteral("FarbeBalken"))) +
              QStringLiteral("\" style=\"font-size: 1px\"><span style=\"font-size:1px\">_</span>"
                             "</td>"));
  f.WriteLine(QStringLiteral("</tr>"));
  f.WriteLine(QStringLiteral("</table>"));
  WriteClassicPageEnd(f);
}

void WriteClassicNavigation(ClassicRun& run) {
  GenerationContext& ctx = run.ctx;
  const ClassicColours& c = run.colours;
  const SiteRow& lay = ctx.lay;
  PageFile f(ctx.OutputPath(QStringLiteral("navframe.htm")), PageEncoding::kWindows1252);
  FrameHead(run, f, QStringLiteral("navframe"));
  f.WriteLine(QStringLiteral("<base target=\"main\">"));
  const QString distance = Num(lay.Int(QStringLiteral("AbstandMenuZellen")));
  f.WriteLine(QStringLiteral("<style type=\"text/css\">"));
  f.WriteLine(QStringLiteral("<!--"));
  f.WriteLine(QStringLiteral("a.menu { display:block; margin-top:") + distance +
              QStringLiteral("px; margin-bottom:") + distance +
              QStringLiteral("px; text-align:center; width:") +
              Num(lay.Int(QStringLiteral("ButtonBreite"))) + QStringLiteral("px; border-style:") +
              ClassicBorderStyle(lay.String(QStringLiteral("MenuRahmenart"))) +
              QStringLiteral("; border-width:") +
              Num(lay.Int(QStringLiteral("MenuRahmenStaerke"))) + QStringLiteral("px; padding:") +
              Num(lay.Int(QStringLiteral("AbstandMenuText"))) +
              QStringLiteral("px; text-decoration:none; box-sizing:border-box; max-width:100%; "
                             "margin-left:auto; margin-right:auto; }"));
  f.WriteLine(
      QStringLiteral("div.menu { font-family:\"Arial\";font-weight:bold; text-align:center;}"));
  f.WriteLine(QStringLiteral("body { background-color:") + c.menu_hinter + QStringLiteral("; }"));
  f.WriteLine(QStringLiteral("a.menu:link, a.menu:visited { background-color:") + c.menu +
              QStringLiteral("; color:") + c.menu_text + QStringLiteral("; border-color:") +
              c.menu + QStringLiteral("; }"));
  f.WriteLine(QStringLiteral("a.menu:hover { background-color:") + c.menu_maus +
              QStringLiteral("; color:") + c.menu_text_maus + QStringLiteral("; }"));
  f.WriteLine(QStringLiteral("a.menu:active, a.menu:focus { background-color:") + c.menu_aktuell +
              QStringLiteral("; color:") + c.menu_text_aktuell + QStringLiteral("; }"));
  f.WriteLine(QStringLiteral("-->"));
  f.WriteLine(QStringLiteral("</style>"));
  // Link entries of the calculator kinds call the popup window from this frame.
  WriteClassicPopupScript(ctx, f);
  f.WriteLine(QStringLiteral("</head>"));
  f.WriteLine(QStringLiteral("<body topmargin=\"0\">"));
  f.WriteLine(QStringLiteral("<div class=\"menu\">"));
  for (const NavEntry& e : ShownMenuEntries(ctx, false)) {
    const QString label = e.row->String(QStringLiteral("Neu"));
    if (e.kind == NavEntry::Kind::kPage) {
      f.WriteLine(QStringLiteral("<a class=\"menu\" href=\"") +
                  ctx.SiteRef(QString(), ClassicPageFile(ctx, e.nr)) + QStringLiteral("\">") +
                  Html(label) + QStringLiteral("</a>"));
    } else if (e.kind == NavEntry::Kind::kLink) {
      const int ltyp = e.row->Int(QStringLiteral("ltyp"));
      const LinkEntry link =
          BuildLinkEntry(ctx.link_templates, ltyp, e.row->String(QStringLiteral("lurl")),
                         e.row->String(QStringLiteral("lkdnr")), label);
      // A script address runs in this frame, where Fenster is defined; any other address
      // opens a window of its own, as in the modern menu.
      const QString target = link.opens_script ? QStringLiteral(" target=\"_self\"")
                             : (ltyp == 19)    ? QString()
                                               : QStringLiteral(" target=\"_blank\"");
      const QString title = ltyp == 20 ? QStringLiteral("Autogasrechner") : Attr(label);
      f.WriteLine(QStringLiteral("<a class=\"menu\"  href=\"") + link.href + QLatin1Char('"') +
                  target + QStringLiteral(" title=\"") + title + QStringLiteral("\">") +
                  Html(label) + QStringLiteral("</a>"));
    }
  }
  f.WriteLine(QStringLiteral("</div>"));
  WriteClassicPageEnd(f);
}

}  // namespace karvista::generator
