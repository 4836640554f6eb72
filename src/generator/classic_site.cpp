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
  if (ctx.IsPageActive(1)) WriteClassicDirectionsPage(run);
  if (ctx.IsPageActive(3)) WriteClassicHausPage(run);
  if (ctx.IsPageActive(4)) WriteClassicTeamPage(run);
  if (ctx.IsPageActive(5)) WriteClassicServicePage(run);
  if (ctx.IsPageActive(2)) WriteClassicWarrantyPage(run);
  for (int n = 1; n <= 10; ++n)
    if (ctx.IsPageActive(n + 5)) WriteClassicFreePage(run, QString::number(n));
  for (int n = 11; n <= 14; ++n)
    if (ctx.IsPageActive(n + 27)) WriteClassicFreePage(run, QString::number(n));
  if (ctx.IsPageActive(22)) WriteClassicFreePage(run, QStringLiteral("sec1"));
  if (ctx.IsPageActive(34)) WriteClassicGalleryPage(run, QStringLiteral("1"));
  const struct {
    int nr;
    int group;
  } vehicles[] = {{16, 1}, {19, 3}, {35, 4}, {17, 0}, {20, 5}, {18, 2}};
  for (const auto& v : vehicles)
    if (ctx.IsPageActive(v.nr)) WriteClassicVehiclePage(run, v.group, v.nr);
  if (ctx.IsPageActive(21)) WriteClassicLinksPage(run);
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
