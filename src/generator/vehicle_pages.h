#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "generator/generation_context.h"

namespace karvista::generator {

// The offer page of one vehicle group, written as its table name + PageExtension, with
// pageNr the group's PageNumber.
void WriteVehiclePage(GenerationContext& ctx, const store::VehicleGroup& group);

// The technical data of an offer as label and value, in the order the desktop and the
// classic offer pages show them: a row only where the group's table has the field and its
// value is set (0 counts as unset for the numbers).
std::vector<std::pair<QString, QString>> VehicleDataRows(const SiteRow& car);

// A price in whole euros as the offer pages print it: "." between every group of three
// digits, then ",- Euro" ("999,- Euro", "12.500,- Euro", "1.250.000,- Euro").
QString PriceText(const QString& price);

// The lines of the legal note on the official consumption and emission figures (Pkw-EnVKV),
// which the classic and the modern offer pages wrap in their own paragraph.
QStringList ConsumptionNoteLines();

// KW in horsepower, rounded to the nearest whole number (75 -> 102).
int Horsepower(int kw);

}  // namespace karvista::generator
