#include "generator/style_sheets.h"

#include <algorithm>

#include "generator/html_text.h"
#include "generator/page_frame.h"
#include "generator/picture_writer.h"

namespace karvista::generator {
namespace {

// The background pictures of lay.adt: field suffix, file stem and the rule's selector.
struct Background {
  const char* key;  // A, K, I, G
  const char* stem;
  const char* selector;
};
constexpr Background kBackgrounds[] = {{"A", "bga", "body"},
                                       {"K", "bgk", "#header"},
                                       {"I", "bgi", "#main-wrapper"},
                                       {"G", "bgg", "html"}};

// The width left for the team pictures and the gap between picture and text.
constexpr int kTeamGap = 20;

class Sheet {
 public:
  explicit Sheet(const SiteRow& lay) : lay_(lay) {}

  QString S(const QByteArray& field) const {
    return lay_.String(QString::fromLatin1(field)).trimmed();
  }
  QString N(const QByteArray& field) const { return QString::number(I(field)); }
  int I(const QByteArray& field) const { return lay_.Int(QString::fromLatin1(field)); }
  bool B(const QByteArray& field) const { return lay_.Bool(QString::fromLatin1(field)); }
  // "colour solid widthpx", the border shorthand the rules use.
  QString Border(const QByteArray& colour, const QByteArray& width) const {
    return S(colour) + QStringLiteral(" solid ") + N(width) + QStringLiteral("px");
  }

 private:
  const SiteRow& lay_;
};

QString Px(int v) { return QString::number(v) + QStringLiteral("px"); }

bool HasBackground(const SiteRow& lay, const Background& bg) {
  const QString key = QLatin1String(bg.key);
  return !lay.String(QStringLiteral("Bild-PfadBG") + key).trimmed().isEmpty() &&
         lay.BlobSize(QStringLiteral("BildBG") + key) > 0;
}

// The logo's width on the page: as stored, or scaled to LogoHoehe like the page header does.
int LogoWidth(const SiteRow& lay) {
  if (!HasPicture(lay)) return 0;
  const int b = lay.Int(QStringLiteral("Breite"));
  const int h = lay.Int(QStringLiteral("Hoehe"));
  const int max_h = lay.Int(QStringLiteral("LogoHoehe"));
  if (h <= max_h || max_h <= 0) return b;
  return ScaledSize(b, max_h, h);
}

void HeaderBoxes(PageFile& f, const Sheet& s, int w, int logo) {
  const QString position = s.S("logoposition");
  const int top = s.I("AbstandLogoOben");
  const int right = s.I("AbstandLogoRechts");
  const int bottom = s.I("AbstandLogoUnten");
  const int left = s.I("AbstandLogoLinks");
  const QString padding = QStringLiteral(";padding:") + Px(top) + QLatin1Char(' ') + Px(right) +
                          QLatin1Char(' ') + Px(bottom) + QLatin1Char(' ') + Px(left) +
                          QStringLiteral(";}");
  if (position.compare(QLatin1String("Mitte"), Qt::CaseInsensitive) == 0) {
    // The paddings lie inside the total width.
    f.WriteLine(QStringLiteral(".header-center {width:") + Px(std::max(0, w - left - right)) +
                padding);
    return;
  }
  const bool logo_right = position.compare(QLatin1String("Rechts"), Qt::CaseInsensitive) == 0;
  const QString logo_side =
      logo_right ? QStringLiteral(".header-right") : QStringLiteral(".header-left");
  const QString title_side =
      logo_right ? QStringLiteral(".header-left") : QStringLiteral(".header-right");
  f.WriteLine(logo_side + QStringLiteral(" {width:") + Px(logo) + padding);
  f.WriteLine(title_side + QStringLiteral(" {width:") + Px(std::max(0, w - logo - left - right)) +
              QStringLiteral(";}"));
}

void VerticalMenuColours(PageFile& f, const Sheet& s) {
  f.WriteLine(QStringLiteral("ul#menue li a {background-color:") + s.S("FarbeMenu") +
              QStringLiteral(";color:") + s.S("FarbeMenuText") + QStringLiteral(";}"));
  f.WriteLine(QStringLiteral("ul#menue li a:hover {background-color:") + s.S("FarbeMenuMaus") +
              QStringLiteral(";color:") + s.S("FarbeMenuTextMaus") + QStringLiteral(";}"));
  f.WriteLine(
      QStringLiteral("ul#submenue1 li a:hover, ul#submenue2 li a:hover, ul#submenue3 li a:hover, "
                     "ul#submenue4 li a:hover {background-color:") +
      s.S("FarbeMenuMaus") + QStringLiteral(";color:") + s.S("FarbeMenuTextMaus") +
      QStringLiteral(";}"));
}

void VerticalMenuBorders(PageFile& f, const Sheet& s) {
  f.WriteLine(
      QStringLiteral("ul#menue li a {border-top:") +
      s.Border("RandMenuObenFarbe", "RandMenuObenDicke") + QStringLiteral(";border-bottom:") +
      s.Border("RandMenuUntenFarbe", "RandMenuUntenDicke") + QStringLiteral(";border-left:") +
      s.Border("RandMenuLinksFarbe", "RandMenuLinksDicke") + QStringLiteral(";border-right:") +
      s.Border("RandMenuRechtsFarbe", "RandMenuRechtsDicke") + QStringLiteral(";}"));
}

// "Modern Untermenu": the entries of the submenu groups in their own colours.
void SubmenuRules(PageFile& f, const Sheet& s, int groups) {
  QString items;
  QString hovers;
  for (int n = 1; n <= groups; ++n) {
    items += QStringLiteral("ul#submenue") + QString::number(n) + QStringLiteral(" li a,");
    hovers += QStringLiteral("ul#submenue") + QString::number(n) + QStringLiteral(" li a:hover,");
  }
  const bool same = s.B("MenuUnterWieHaupt");
  f.WriteLine(items + QStringLiteral("ul#dummy li a{background-color:") +
              s.S(same ? "FarbeMenu" : "FarbeMenu2") + QStringLiteral(";color:") +
              s.S(same ? "FarbeMenuText" : "FarbeMenuText2") +
              QStringLiteral(";padding-left:1.7em;margin-left:10px;}"));
  f.WriteLine(hovers + QStringLiteral("ul#dummy li a:hover{background-color:") +
              s.S(same ? "FarbeMenuMaus" : "FarbeMenuMaus2") + QStringLiteral(";color:") +
              s.S(same ? "FarbeMenuTextMaus" : "FarbeMenuTextMaus2") + QStringLiteral(";}"));
  f.WriteLine(
      QStringLiteral("ul#menue li li  a {border-top:") +
      s.Border("RandMenuObenFarbe2", "RandMenuObenDicke2") + QStringLiteral(";border-bottom:") +
      s.Border("RandMenuUntenFarbe2", "RandMenuUntenDicke2") + QStringLiteral(";border-left:") +
      s.Border("RandMenuLinksFarbe2", "RandMenuLinksDicke2") + QStringLiteral(";border-right:") +
      s.Border("RandMenuRechtsFarbe2", "RandMenuRechtsDicke2") + QStringLiteral(";}"));
}

// "Modern Quer": the horizontal drop-down menu. The buttons and the borders between them
// fit into the total width; "Verteilt" spreads the buttons over all of it.
void DropDownMenu(PageFile& f, const Sheet& s, int w, int buttons) {
  const int between = s.I("RandMenuLinksDicke");  // the left border of every button but the first
  const int outer_left = s.I("RandMenuLinksDicke");
  const int outer_right = s.I("RandMenuRechtsDicke");
  const int count = std::max(1, buttons);
  const int room = std::max(0, (w - outer_left - outer_right - (count - 1) * between) / count);
  const QString position = s.S("ButtonPosition");
  const bool spread = position.compare(QLatin1String("Verteilt"), Qt::CaseInsensitive) == 0;
  const int button = spread ? room : std::min(s.I("ButtonBreiteQuermenu"), room);
  const int inner = count * button + (count - 1) * between;
  const int menu = inner + outer_left + outer_right;
  QString margins = QStringLiteral("px;margin-left:auto;margin-right:auto;}");
  if (!spread) {
    if (position.compare(QLatin1String("Links"), Qt::CaseInsensitive) == 0)
      margins = QStringLiteral("px;margin-left:0;margin-right:auto;}");
    else if (position.compare(QLatin1String("Rechts"), Qt::CaseInsensitive) == 0)
      margins = QStringLiteral("px;margin-left:auto;margin-right:0;}");
  }
  const bool same = s.B("MenuUnterWieHaupt");
  f.WriteLine(QStringLiteral("#navbar {width: ") + Px(w) + QStringLiteral(";background-color: ") +
              s.S("FarbeHinterMenu") + QStringLiteral(";}"));
  f.WriteLine(QStringLiteral("#main-menue {width: ") + QString::number(menu) + margins);
  f.WriteLine(QStringLiteral("#multi_drop_menue ul {width: ") + Px(inner) + QStringLiteral(";}"));
  f.WriteLine(QStringLiteral("#multi_drop_menue li {background-color:") + s.S("FarbeMenu") +
              QStringLiteral(";width:") + Px(button) + QStringLiteral(";border-left: solid ") +
              Px(between) + QLatin1Char(' ') + s.S("RandMenuLinksFarbe") + QStringLiteral(";}"));
  // A drop-down list is one button wide; its items carry the same left border.
  f.WriteLine(QStringLiteral("#multi_drop_menue li ul {width:") + Px(button + between) +
              QStringLiteral(";}"));
  f.WriteLine(QStringLiteral("#multi_drop_menue li:first-child {border:none;}"));
  f.WriteLine(
      QStringLiteral("#multi_drop_menue {border-left: solid ") + Px(outer_left) + QLatin1Char(' ') +
      s.S("RandMenuLinksFarbe") + QStringLiteral(";border-right: solid ") + Px(outer_right) +
      QLatin1Char(' ') + s.S("RandMenuRechtsFarbe") + QStringLiteral(";border-top:") +
      s.Border("RandMenuObenFarbe", "RandMenuObenDicke") + QStringLiteral(";border-bottom:") +
      s.Border("RandMenuUntenFarbe", "RandMenuUntenDicke") + QStringLiteral(";}"));
  f.WriteLine(QStringLiteral("#multi_drop_menue a {color:") + s.S("FarbeMenuText") +
              QStringLiteral(";}"));
  f.WriteLine(QStringLiteral("#multi_drop_menue a:hover {color:") + s.S("FarbeMenuTextMaus") +
              QStringLiteral(";background-color:") + s.S("FarbeMenuMaus") + QStringLiteral(";}"));
  f.WriteLine(QStringLiteral("#multi_drop_menue li ul li a{background-color:") +
              s.S(same ? "FarbeMenu" : "FarbeMenu2") + QStringLiteral(";color:") +
              s.S(same ? "FarbeMenuText" : "FarbeMenuText2") + QStringLiteral(";}"));
  f.WriteLine(QStringLiteral("#multi_drop_menue li ul li:first-child{border-top:") +
              s.Border("RandMenuObenFarbe2", "RandMenuObenDicke2") + QStringLiteral(";}"));
  f.WriteLine(QStringLiteral("#multi_drop_menue li ul li a:hover {background-color:") +
              s.S(same ? "FarbeMenuMaus" : "FarbeMenuMaus2") + QStringLiteral(";color:") +
              s.S(same ? "FarbeMenuTextMaus" : "FarbeMenuTextMaus2") + QStringLiteral(";}"));
}

void RoundedCorners(PageFile& f, const Sheet& s, int n) {
  QString list;
  if (s.B("reheader")) list += QStringLiteral("#header,");
  if (s.B("remenubuttons")) list += QStringLiteral("ul#menue li a,");
  if (n == 4 && s.B("remenu"))
    list += QStringLiteral("#navbar,#multi_drop_menue,#multi_drop_menue li ul,");
  if (s.B("reinfobox"))
    list += n == 3 ? QStringLiteral(".infoboxlinks,.infoboxrechts,")
                   : QStringLiteral(".infoboxlinks,.infoboxrechts ,");
  if (s.B("reinfoboxheader"))
    list += QStringLiteral(".infoboxlinks h1.infoheader,.infoboxrechts h1.infoheader,");
  if (s.B("refooter")) list += QStringLiteral("#main-wrapper,#footer,");
  if (s.B("reimages")) list += QStringLiteral("img.pic,");
  if (s.B("reinfoimages")) list += QStringLiteral("img.infopic,");
  // The placeholder keeps the selector list valid after the last comma.
  f.WriteLine(list + QStringLiteral("#myPlatzhalter{-moz-border-radius:10px;"));
  f.WriteLine(QStringLiteral("-webkit-border-radius:10px;"));
  f.WriteLine(QStringLiteral("-khtml-border-radius:10px;"));
  f.WriteLine(QStringLiteral("border-radius:10px;}"));
}

QString Repeat(const QString& mode) {
  if (mode == QLatin1String("wiederholen")) return QStringLiteral("background-repeat:repeat;");
  if (mode == QLatin1String("1x waagerecht wiederholen"))
    return QStringLiteral("background-repeat:repeat-x;");
  if (mode == QLatin1String("1x senkrecht wiederholen"))
    return QStringLiteral("background-repeat:repeat-y;");
  if (mode == QLatin1String("Einzelbild")) return QStringLiteral("background-repeat:no-repeat;");
  return QString();
}

QString Vertical(const QString& pos) {
  if (pos == QLatin1String("Zentriert")) return QStringLiteral("background-position:center");
  if (pos == QLatin1String("Oben")) return QStringLiteral("background-position:top");
  if (pos == QLatin1String("Unten")) return QStringLiteral("background-position:bottom");
  return QString();
}

QString Horizontal(const QString& pos) {
  if (pos == QLatin1String("Zentriert")) return QStringLiteral(" center;");
  if (pos == QLatin1String("Links")) return QStringLiteral(" left;");
  if (pos == QLatin1String("Rechts")) return QStringLiteral(" right;");
  return QString();
}

void BackgroundRules(PageFile& f, const SiteRow& lay) {
  for (const Background& bg : kBackgrounds) {
    if (!HasBackground(lay, bg)) continue;
    const QString key = QLatin1String(bg.key);
    const QString ext = FileExtension(lay.String(QStringLiteral("Bild-PfadBG") + key));
    f.WriteLine(QLatin1String(bg.selector) + QStringLiteral("{background-image:url(../images/") +
                QLatin1String(bg.stem) + ext + QStringLiteral(");") +
                Repeat(lay.String(QStringLiteral("BG") + key + QLatin1Char('L')).trimmed()) +
                Vertical(lay.String(QStringLiteral("BG") + key + QLatin1Char('V')).trimmed()) +
                Horizontal(lay.String(QStringLiteral("BG") + key + QLatin1Char('H')).trimmed()));
    f.WriteLine(QStringLiteral("}"));
  }
}

}  // namespace

void WriteLayoutStyleSheet(GenerationContext& ctx) {
  const int n = LayoutNumber(ctx.lay.String(QStringLiteral("layout")));
  if (n < 2 || n > 4) return;  // "Classic" and unknown layouts have no generated sheet
  const Sheet s(ctx.lay);
  const int w = s.I("BreiteLinksAussen") + s.I("BreiteMitteAussen") + s.I("BreiteRechtsAussen");
  const QString outer = s.Border("RandAussenFarbe", "RandAussenDicke");
  const QString margin_top = QStringLiteral("px;margin: ") + s.N("AbstandOben") +
                             QStringLiteral("px 0 0 0;border-top:") +
                             s.Border("RandObenFarbe", "RandObenDicke") + QStringLiteral(";}");
  const QString wrapper_rest = QStringLiteral(";width:") + QString::number(w) +
                               QStringLiteral("px;border-left:") + outer +
                               QStringLiteral(";border-right:") + outer + QStringLiteral(";}");

  PageFile f(ctx.OutputPath(QStringLiteral("css/var%1.css").arg(n)));
  f.WriteLine(QStringLiteral("@charset \"utf-8\";"));
  // 2: with a page background picture the colours behind the page stay transparent.
  if (HasBackground(ctx.lay, kBackgrounds[3])) {
    f.WriteLine(QStringLiteral("body {color:") + s.S("FarbeMitteText") + QStringLiteral(";}"));
    f.WriteLine(QStringLiteral("#main-wrapper {") + wrapper_rest.mid(1));
    f.WriteLine(QStringLiteral("#header {width:") + QString::number(w) + margin_top);
  } else {
    f.WriteLine(QStringLiteral("body {background-color:") + s.S("AussenFarbe") +
                QStringLiteral(";color:") + s.S("FarbeMitteText") + QStringLiteral(";}"));
    f.WriteLine(QStringLiteral("#main-wrapper {background-color:") + s.S("FarbeMitteHinter") +
                wrapper_rest);
    f.WriteLine(QStringLiteral("#header {background-color:") + s.S("FarbeTitelHinter") +
                QStringLiteral(";width:") + QString::number(w) + margin_top);
  }
  // 3: the header holds the logo with its distances above and below.
  const int header_height = s.I("LogoHoehe") + s.I("AbstandLogoOben") + s.I("AbstandLogoUnten");
  f.WriteLine(QStringLiteral("#header {height:") + Px(header_height) + QLatin1Char('}'));
  f.WriteLine(QStringLiteral("#content {width:") + Px(w) + QStringLiteral(";}"));
  // 4
  HeaderBoxes(f, s, w, LogoWidth(ctx.lay));
  // 5
  f.WriteLine(QStringLiteral("h1.header{color:") + s.S("FarbeTitelText") +
              QStringLiteral(";margin-bottom:0px;}"));
  f.WriteLine(QStringLiteral("h2.header{color:") + s.S("FarbeTitel2") +
              QStringLiteral(";margin-bottom:0px;margin-top:0px;}"));
  f.WriteLine(QStringLiteral(".hervortitel{color:") + s.S("FarbeTitelHervor") +
              QStringLiteral(";}"));
  // 6
  f.WriteLine(QStringLiteral("#trenner {width: ") + Px(w) + QStringLiteral(";height: ") +
              s.N("HoeheBalken") + QStringLiteral("px;background-color:") + s.S("FarbeBalken") +
              QStringLiteral(";}"));
  // 7
  f.WriteLine(QStringLiteral("#left {width:") + s.N("BreiteLinksAussen") + QStringLiteral("px;}"));
  f.WriteLine(QStringLiteral("#center {width:") + s.N("BreiteMitteAussen") +
              QStringLiteral("px;}"));
  f.WriteLine(QStringLiteral("#right\t{width:") + s.N("BreiteRechtsAussen") +
              QStringLiteral("px;}"));
  f.WriteLine(QStringLiteral(".menue  {width:") + s.N("BreiteLinksInnen") + QStringLiteral("px;}"));
  // 8
  const std::vector<NavEntry> entries = ShownMenuEntries(ctx, true);
  if (n == 4) {
    int buttons = 0;
    for (const NavEntry& e : entries)
      if (e.kind == NavEntry::Kind::kHeading || e.group == 0) ++buttons;
    DropDownMenu(f, s, w, buttons);
  } else {
    VerticalMenuColours(f, s);
  }
  // 9: the teaser boxes keep their borders inside the column.
  for (const char* side : {"L", "R"}) {
    const bool l = side[0] == 'L';
    const QString box = l ? QStringLiteral(".infoboxlinks") : QStringLiteral(".infoboxrechts");
    const QByteArray p = QByteArray("Infobox") + side;
    const int inner = s.I(l ? "BreiteLinksInnen" : "BreiteRechtsInnen");
    const int border = s.I(p + "RandDicke");
    f.WriteLine(box + QStringLiteral(" {width:") + Px(std::max(0, inner - 2 * border)) +
                QStringLiteral(";background:") + s.S(p + "HinterFarbe") +
                QStringLiteral(";margin-top:5px;border:") +
                s.Border(p + "RandFarbe", p + "RandDicke") + QStringLiteral(";}"));
  }
  for (const char* side : {"L", "R"}) {
    const QString box =
        side[0] == 'L' ? QStringLiteral(".infoboxlinks") : QStringLiteral(".infoboxrechts");
    const QByteArray p = QByteArray("Infobox") + side;
    f.WriteLine(box + QStringLiteral(" h1.infoheader{background-color:") +
                s.S(p + "TitelHinterFarbe") + QStringLiteral(";color:") + s.S(p + "TitelFarbe") +
                QStringLiteral(";padding-left:5px}"));
  }
  for (const char* side : {"L", "R"}) {
    const QString box =
        side[0] == 'L' ? QStringLiteral(".infoboxlinks") : QStringLiteral(".infoboxrechts");
    const QByteArray p = QByteArray("Infobox") + side;
    f.WriteLine(box + QStringLiteral(" p,") + box + QStringLiteral(" a,") + box +
                QStringLiteral(" div,") + box + QStringLiteral(" div{color:") +
                s.S(p + "TextFarbe") + QStringLiteral(";}"));
  }
  // 10
  const int centre = s.I("BreiteMitteInnen");
  const int team_picture = centre / 3;
  f.WriteLine(QStringLiteral(".inhalt {width:") + Px(centre) + QStringLiteral(";}"));
  // The footer's width needs its unit like every other width, or browsers drop it.
  f.WriteLine(QStringLiteral("#footer {width:") + Px(w) + QStringLiteral(";background-color:") +
              s.S("FooterFarbe") + QStringLiteral(";border-top:") +
              s.Border("RandFussObenFarbe", "RandFussObenDicke") +
              QStringLiteral("; border-bottom:") + s.Border("RandUntenFarbe", "RandUntenDicke") +
              QStringLiteral(";}"));
  f.WriteLine(QStringLiteral("#footer li,#footer a{color:") + s.S("FooterTextFarbe") +
              QStringLiteral(";}"));
  f.WriteLine(QStringLiteral("li.subnavi {border-left:1px solid ") + s.S("FooterTextFarbe") +
              QStringLiteral(";}"));
  f.WriteLine(QStringLiteral(".teambild {width:") + Px(team_picture) + QStringLiteral(";}"));
  f.WriteLine(QStringLiteral(".teamtext {margin-left:") + Px(team_picture + kTeamGap) +
              QStringLiteral(";}"));
  f.WriteLine(QStringLiteral(".wbilder {width: ") + Px(centre) + QStringLiteral(";}"));
  f.WriteLine(QStringLiteral("hr {height: 1px; color: ") + s.S("FarbeTrenner") +
              QStringLiteral("; background-color: ") + s.S("FarbeTrenner") +
              QStringLiteral("; border: 0 none;}"));
  // 11
  if (n != 4) VerticalMenuBorders(f, s);
  if (n == 3) {
    int groups = 0;
    for (const NavEntry& e : entries)
      if (e.kind == NavEntry::Kind::kHeading) ++groups;
    SubmenuRules(f, s, groups);
  }
  // 12, 13
  RoundedCorners(f, s, n);
  BackgroundRules(f, ctx.lay);
  f.Close();
}

void SaveBackgroundPictures(GenerationContext& ctx) {
  const int n = LayoutNumber(ctx.lay.String(QStringLiteral("layout")));
  if (n < 2 || n > 4) return;  // no style sheet refers to them
  for (const Background& bg : kBackgrounds) {
    if (!HasBackground(ctx.lay, bg)) continue;
    const QString key = QLatin1String(bg.key);
    const QByteArray bytes =
        ctx.source.Blob(QStringLiteral("lay"), ctx.lay.key(), QStringLiteral("BildBG") + key);
    if (bytes.isEmpty()) continue;
    const QString ext = FileExtension(ctx.lay.String(QStringLiteral("Bild-PfadBG") + key));
    ctx.SaveSiteFile(QStringLiteral("images/") + QLatin1String(bg.stem) + ext, bytes);
  }
}

}  // namespace karvista::generator
