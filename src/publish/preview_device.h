#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

namespace karvista::base {
class IniFile;
}

namespace karvista::publish {

// A phone or tablet the mobile preview imitates, with its portrait size in pixels.
struct PreviewDevice {
  QString entry;  // the text of the device list, also the stored setting
  int width = 0;
  int height = 0;
};

// The device list of the mobile preview, in its order.
const QList<PreviewDevice>& PreviewDevices();
inline const QString kDefaultPreviewDevice = QStringLiteral("Galaxy S2/S3 mini (480x800)");
// The position of an entry in PreviewDevices(); -1 when there is none of that name.
int PreviewDeviceIndex(const QString& entry);

enum class PreviewOrientation { kPortrait, kLandscape };

// Landscape swaps width and height.
QSize DeviceSize(const PreviewDevice& device, PreviewOrientation orientation);

// The choice of the mobile preview, kept in section "Allgemein" of Qel.dat as "MVorschau"
// (device entry) and "MVorschauFormat" ("Hoch" or "Quer").
struct PreviewChoice {
  int device = 0;  // index into PreviewDevices()
  PreviewOrientation orientation = PreviewOrientation::kPortrait;
};
// An unknown device is the first one, an unknown orientation is portrait.
PreviewChoice ReadPreviewChoice(const base::IniFile& settings);
void StorePreviewChoice(base::IniFile& settings, const PreviewChoice& choice);
QString OrientationSetting(PreviewOrientation orientation);  // "Hoch", "Quer"

// How the mobile preview window is sized for a device on a screen.
struct PreviewSizing {
  int zoom = 100;   // the optical zoom of the page, in percent
  QSize view;       // the device size, reduced by the zoom
  QSize window;     // view + 16 wide, + 132 high
  QRect geometry;   // the window centred in the screen area
  QString warning;  // empty when the device fits at 100 %
};
inline const QString kPreviewWarningCaption = QStringLiteral("Mobile Vorschau");
QString ReductionWarning(int zoom);

// The device fits when the screen is more than 132 pixels higher (after 40 for the task bar)
// and more than 16 pixels wider; otherwise the first zoom from 99 % down that makes it fit
// (1 % at the least) reduces it.
PreviewSizing SizePreview(const QSize& device, const QRect& screen);

}  // namespace karvista::publish
