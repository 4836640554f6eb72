#pragma once

#include "generator/generation_context.h"

namespace karvista::generator {

// meinung + PageExtension, mail + PageExtension and, in preview, nomail.htm.
void WriteContactPages(GenerationContext& ctx);

}  // namespace karvista::generator
