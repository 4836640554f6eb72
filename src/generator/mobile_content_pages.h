#pragma once

#include <QString>

#include "generator/generation_context.h"

namespace karvista::generator {

// The mobile content pages in mobil/: the same data as the desktop pages in the simple
// form of the mobile site. The driver calls the optional ones only for active pages.
void WriteMobileHomePage(GenerationContext& ctx);
void WriteMobileHausPage(GenerationContext& ctx);
void WriteMobileTeamPage(GenerationContext& ctx);
void WriteMobileServicePage(GenerationContext& ctx);
void WriteMobileWarrantyPage(GenerationContext& ctx);
void WriteMobileDirectionsPage(GenerationContext& ctx);
void WriteMobileLinksPage(GenerationContext& ctx);
void WriteMobileFreePage(GenerationContext& ctx, const QString& number);  // "1".."14", "sec1"
void WriteMobileGalleryPage(GenerationContext& ctx, const QString& number);
void WriteMobileImprintPage(GenerationContext& ctx);
void WriteMobilePrivacyPage(GenerationContext& ctx);
// mobil/meinung with the forms Form1 and FormT; in preview also mobil/nomail.htm.
void WriteMobileContactPages(GenerationContext& ctx);
// mobil/termin: the appointment request from termin.adt (menu entry nr 43).
void WriteMobileAppointmentPage(GenerationContext& ctx);
// mobil/noextern.htm, the target of the mobile preview for links that leave the site.
void WriteMobileNoExternPage(GenerationContext& ctx);

// The further pictures of one item, loaded when the visitor asks for them: a hidden block
// with placeholder pictures, its loader script and the two buttons. `block` numbers the
// block on its page; the files are images/<stem>-<m><ext>, saved unchanged.
void WriteMobileFurtherPictures(GenerationContext& ctx, PageFile& file,
                                const QString& picture_table, qint64 mid, const QString& stem,
                                int block, const QString& root_prefix);

// The main picture of an item as the mobile pages show it, saved unchanged as
// images/<stem><ext>. Writes nothing for a record without picture.
void WriteMobilePicture(GenerationContext& ctx, PageFile& file, const QString& table,
                        const SiteRow& row, const QString& stem, const QString& heading,
                        const QString& root_prefix);

}  // namespace karvista::generator
