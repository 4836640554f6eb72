#include "generator/classic_site.h"

#include "generator/classic_frames.h"
#include "generator/classic_pages.h"
#include "generator/mobile_site.h"
#include "generator/server_files.h"
#include "generator/site_generator.h"

namespace karvista::generator {

void RunClassicSiteGenerator(GenerationContext& ctx, GenerationHost& host,
                             const QString& page_name) {
  if (host.PostPendingEdits() != 6) return;
  // PageExtension stays as the last modern run left it; only LinkPrefix follows the mode.
  ctx.link_prefix = ctx.preview_mode ? FileLinkPrefix(ctx.site_directory) : QString();
  GenerationRunGuard guard(ctx, host);
  host.SweepEmptyRecords();
  ctx.LoadSiteRecords();

  ClassicRun run{ctx, ReadClassicColours(ctx.lay)};

  int count = 0;
  for (int nr : CountedPageNumbers())
    if (ctx.IsPageActive(nr)) ++count;
  ctx.progress.SetCaption(QStringLiteral("Webseiten werden erzeugt"));
  ctx.progress.SetMaximum(8 + count);
  ctx.progress.SetPosition(0);

  if (!ctx.preview_mode) WriteSitemapStart(ctx);
  WriteClassicFrameset(run, page_name);
  WriteClassicBanner(run);
  WriteClassicNavigation(run);
  WriteClassicHomePage(run);
  for (const OptionalPage& page : ActiveOptionalPages(ctx)) {
    switch (page.kind) {
      case OptionalPage::Kind::kDirections:
        WriteClassicDirectionsPage(run);
        break;
      case OptionalPage::Kind::kHaus:
        WriteClassicHausPage(run);
        break;
      case OptionalPage::Kind::kTeam:
        WriteClassicTeamPage(run);
        break;
      case OptionalPage::Kind::kService:
        WriteClassicServicePage(run);
        break;
      case OptionalPage::Kind::kWarranty:
        WriteClassicWarrantyPage(run);
        break;
      case OptionalPage::Kind::kFree:
        WriteClassicFreePage(run, page.number);
        break;
      case OptionalPage::Kind::kGallery:
        WriteClassicGalleryPage(run, page.number);
        break;
      case OptionalPage::Kind::kVehicles:
        WriteClassicVehiclePage(run, *page.vehicle);
        break;
      case OptionalPage::Kind::kLinks:
        WriteClassicLinksPage(run);
        break;
    }
  }
  WriteClassicContactPages(run);
  WriteClassicImprintPage(run);
  WriteClassicPrivacyPage(run);
  if (!ctx.preview_mode) WriteProtectedAreaFiles(ctx);
  if (!ctx.preview_mode) WriteSitemapEnd(ctx);
  RunMobileSiteGenerator(ctx);
}

void RunClassicSiteGenerator(GenerationContext& ctx, const QString& page_name) {
  GenerationHost host;
  RunClassicSiteGenerator(ctx, host, page_name);
}

}  // namespace karvista::generator
