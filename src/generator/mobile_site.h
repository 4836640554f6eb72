#pragma once

#include "generator/generation_context.h"

namespace karvista::generator {

// The mobile site in mobil/, run at the end of the modern and the classic run.
void RunMobileSiteGenerator(GenerationContext& ctx);

}  // namespace karvista::generator
