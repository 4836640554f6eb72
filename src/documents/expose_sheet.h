#pragma once

#include <QImage>
#include <memory>

#include "documents/band_sheet.h"
#include "documents/expose_rules.h"

namespace karvista::store {
class RecordSet;
class SiteDataModule;
}  // namespace karvista::store

namespace karvista::documents {

// The report title of the vehicle sheets.
inline const QString kExposeTitle = QStringLiteral("Karvista Expose");

// What the sheets read of the current record of a table and of the dealer's settings.
VehicleValues ReadVehicleValues(const store::RecordSet& record);
FreePageValues ReadFreePageValues(const store::RecordSet& record);
DealerValues ReadDealerValues(store::SiteDataModule& data);

// The vehicle photo as the sheet prints it: decoded, resampled to 400 pixels wide
// (Lanczos-3) and re-encoded as JPEG. The null image for bytes that are no picture.
QImage ExposePhoto(const QByteArray& bytes);
// The free page's picture at its pixel size, 500 high at most (the width scaled alike);
// the null image for bytes that are no picture.
QImage FreePagePicture(const QByteArray& bytes);
// The size an image of `size` is drawn at in a box `width` wide: its own size, scaled down
// to the width keeping the aspect.
QSizeF FitToWidth(const QSizeF& size, qreal width);

// The four sheets. Portrait or landscape follows the options.
std::unique_ptr<Sheet> BuildVehicleSheet(ExposeGroup group, const VehicleValues& vehicle,
                                         const DealerValues& dealer, const ExposeOptions& options);
std::unique_ptr<Sheet> BuildFreePageSheet(const FreePageValues& page, const DealerValues& dealer,
                                          const FreeExposeOptions& options);

}  // namespace karvista::documents
