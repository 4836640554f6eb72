#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>

namespace karvista::sample {

// The pictures of the sample dealership, drawn here so that no photograph of anyone's car or
// person ships with the program. Each returns a JPEG (quality 75).
enum class BodyStyle { kHatchback, kSedan, kEstate, kSuv, kVan, kConvertible };

struct DemoPicture {
  QByteArray jpeg;
  QSize size;
};

// A car in profile on a showroom floor; `view` 0 is the side view, 1 the view from the
// front-left, 2 a close-up of the front (pictures of one car differ visibly).
DemoPicture DrawCar(BodyStyle style, const QColor& paint, int view, QSize size = {800, 533});
// A person's silhouette before a soft background (team page).
DemoPicture DrawPerson(const QColor& shirt, const QColor& background, bool long_hair,
                       QSize size = {300, 400});
// The dealership's logo: a stylised road and sun, in the house colours.
DemoPicture DrawLogo(QSize size = {400, 120});
// A simple street map with the dealership marked (directions page).
DemoPicture DrawMap(QSize size = {640, 480});
// The showroom building (start page, "Unser Haus").
DemoPicture DrawBuilding(const QColor& sky, QSize size = {800, 450});
// A workshop scene: a lifted car and a tool board (service page).
DemoPicture DrawWorkshop(QSize size = {640, 420});

}  // namespace karvista::sample
