#include "richtext/text_macros.h"

#include <QStringList>

#include "richtext/embed_hosts.h"

namespace karvista::richtext {
namespace {

const QString kOpen = QStringLiteral("{{");
const QString kClose = QStringLiteral("}}");
const QString kGreyOpen = QStringLiteral("<font color=\"#808080\">{{");
const QString kGreyClose = QStringLiteral("}}</font>");

bool HasKind(const QString& macro, QLatin1String kind) {
  // The kinds are matched like file masks ("Mail,*"), without regard to case.
  return macro.startsWith(kind, Qt::CaseInsensitive);
}

QString Arg(const QStringList& parts, int n) { return parts.value(n); }

QString LikeButton(const QStringList& parts) {
  const QString address = Arg(parts, 1);
  const QString width = Arg(parts, 2);
  const QString action =
      Arg(parts, 3) == QLatin1String("1") ? QStringLiteral("recommend") : QStringLiteral("like");
  const QString frame = QStringLiteral("<iframe src=\"") + kSocialLikeButtonUrl +
                        QStringLiteral("?href=") + address +
                        QStringLiteral("&amp;send=false&amp;layout=standard&amp;width=") + width +
                        QStringLiteral("&amp;show_faces=false&amp;action=") + action +
                        QStringLiteral("&amp;colorscheme=light&amp;font=arial&amp;height=35\"") +
                        QStringLiteral(
                            " scrolling=\"no\" frameborder=\"0\" style=\"border:none; "
                            "overflow:hidden; width:") +
                        width + QStringLiteral("px; height:35px;\"");
  return QStringLiteral("<!--[if IE]>") + frame +
         QStringLiteral(" allowTransparency=\"true\"></iframe><![endif]-->") +
         QStringLiteral("<!--[if !IE]>-->") + frame + QStringLiteral("></iframe><!--<![endif]-->");
}

QString LikeBox(const QStringList& parts, HtmlVariant variant) {
  const QString address = Arg(parts, 1);
  const QString width = Arg(parts, 2);
  const QString height = Arg(parts, 3);
  const bool faces = Arg(parts, 4) == QLatin1String("1");
  const bool stream = Arg(parts, 5) == QLatin1String("1");
  const QString style_width = variant == HtmlVariant::kMobile
                                  ? QStringLiteral("width:100%;")
                                  : QStringLiteral("width:") + width + QStringLiteral("px;");
  const QString frame =
      QStringLiteral("<iframe src=\"") + kSocialLikeBoxUrl + QStringLiteral("?href=") + address +
      QStringLiteral("&amp;width=") + width + QStringLiteral("&amp;height=") + height +
      QStringLiteral("&amp;show_faces=") +
      (faces ? QStringLiteral("true") : QStringLiteral("false")) +
      QStringLiteral("&amp;border_color&amp;stream=") +
      (stream ? QStringLiteral("true") : QStringLiteral("false")) +
      QStringLiteral("&amp;header=false\"") +
      QStringLiteral(" scrolling=\"no\" frameborder=\"0\" style=\"border:none; overflow:hidden; ") +
      style_width + QStringLiteral(" height:") + height + QStringLiteral("px;\"");
  return QStringLiteral("<!--[if IE]>") + frame +
         QStringLiteral(" allowTransparency=\"true\"></iframe><![endif]-->") +
         QStringLiteral("<!--[if !IE]>-->") + frame + QStringLiteral("></iframe><!--<![endif]-->");
}

QString Video(const QStringList& parts, HtmlVariant variant) {
  const QString address = Arg(parts, 1);
  const QString width = Arg(parts, 2);
  const QString height = Arg(parts, 3);
  QString src = address;
  const QString rel = QStringLiteral("?rel=0");
  const QString autoplay = QStringLiteral("&autoplay=1");
  // An address that already carries both parameters is used as it stands; appending
  // "?rel=0" behind "&autoplay=1" would break the address.
  if (!address.endsWith(rel) && !address.endsWith(rel + autoplay)) src += rel;
  if (!address.endsWith(autoplay)) src += autoplay;
  const QString frame = QStringLiteral("<iframe width=\"") + width +
                        QStringLiteral("\" height=\"") + height + QStringLiteral("\" src=\"") +
                        src + QStringLiteral("\" frameborder=\"0\" allowfullscreen></iframe>");
  if (variant == HtmlVariant::kMobile) {
    return QStringLiteral("\t<div class=\"responsive-video\">") + frame + QStringLiteral("</div>");
  }
  return frame;
}

QString LinkAddress(const QString& url) {
  if (url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
      url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
    return url;
  }
  return QStringLiteral("http://") + url;
}

}  // namespace

QString ExpandMacro(const QString& macro, HtmlVariant variant) {
  const QStringList parts = macro.split(QLatin1Char(','));
  if (HasKind(macro, QLatin1String("Mail,"))) {
    const QString address = Arg(parts, 1);
    const QString text = Arg(parts, 2).isEmpty() ? address : Arg(parts, 2);
    return QStringLiteral("<a href=\"mailto:") + address + QStringLiteral("\">") + text +
           QStringLiteral("</a>");
  }
  if (HasKind(macro, QLatin1String("Link,"))) {
    return QStringLiteral("<a href=\"") + LinkAddress(Arg(parts, 1)) +
           QStringLiteral("\" target=\"_blank\">") + Arg(parts, 2) + QStringLiteral("</a>");
  }
  if (HasKind(macro, QLatin1String("FBLike,"))) return LikeButton(parts);
  if (HasKind(macro, QLatin1String("FBBox,"))) return LikeBox(parts, variant);
  if (HasKind(macro, QLatin1String("YouTube,"))) return Video(parts, variant);
  if (HasKind(macro, QLatin1String("Script,"))) return macro.mid(7);
  return macro;
}

QString ExpandTextMacros(const QString& html, HtmlVariant variant) {
  if (!html.contains(kOpen)) return html;
  // Grey markers first, so that their font element goes together with the braces.
  QString grey;
  grey.reserve(html.size());
  qsizetype pos = 0;
  while (true) {
    const qsizetype start = html.indexOf(kGreyOpen, pos);
    if (start < 0) break;
    const qsizetype inner = start + kGreyOpen.size();
    const qsizetype close = html.indexOf(kClose, inner);
    if (close < 0) break;
    if (QStringView(html).mid(close).startsWith(kGreyClose)) {
      grey += QStringView(html).mid(pos, start - pos);
      grey += ExpandMacro(html.mid(inner, close - inner), variant);
      pos = close + kGreyClose.size();
    } else {
      // Not a whole grey marker: the plain pass below handles its braces.
      grey += QStringView(html).mid(pos, inner - pos);
      pos = inner;
    }
  }
  grey += QStringView(html).mid(pos);

  // Then the plain ones. Scanning goes on behind each replacement, so a Script macro that
  // writes braces of its own is never expanded a second time.
  QString out;
  out.reserve(grey.size());
  pos = 0;
  while (true) {
    const qsizetype start = grey.indexOf(kOpen, pos);
    if (start < 0) break;
    const qsizetype close = grey.indexOf(kClose, start + kOpen.size());
    if (close < 0) break;
    out += QStringView(grey).mid(pos, start - pos);
    out += ExpandMacro(grey.mid(start + kOpen.size(), close - start - kOpen.size()), variant);
    pos = close + kClose.size();
  }
  out += QStringView(grey).mid(pos);
  return out;
}

}  // namespace karvista::richtext
