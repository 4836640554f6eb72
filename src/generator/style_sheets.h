#pragma once

#include "generator/generation_context.h"

namespace karvista::generator {

// css/var2.css, css/var3.css or css/var4.css by the layout, with its background rules.
void WriteLayoutStyleSheet(GenerationContext& ctx);
// The background pictures of lay.adt as images/bga.., bgk.., bgi.., bgg...
void SaveBackgroundPictures(GenerationContext& ctx);

}  // namespace karvista::generator
