#include "publish/preview_device.h"

#include "base/ini_file.h"

namespace karvista::publish {
namespace {

const QString kSection = QStringLiteral("Allgemein");
const QString kDeviceKey = QStringLiteral("MVorschau");
const QString kOrientationKey = QStringLiteral("MVorschauFormat");
constexpr int kFrameWidth = 16;    // window border around the browser
constexpr int kFrameHeight = 132;  // title, tool bar, address list and border
constexpr int kTaskBarHeight = 40;

}  // namespace

const QList<PreviewDevice>& PreviewDevices() {
  static const QList<PreviewDevice> devices = {
      {QStringLiteral("Galaxy S2/S3 mini (480x800)"), 480, 800},
      {QStringLiteral("Galaxy S2 mini (320x480)"), 320, 480},
      {QStringLiteral("Galaxy S3/Galaxy Note II (720x1280)"), 720, 1280},
      {QStringLiteral("Galaxy S4 (1080x1920)"), 1080, 1920},
      {QStringLiteral("Nexus 4 (768x1280)"), 768, 1280},
      {QStringLiteral("Nexus 7/Galaxy Note (800x1280)"), 800, 1280},
      {QStringLiteral("Nexus 10 (1600x2560)"), 1600, 2560},
      {QStringLiteral("iPhone 3 (320x480)"), 320, 480},
      {QStringLiteral("iPhone 4 (640x960)"), 640, 960},
      {QStringLiteral("iPhone 5 (640x1136)"), 640, 1136},
      {QStringLiteral("iPad 2 (768x1024)"), 768, 1024},
      {QStringLiteral("iPad 3/4 (1536x2048)"), 1536, 2048},
      {QStringLiteral("iPad mini (768x1024)"), 768, 1024},
  };
  return devices;
}

int PreviewDeviceIndex(const QString& entry) {
  const QList<PreviewDevice>& devices = PreviewDevices();
  for (int i = 0; i < devices.size(); ++i)
    if (devices[i].entry == entry) return i;
  return -1;
}

QSize DeviceSize(const PreviewDevice& device, PreviewOrientation orientation) {
  return orientation == PreviewOrientation::kLandscape ? QSize(device.height, device.width)
                                                       : QSize(device.width, device.height);
}

QString OrientationSetting(PreviewOrientation orientation) {
  return orientation == PreviewOrientation::kLandscape ? QStringLiteral("Quer")
                                                       : QStringLiteral("Hoch");
}

PreviewChoice ReadPreviewChoice(const base::IniFile& settings) {
  PreviewChoice choice;
  const int index =
      PreviewDeviceIndex(settings.ReadString(kSection, kDeviceKey, kDefaultPreviewDevice));
  choice.device = index < 0 ? 0 : index;
  choice.orientation = settings.ReadString(kSection, kOrientationKey, QStringLiteral("Hoch")) ==
                               QStringLiteral("Quer")
                           ? PreviewOrientation::kLandscape
                           : PreviewOrientation::kPortrait;
  return choice;
}

void StorePreviewChoice(base::IniFile& settings, const PreviewChoice& choice) {
  const QList<PreviewDevice>& devices = PreviewDevices();
  const int index = choice.device >= 0 && choice.device < devices.size() ? choice.device : 0;
  settings.WriteString(kSection, kDeviceKey, devices[index].entry);
  settings.WriteString(kSection, kOrientationKey, OrientationSetting(choice.orientation));
}

QString ReductionWarning(int zoom) {
  return QStringLiteral(
             "Die gewählte mobile Vorschau ist größer als der aktuelle Monitor.\r\n"
             "Die Vorschau wird daher auf ") +
         QString::number(zoom) + QStringLiteral("% verkleinert angezeigt.");
}

PreviewSizing SizePreview(const QSize& device, const QRect& screen) {
  const int screen_w = screen.width();
  const int screen_h = screen.height() - kTaskBarHeight;
  int w = device.width();
  int h = device.height();
  PreviewSizing sizing;
  if (!(screen_h > h + kFrameHeight && screen_w > w + kFrameWidth)) {
    int z = 99;
    // Integer division: h*z/100 + 132 < H holds exactly when the exact quotient does.
    while (z > 1 &&
           !(h * z / 100 + kFrameHeight < screen_h && w * z / 100 + kFrameWidth < screen_w))
      --z;
    sizing.zoom = z;
    w = w * z / 100;
    h = h * z / 100;
    sizing.warning = ReductionWarning(z);
  }
  sizing.view = QSize(w, h);
  sizing.window = QSize(w + kFrameWidth, h + kFrameHeight);
  sizing.geometry = QRect(QPoint(0, 0), sizing.window);
  sizing.geometry.moveCenter(screen.center());
  return sizing;
}

}  // namespace karvista::publish
