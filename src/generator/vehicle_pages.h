#pragma once

#include <QString>
#include <QStringList>

#include "generator/generation_context.h"

namespace karvista::generator {

// One vehicle offer page per group (0 geb, 1 neu, 2 jahr, 3 tz, 4 nz, 5 uf), written as
// prefix + PageExtension, with pageNr the group's PageNumber.
void WriteVehiclePage(GenerationContext& ctx, int group, int page_nr);

// The tables and names of a vehicle group; the prefix is empty for an unknown group.
struct VehicleGroup {
  QString table;          // "geb"
  QString picture_table;  // "wgeb"
  QString prefix;         // file base name and picture prefix
  QString header_field;   // allgemein.adt field with the page heading
};
VehicleGroup VehicleGroupOf(int group);

// A price in whole euros as the offer pages print it: "." between every group of three
// digits, then ",- Euro" ("999,- Euro", "12.500,- Euro", "1.250.000,- Euro").
QString PriceText(const QString& price);

// The lines of the legal note on the official consumption and emission figures (Pkw-EnVKV),
// which the classic and the modern offer pages wrap in their own paragraph.
QStringList ConsumptionNoteLines();

// KW in horsepower, rounded to the nearest whole number (75 -> 102).
int Horsepower(int kw);

}  // namespace karvista::generator
