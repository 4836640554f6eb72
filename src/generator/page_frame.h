#pragma once

#include <QString>
#include <vector>

#include "generator/generation_context.h"

namespace karvista::generator {

// The desktop page frame of the modern layouts. PageHeadWriter writes from the first line
// to the opening of the centre column, with the page keyword list of ctx; PageTailWriter
// closes the centre column and writes the right column, the footer and the end.
void PageHeadWriter(GenerationContext& ctx, PageFile& file, const QString& description,
                    const QString& page_file, int active_nr, bool indexable,
                    const QString& root_prefix);
void PageTailWriter(GenerationContext& ctx, PageFile& file, const QString& root_prefix,
                    const QString& page_file);

// The header title: HeaderN1L, and HeaderN1R after a blank when both are set.
QString HeaderTitle(const GenerationContext& ctx);
// ".min" before the extension of the scripts and style sheets when publishing, "" in preview.
QString MinSuffix(const GenerationContext& ctx);
// Works the logo of lay.adt out once per run into ctx.logo, for the desktop and the mobile
// pages alike: saved unchanged when it is not higher than LogoHoehe, else scaled to that
// height (a mobile run of its own, as the tests make, does it the same way). With
// measure_unsized, a layout record without the stored size takes it from the picture itself
// (the classic banner, where a logo of size 0 would not show at all).
void PrepareSiteLogo(GenerationContext& ctx, bool measure_unsized = false);
// The logo for a phone's denser screen: when the stored picture is larger than the logo the
// pages show, it is saved once as images/logo-2x + extension, at most twice the shown height.
// Returns that file (ctx.logo.large_width its width), or empty when the stored picture has no
// more pixels than the shown logo.
const QString& PrepareLargeLogo(GenerationContext& ctx);

// A teaser column: side "l" (tl.adt, after the menu) or "r" (tr.adt, in the tail).
void WriteTeaserColumn(GenerationContext& ctx, PageFile& file, const QString& root_prefix,
                       const QString& side);

// The shown navigation entries in menu order, by the selection rule of the desktop menu.
struct NavEntry {
  enum class Kind { kHeading, kPage, kLink };
  Kind kind = Kind::kPage;
  int nr = 0;
  int group = 0;  // the group heading it belongs to, counted from 1; 0 before the first
  const SiteRow* row = nullptr;
};
std::vector<NavEntry> ShownMenuEntries(const GenerationContext& ctx, bool with_groups);

// The navigation menu of the layout, from its opening lines to the start of the left column.
void WriteNavigation(GenerationContext& ctx, PageFile& file, const QString& root_prefix);

// The target of a teaser's or a menu link's `Ziel` page number; empty when it has none.
struct LinkTarget {
  QString href;
  QString window;
};
LinkTarget TargetOfPageNumber(const GenerationContext& ctx, int ziel, const QString& root_prefix);

// A memo that may hold rich text: RTF through the rich-text export, plain text line by line.
QStringList MemoLines(const QString& text);

}  // namespace karvista::generator
