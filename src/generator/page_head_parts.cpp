#include "generator/page_head_parts.h"

#include <QSet>

#include "base/release.h"
#include "generator/html_text.h"

namespace karvista::generator {

QString GeneratorVersion() { return base::ShortReleaseText(); }

void WriteMobileRedirect(const GenerationContext& ctx, PageFile& f, const QString& root_prefix,
                         const QString& mobile_page) {
  f.WriteLine(QStringLiteral("<?php"));
  f.WriteLine(QStringLiteral("include '") + root_prefix +
              QStringLiteral("detectmobilebrowser.php';"));
  f.WriteLine(
      QStringLiteral("if(( $_GET['view'] == 'desktop' ) OR ( $_COOKIE['desktop'] == 'true' )) {"));
  f.WriteLine(QStringLiteral("\tsetcookie('desktop', 'true', time()+60*60*24,'/');"));
  f.WriteLine(QStringLiteral("\t\t$force_desktop = true;"));
  f.WriteLine(QStringLiteral("} else {"));
  f.WriteLine(QStringLiteral("\t$force_desktop = false;"));
  f.WriteLine(QStringLiteral("\t$detect = new Mobile_Detect();"));
  f.WriteLine(QStringLiteral("\tif( $detect->isMobile() ){"));
  // Without the site's address the redirect stays on this host.
  const QString target =
      ctx.site_url.isEmpty() ? QString() : QStringLiteral("http://") + ctx.site_url;
  if (ctx.mobile_counterpart)
    f.WriteLine(QStringLiteral(" header('Location: ") + target + QStringLiteral("/mobil/") +
                mobile_page + QStringLiteral("', true, 301);"));
  f.WriteLine(QStringLiteral("\t}"));
  f.WriteLine(QStringLiteral("}"));
  f.WriteLine(QStringLiteral("?>"));
}

void WriteSavedFromComment(const GenerationContext& ctx, PageFile& f) {
  if (!ctx.preview_mode) return;
  const QString& url = ctx.site_url;
  if (url.isEmpty())
    f.WriteLine(QStringLiteral("<!-- saved from url=(0013)about:internet -->"));
  else
    f.WriteLine(QStringLiteral("<!-- saved from url=(00") + QString::number(url.size() + 7) +
                QStringLiteral(")http://") + url + QStringLiteral(" -->"));
}

void WriteGeneratorMetas(PageFile& f, const QString& description, const QString& tag_end) {
  f.WriteLine(QStringLiteral("<meta name=\"Generator\" content=\"Karvista ") + GeneratorVersion() +
              tag_end);
  f.WriteLine(QStringLiteral("<meta name=\"Qel-V\" content=\"") + GeneratorVersion() + tag_end);
  f.WriteLine(QStringLiteral("<meta name=\"description\" content=\"") + Attr(description) +
              tag_end);
}

QString RobotsMeta(bool indexable, const QString& tag_end) {
  return QStringLiteral("<meta name=\"robots\" content=\"") +
         (indexable ? QStringLiteral("index, follow") : QStringLiteral("noindex, nofollow")) +
         tag_end;
}

PageKeyTexts ReadPageKeyTexts(const GenerationContext& ctx) {
  PageKeyTexts texts;
  QSet<QString> key_texts;
  for (const SiteRow& row : ctx.source.Rows(QStringLiteral("key"))) {
    const QString text = row.String(QStringLiteral("Text"));
    key_texts.insert(text);
    QString cleaned = text;
    cleaned.remove(QLatin1Char('"'))
        .remove(QLatin1Char('\''))
        .remove(QLatin1Char('<'))
        .remove(QLatin1Char('>'));
    texts.key << Attr(cleaned);
  }
  for (const SiteRow& row : ctx.source.Rows(QStringLiteral("fkey"))) {
    const QString text = row.String(QStringLiteral("Text"));
    if (!key_texts.contains(text)) texts.further << Attr(text);
  }
  return texts;
}

void WritePopupPreviewAlert(const GenerationContext& ctx, PageFile& f) {
  if (!ctx.preview_mode) return;
  f.WriteLine(QStringLiteral(
      "  if (navigator.appVersion.indexOf(\"MSIE\")>-1) {alert(\"Im Internetexplorer "
      "sind Popup-Fenster leider nicht in der Vorschau darstellbar\"); return;}"));
}

}  // namespace karvista::generator
