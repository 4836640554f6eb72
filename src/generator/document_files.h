#pragma once

#include <QString>

#include "generator/generation_context.h"
#include "generator/site_source.h"

namespace karvista::generator {

// The file of the site ("data/preise.pdf", in the protected area "gesichert/data/...") that
// one stored document of `table` is published as, saved on its first use in the run. Two
// documents of the same name (from different folders or pages) would overwrite each other
// in data/, so a later one gets a number: preise.pdf, preise-2.pdf, ... Within a run a
// document keeps its name, so the desktop and the mobile page link the same file. Empty when
// the record holds no file that may be published.
QString DocumentSiteFile(GenerationContext& ctx, const QString& table, const SiteRow& doc);

// "preise.pdf" with number 2 is "preise-2.pdf"; a name without extension gets the number at
// its end.
QString NumberedFileName(const QString& name, int number);

}  // namespace karvista::generator
