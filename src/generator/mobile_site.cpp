#include "generator/mobile_site.h"

#include "generator/mobile_content_pages.h"
#include "generator/mobile_vehicle_pages.h"
#include "generator/server_files.h"

namespace karvista::generator {
namespace {

QString MobileLinkPrefix(const GenerationContext& ctx) {
  return ctx.preview_mode ? FileLinkPrefix(ctx.site_directory) : QStringLiteral("../");
}

}  // namespace

void RunMobileSiteGenerator(GenerationContext& ctx) {
  ctx.mobile_link_prefix = MobileLinkPrefix(ctx);
  WriteMobileHomePage(ctx);
  for (const OptionalPage& page : ActiveOptionalPages(ctx)) {
    switch (page.kind) {
      case OptionalPage::Kind::kDirections:
        WriteMobileDirectionsPage(ctx);
        break;
      case OptionalPage::Kind::kHaus:
        WriteMobileHausPage(ctx);
        break;
      case OptionalPage::Kind::kTeam:
        WriteMobileTeamPage(ctx);
        break;
      case OptionalPage::Kind::kService:
        WriteMobileServicePage(ctx);
        break;
      case OptionalPage::Kind::kWarranty:
        WriteMobileWarrantyPage(ctx);
        break;
      case OptionalPage::Kind::kFree:
        WriteMobileFreePage(ctx, page.number);
        break;
      case OptionalPage::Kind::kGallery:
        WriteMobileGalleryPage(ctx, page.number);
        break;
      case OptionalPage::Kind::kVehicles:
        WriteMobileVehiclePages(ctx, *page.vehicle);
        break;
      case OptionalPage::Kind::kLinks:
        WriteMobileLinksPage(ctx);
        break;
    }
  }
  // The menu links the appointment page when its row is active, so the page is there.
  if (ctx.IsPageActive(store::page::kAppointment)) WriteMobileAppointmentPage(ctx);
  WriteMobileContactPages(ctx);
  WriteMobileImprintPage(ctx);
  WriteMobilePrivacyPage(ctx);
  if (!ctx.preview_mode) WriteMobileProtectedAreaFiles(ctx);
  WriteMobileNoExternPage(ctx);
}

}  // namespace karvista::generator
