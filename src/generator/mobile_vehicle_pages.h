#pragma once

#include <QString>

#include "generator/generation_context.h"

namespace karvista::generator {

// The mobile pages of one vehicle group: the list mobil/<prefix> with its filter field and
// one detail page mobil/<prefix><n> per published vehicle, n counted as on the desktop page
// (parked vehicles consume a number).
void WriteMobileVehiclePages(GenerationContext& ctx, const store::VehicleGroup& group);

// A price as the vehicle pages show it: "12500" -> "12.500,- Euro" (one separator only).
QString MobilePriceText(const QString& price);

}  // namespace karvista::generator
