#include "generator/page_head_parts.h"

#include <QSet>
#include <utility>

#include "base/release.h"
#include "generator/html_text.h"
#include "generator/picture_writer.h"
#include "generator/structured_data.h"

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
  const QString target = ctx.SiteRoot();
  if (ctx.mobile_counterpart)
    f.WriteLine(QStringLiteral(" header('Location: ") + target + QStringLiteral("/mobil/") +
                mobile_page + QStringLiteral("', true, 301);"));
  f.WriteLine(QStringLiteral("\t}"));
  f.WriteLine(QStringLiteral("}"));
  f.WriteLine(QStringLiteral("?>"));
}

void WriteSavedFromComment(const GenerationContext& ctx, PageFile& f) {
  if (!ctx.preview_mode) return;
  const QString url = ctx.SiteRoot();
  if (url.isEmpty())
    f.WriteLine(QStringLiteral("<!-- saved from url=(0013)about:internet -->"));
  else
    f.WriteLine(QStringLiteral("<!-- saved from url=(") +
                QStringLiteral("%1").arg(url.size(), 4, 10, QLatin1Char('0')) + QLatin1Char(')') +
                url + QStringLiteral(" -->"));
}

void WriteGeneratorMetas(PageFile& f, const QString& description, const QString& tag_end) {
  f.WriteLine(QStringLiteral("<meta name=\"Generator\" content=\"Karvista ") + GeneratorVersion() +
              tag_end);
  f.WriteLine(QStringLiteral("<meta name=\"Qel-V\" content=\"") + GeneratorVersion() + tag_end);
  f.WriteLine(QStringLiteral("<meta name=\"description\" content=\"") + Attr(description) +
              tag_end);
}

QString LogoIconType(const QString& ext) {
  const QString e = ext.toLower();
  if (e == QLatin1String(".png")) return QStringLiteral("image/png");
  if (e == QLatin1String(".gif")) return QStringLiteral("image/gif");
  if (e == QLatin1String(".jpg")) return QStringLiteral("image/jpeg");
  return QString();
}

QString DesktopViewportMeta(const GenerationContext& ctx, const QString& tag_end) {
  constexpr int kRoomEachSide = 10;
  const SiteRow& lay = ctx.lay;
  const int page = lay.Int(QStringLiteral("BreiteLinksAussen")) +
                   lay.Int(QStringLiteral("BreiteMitteAussen")) +
                   lay.Int(QStringLiteral("BreiteRechtsAussen")) +
                   2 * lay.Int(QStringLiteral("RandAussenDicke"));
  if (page <= 0) return QString();
  return QStringLiteral("<meta name=\"viewport\" content=\"width=") +
         QString::number(page + 2 * kRoomEachSide) + tag_end;
}

void WriteSharingMetas(PageFile& f, const SharingMetas& m, const QString& tag_end) {
  auto property = [&](const char* name, const QString& value) {
    if (value.isEmpty()) return;
    f.WriteLine(QStringLiteral("<meta property=\"") + QLatin1String(name) +
                QStringLiteral("\" content=\"") + Attr(value) + tag_end);
  };
  auto named = [&](const char* name, const QString& value) {
    if (value.isEmpty()) return;
    f.WriteLine(QStringLiteral("<meta name=\"") + QLatin1String(name) +
                QStringLiteral("\" content=\"") + Attr(value) + tag_end);
  };
  property("og:title", m.title);
  property("og:description", m.description);
  property("og:site_name", m.site_name);
  property("og:locale", QStringLiteral("de_DE"));
  property("og:type", m.type);
  property("og:url", m.url);
  property("og:image", m.image);
  if (!m.image.isEmpty()) property("og:image:alt", m.image_alt);
  named("twitter:card", QStringLiteral("summary_large_image"));
  named("twitter:title", m.title);
  named("twitter:description", m.description);
  named("twitter:image", m.image);
  if (!m.image.isEmpty()) named("twitter:image:alt", m.image_alt);
}

QString SharingPicture(const GenerationContext& ctx, const PageShare& share) {
  if (!share.image.isEmpty()) return share.image;
  if (!HasPicture(ctx.lay)) return QString();
  return QStringLiteral("images/logo") + FileExtension(ctx.lay.String(QStringLiteral("Bild-Pfad")));
}

bool IsDealerPage(const GenerationContext& ctx, const QString& page_file) {
  return page_file == PageBaseName(store::page::kHome) + ctx.page_extension ||
         page_file == PageBaseName(store::page::kContact) + ctx.page_extension;
}

SharingMetas PageSharingMetas(const GenerationContext& ctx, const QString& description,
                              const PageShare& share) {
  SharingMetas m;
  m.site_name = ctx.allgemein.String(QStringLiteral("Fenster")).trimmed();
  m.title = description.trimmed().isEmpty() ? m.site_name : description.trimmed();
  m.description = !share.description.isEmpty() ? share.description : m.title;
  m.type = share.type;
  return m;
}

void WritePageShare(GenerationContext& ctx, PageFile& f, const QString& description,
                    const QString& page_file,
                    const std::function<QString(const QString&)>& picture_ref,
                    const QString& tag_end) {
  const PageShare share = std::exchange(ctx.share, PageShare());
  SharingMetas metas = PageSharingMetas(ctx, description, share);
  metas.url = share.url.isEmpty() ? ctx.AbsoluteUrl(page_file) : share.url;
  const QString picture = SharingPicture(ctx, share);
  if (!picture.isEmpty()) {
    metas.image = ctx.site_url.isEmpty() ? picture_ref(picture) : ctx.AbsoluteUrl(picture);
    metas.image_alt =
        share.image.isEmpty() || share.image_alt.isEmpty() ? metas.site_name : share.image_alt;
  }
  WriteSharingMetas(f, metas, tag_end);
  if (IsDealerPage(ctx, page_file)) f.WriteLine(JsonLdElement(AutoDealerData(ctx)));
  for (const QString& element : share.structured_data) f.WriteLine(element);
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
