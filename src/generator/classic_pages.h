#pragma once

#include <QString>

#include "generator/classic_page.h"

namespace karvista::generator {

// The content pages of the layout "Classic": the same tables and the same order of data as
// the modern pages, in HTML 3.2 tables inside the main frame. The driver calls the optional
// ones only for active pages.
void WriteClassicHomePage(ClassicRun& run);  // start.htm
void WriteClassicHausPage(ClassicRun& run);
void WriteClassicTeamPage(ClassicRun& run);
void WriteClassicServicePage(ClassicRun& run);
void WriteClassicWarrantyPage(ClassicRun& run);
void WriteClassicDirectionsPage(ClassicRun& run);
void WriteClassicLinksPage(ClassicRun& run);
void WriteClassicFreePage(ClassicRun& run, const QString& number);  // "1".."14" or "sec1"
void WriteClassicGalleryPage(ClassicRun& run, const QString& number);
void WriteClassicImprintPage(ClassicRun& run);
void WriteClassicPrivacyPage(ClassicRun& run);

// The vehicle offer page of a group (0 geb, 1 neu, 2 jahr, 3 tz, 4 nz, 5 uf).
void WriteClassicVehiclePage(ClassicRun& run, const store::VehicleGroup& group);

// meinung + PageExtension, mail + PageExtension and, in preview, nomail.htm.
void WriteClassicContactPages(ClassicRun& run);

}  // namespace karvista::generator
