#pragma once

#include <QString>

#include "generator/classic_page.h"

namespace karvista::generator {

// The frameset index + PageExtension: banner on top, navigation and main frame below, the
// navigation on the left for MenuPosition "Links" and on the right otherwise. The main
// frame starts with the page page_name ("start" for the home page).
void WriteClassicFrameset(ClassicRun& run, const QString& page_name);
// header.htm: logo, company lines and the separator bar.
void WriteClassicBanner(ClassicRun& run);
// navframe.htm: one button per shown menu entry.
void WriteClassicNavigation(ClassicRun& run);

// The CSS border style of a MenuRahmenart name ("Linie" -> "solid"); "none" for names the
// layout tab does not offer.
QString ClassicBorderStyle(const QString& rahmenart);

// The file the main frame starts with for a page name.
QString ClassicMainFrameFile(const GenerationContext& ctx, const QString& page_name);

}  // namespace karvista::generator
