#include "generator/mobile_site.h"

#include "generator/mobile_content_pages.h"
#include "generator/mobile_vehicle_pages.h"
#include "generator/server_files.h"

namespace karvista::generator {
namespace {

QString MobileLinkPrefix(const GenerationContext& ctx) {
  if (!ctx.preview_mode) return QStringLiteral("../");
  QString path = ctx.site_directory;
  while (path.startsWith(QLatin1Char('/'))) path.remove(0, 1);
  return QStringLiteral("file:///") + path;
}

}  // namespace

void RunMobileSiteGenerator(GenerationContext& ctx) {
  ctx.mobile_link_prefix = MobileLinkPrefix(ctx);
  WriteMobileHomePage(ctx);
  if (ctx.IsPageActive(1)) WriteMobileDirectionsPage(ctx);
  if (ctx.IsPageActive(3)) WriteMobileHausPage(ctx);
  if (ctx.IsPageActive(4)) WriteMobileTeamPage(ctx);
  if (ctx.IsPageActive(5)) WriteMobileServicePage(ctx);
  if (ctx.IsPageActive(2)) WriteMobileWarrantyPage(ctx);
  for (int n = 1; n <= 10; ++n)
    if (ctx.IsPageActive(n + 5)) WriteMobileFreePage(ctx, QString::number(n));
  for (int n = 11; n <= 14; ++n)
    if (ctx.IsPageActive(n + 27)) WriteMobileFreePage(ctx, QString::number(n));
  if (ctx.IsPageActive(22)) WriteMobileFreePage(ctx, QStringLiteral("sec1"));
  if (ctx.IsPageActive(34)) WriteMobileGalleryPage(ctx, QStringLiteral("1"));
  const struct {
    int nr;
    int group;
  } vehicles[] = {{16, 1}, {19, 3}, {35, 4}, {17, 0}, {20, 5}, {18, 2}};
  for (const auto& v : vehicles)
    if (ctx.IsPageActive(v.nr)) WriteMobileVehiclePages(ctx, v.group);
  if (ctx.IsPageActive(21)) WriteMobileLinksPage(ctx);
  // The menu links the appointment page when its row is active, so the page is there.
  if (ctx.IsPageActive(43)) WriteMobileAppointmentPage(ctx);
  WriteMobileContactPages(ctx);
  WriteMobileImprintPage(ctx);
  WriteMobilePrivacyPage(ctx);
  if (!ctx.preview_mode) WriteMobileProtectedAreaFiles(ctx);
  WriteMobileNoExternPage(ctx);
}

}  // namespace karvista::generator
