#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <vector>

#include "generator/generation_context.h"
#include "generator/page_file.h"

namespace karvista::generator {

// Structured data (schema.org in JSON-LD) of the pages, which search engines read beside
// the page: the dealer on the start and contact pages, one car with its offer per vehicle.

// JSON text that may stand inside <script type="application/ld+json">: "<", ">" and "&"
// become \u003c, \u003e, \u0026 (so "</script>" or "<!--" in a dealer's text cannot end or
// change the element), U+2028 and U+2029 their escapes as well.
QString ScriptSafeJson(const QJsonObject& data);
// The whole script element with ScriptSafeJson(data).
QString JsonLdElement(const QJsonObject& data);

// The AutoDealer of the site: name, postal address, telephone, e-mail, opening hours, the
// site's address and logo, from the records allgemein, kontakt and lay.
QJsonObject AutoDealerData(const GenerationContext& ctx);

// A published vehicle of a group as its pages show it: n counts every row (parked ones too,
// so that picture names stay stable), pictures are site paths ("images/neu-1.jpg", the main
// picture first, then the further pictures).
struct PublishedVehicle {
  const SiteRow* row = nullptr;
  int n = 0;
  QString stem;  // "neu-1"
  QStringList pictures;
};
// The pictures of vehicle n of a group (see PublishedVehicle::pictures).
QStringList VehiclePictures(const GenerationContext& ctx, const store::VehicleGroup& group,
                            const SiteRow& row, int n);
std::vector<PublishedVehicle> PublishedVehicles(const GenerationContext& ctx,
                                                const store::VehicleGroup& group,
                                                const SiteRows& rows);

// The Car with its Offer. picture_urls are the vehicle's pictures as the page refers to them
// on its own (absolute when the site has an address); page_url may be empty.
QJsonObject CarData(const GenerationContext& ctx, const store::VehicleGroup& group,
                    const SiteRow& row, const QStringList& picture_urls, const QString& page_url);

// The share of a desktop vehicle page: the first vehicle's picture for a shared link, one
// Car with its Offer per vehicle.
PageShare VehiclePageShare(GenerationContext& ctx, const store::VehicleGroup& group,
                           const std::vector<PublishedVehicle>& vehicles, const QString& page_file);

// "VW Golf": make and model as the offer pages name a vehicle.
QString VehicleName(const SiteRow& row);

}  // namespace karvista::generator
