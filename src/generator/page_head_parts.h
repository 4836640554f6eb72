#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "generator/generation_context.h"
#include "generator/page_file.h"

namespace karvista::generator {

// The pieces of a page head that the classic and the modern desktop pages write alike; each
// page kind keeps its own order and its own element endings around them.

// The program version that the Generator and Qel-V meta elements name.
QString GeneratorVersion();

// The PHP prologue of a published desktop page: a mobile browser is sent on to the mobile
// site, to mobil/ + mobile_page ("" for the mobile home page), unless the visitor asked for
// the desktop view.
void WriteMobileRedirect(const GenerationContext& ctx, PageFile& file, const QString& root_prefix,
                         const QString& mobile_page);

// In preview only: the "saved from url" comment that lets the browser run the page's
// scripts from a local file without a warning.
void WriteSavedFromComment(const GenerationContext& ctx, PageFile& file);

// The Generator, Qel-V and description meta elements; tag_end closes each element ("\">"
// for HTML 3.2, "\" />" for the modern pages).
void WriteGeneratorMetas(PageFile& file, const QString& description, const QString& tag_end);

// The Open Graph and Twitter card elements of a page; every value is escaped here. image
// and url may be empty (a site without address has no absolute page address).
struct SharingMetas {
  QString title;
  QString description;
  QString site_name;
  QString type;
  QString url;
  QString image;
  QString image_alt;
};
void WriteSharingMetas(PageFile& file, const SharingMetas& metas, const QString& tag_end);
// SharingMetas of a page from its description and ctx.share (without url and image).
SharingMetas PageSharingMetas(const GenerationContext& ctx, const QString& description,
                              const PageShare& share);
// The site path of the picture a shared page shows: the page's own, else the site's logo;
// empty when there is neither.
QString SharingPicture(const GenerationContext& ctx, const PageShare& share);
// The start page and the contact page carry the dealer's structured data.
bool IsDealerPage(const GenerationContext& ctx, const QString& page_file);
// The sharing elements and the structured data of the page whose head is written, from
// ctx.share, which is left empty again. page_file names the page's canonical address;
// picture_ref turns a site path into the page's own reference to it, used while the site
// has no address.
void WritePageShare(GenerationContext& ctx, PageFile& file, const QString& description,
                    const QString& page_file,
                    const std::function<QString(const QString&)>& picture_ref,
                    const QString& tag_end);

// The icon type of a logo file by its extension (".png", ".gif", ".jpg"); empty for any other
// picture, which no browser is offered as the site's icon.
QString LogoIconType(const QString& ext);

// The viewport of a desktop page of the modern layouts: the fixed width of the page and its
// borders with a little room on either side, so that a phone (one that asked for the desktop
// view) shows the whole page at once instead of its left part at the width of the phone.
QString DesktopViewportMeta(const GenerationContext& ctx, const QString& tag_end);

// The robots meta element for an indexable page or one the search engines should skip.
QString RobotsMeta(bool indexable, const QString& tag_end);

// The keyword texts of the page heads, ready for an attribute: key.adt without quotes and
// angle brackets, then the fkey.adt texts that key.adt does not hold already.
struct PageKeyTexts {
  QStringList key;
  QStringList further;
};
PageKeyTexts ReadPageKeyTexts(const GenerationContext& ctx);

// The preview line of the popup function Fenster: Internet Explorer cannot open the popup
// window from a local page, so it says so instead. Nothing when publishing.
void WritePopupPreviewAlert(const GenerationContext& ctx, PageFile& file);

}  // namespace karvista::generator
