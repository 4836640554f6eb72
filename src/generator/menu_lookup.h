#pragma once

#include <QString>

#include "generator/generation_context.h"
#include "generator/site_source.h"

namespace karvista::generator {

// Keyed lookups on menu.adt through the read-only source; they move no cursor.
// IsPageActive: `aktiv` of the row whose `nr` is given (a missing row is inactive), and
// its link fields when a row is found.
bool IsPageActive(const SiteSource& source, int nr, MenuLinkInfo* info = nullptr);
// `Neu` of the row, empty when there is none.
QString MenuLabel(const SiteSource& source, int nr);
QString MenuLabelByOrg(const SiteSource& source, const QString& org);

}  // namespace karvista::generator
