#include "generator/classic_site.h"

#include "generator/classic_frames.h"
#include "generator/classic_pages.h"
#include "generator/mobile_site.h"
#include "generator/server_files.h"

namespace karvista::generator {
namespace {

// Switches the editor back on however the run ends.
class ClassicRunGuard {
 public:
  ClassicRunGuard(GenerationContext& ctx, GenerationHost& host) : ctx_(ctx), host_(host) {
    ctx_.generating = true;
    host_.BeginRun();
    host_.SuspendDisplay();
  }
  ~ClassicRunGuard() {
    host_.ResumeDisplay();
    host_.EndRun();
    ctx_.generating = false;
  }

 private:
  GenerationContext& ctx_;
  GenerationHost& host_;
};

}  // namespace

void RunClassicSiteGenerator(GenerationContext& ctx, GenerationHost& host,
                             const QString& page_name) {
  if (host.PostPendingEdits() != 6) return;
  // PageExtension stays as the last modern run left it; only LinkPrefix follows the mode.
  if (ctx.preview_mode) {
    QString dir = ctx.site_directory;
    while (dir.startsWith(QLatin1Char('/'))) dir.remove(0, 1);
    ctx.link_prefix = QStringLiteral("file:///") + dir;
  } else {
    ctx.link_prefix.clear();
  }
  ClassicRunGuard guard(ctx, host);
  host.SweepEmptyRecords();
  ctx.LoadSiteRecords();

  ClassicRun run{ctx, ReadClassicColours(ctx.lay)};

  int count = 0;
  for (int nr = 1; nr <= 22; ++nr)
    if (ctx.IsPageActive(nr)) ++count;
  for (int nr : {34, 35, 38, 39, 40, 41})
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
