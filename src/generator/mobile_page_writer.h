#pragma once

#include <QString>

#include "generator/generation_context.h"

namespace karvista::generator {

// The sentence every mobile page carries: the mobile preview window replaces a page without
// it by mobil/noextern.htm.
inline const QString kMobileVersionSentence = QStringLiteral(
    "Dies ist die mobile Version der Webseite, hier geht es zur klassischen Website");

// A file of the desktop site (images/, fix/, css/, js/) as a mobile page refers to it: in
// preview through MobileLinkPrefix, when publishing relative to the page (root_prefix is ""
// for pages in mobil/, "../" for mobil/gesichert/).
QString MobileSiteRef(const GenerationContext& ctx, const QString& root_prefix,
                      const QString& relative);

// The desktop page of the same name, with "?view=desktop", as the mobile pages link to it.
QString DesktopPageLink(const GenerationContext& ctx, const QString& root_prefix,
                        const QString& desktop_page_file);

// The shared head of every mobile page: PHP prologue when publishing, document head,
// scripts and style sheets, the fixed header bar, the opening of the content and the logo.
// page_file is the desktop page of the same name ("haus.php", "gesichert/index.php").
void MobilePageHead(GenerationContext& ctx, PageFile& file, const QString& description,
                    const QString& root_prefix, const QString& page_file, bool with_forms);

// The shared tail: the navigation (with_menu), the opening hours and address boxes
// (with_contact_box), the link to the desktop page, the fixed footer and the document end.
void MobilePageTail(GenerationContext& ctx, PageFile& file, const QString& root_prefix,
                    const QString& page_file, bool with_menu, bool with_contact_box);

// The mobile file of a page number relative to mobil/ ("haus.htm", "gesichert/index.php");
// nr 43 is the appointment page "termin". Empty for numbers without a page.
QString MobilePageFile(const GenerationContext& ctx, int nr);

}  // namespace karvista::generator
