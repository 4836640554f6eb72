#pragma once

#include <QString>

#include "generator/generation_context.h"

namespace karvista::generator {

// The frame-based site of the layout "Classic", pageName the initial page of the frameset.
// It keeps the PageExtension of the last modern run; it ends with the mobile site.
void RunClassicSiteGenerator(GenerationContext& ctx, GenerationHost& host,
                             const QString& page_name);
// The same run for a caller without an editor around it (nothing pending, nothing shown).
void RunClassicSiteGenerator(GenerationContext& ctx, const QString& page_name);

}  // namespace karvista::generator
