#include "publish/qr_code.h"

#include <qrencode.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <memory>

#include "base/error.h"

namespace karvista::publish {
namespace {

struct QrCodeDeleter {
  void operator()(QRcode* code) const { QRcode_free(code); }
};
using QrCodePtr = std::unique_ptr<QRcode, QrCodeDeleter>;

QRecLevel LevelOf(QrLevel level) {
  switch (level) {
    case QrLevel::kL:
      return QR_ECLEVEL_L;
    case QrLevel::kQ:
      return QR_ECLEVEL_Q;
    case QrLevel::kH:
      return QR_ECLEVEL_H;
    case QrLevel::kM:
      break;
  }
  return QR_ECLEVEL_M;
}

// The lists offer 1..10 and 0..10; a value from elsewhere (the command line) is held to them,
// so a picture never grows beyond what a printer page can take.
QrSettings Bounded(const QrSettings& settings) {
  QrSettings s = settings;
  s.module_pixels = qBound(1, s.module_pixels, 10);
  s.margin = qBound(0, s.margin, 10);
  return s;
}

QrCodePtr Encode(const QString& text, const QrSettings& settings) {
  const QByteArray utf8 = text.toUtf8();
  errno = 0;
  // Version 0: the smallest symbol that holds the text; case-sensitive so that the path of an
  // address keeps its letters.
  QrCodePtr code(QRcode_encodeString(utf8.constData(), 0, LevelOf(settings.level), QR_MODE_8, 1));
  if (!code) {
    if (errno == ERANGE)
      throw Error(QStringLiteral("Die Adresse „%1“ ist zu lang für einen QR-Code. Bitte wählen "
                                 "Sie eine kürzere Adresse oder eine niedrigere Qualitätsstufe.")
                      .arg(text));
    throw Error(QStringLiteral("Der QR-Code für „%1“ konnte nicht erzeugt werden.").arg(text));
  }
  return code;
}

bool Dark(const QRcode& code, int x, int y) { return code.data[y * code.width + x] & 1; }

}  // namespace

QrFileFormat QrFormatOfFile(const QString& file_name) {
  const QString suffix = QFileInfo(file_name).suffix().toLower();
  if (suffix == QStringLiteral("bmp")) return QrFileFormat::kBmp;
  if (suffix == QStringLiteral("svg")) return QrFileFormat::kSvg;
  return QrFileFormat::kPng;
}

QImage EncodeQrImage(const QString& text, const QrSettings& requested) {
  const QrSettings s = Bounded(requested);
  const QrCodePtr code = Encode(text, s);
  const int side = (code->width + 2 * s.margin) * s.module_pixels;
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(Qt::white);
  const QRgb black = qRgb(0, 0, 0);
  for (int y = 0; y < code->width; ++y) {
    for (int x = 0; x < code->width; ++x) {
      if (!Dark(*code, x, y)) continue;
      const int left = (x + s.margin) * s.module_pixels;
      const int top = (y + s.margin) * s.module_pixels;
      for (int dy = 0; dy < s.module_pixels; ++dy) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(top + dy));
        for (int dx = 0; dx < s.module_pixels; ++dx) line[left + dx] = black;
      }
    }
  }
  return image;
}

QByteArray EncodeQrSvg(const QString& text, const QrSettings& requested) {
  const QrSettings s = Bounded(requested);
  const QrCodePtr code = Encode(text, s);
  const int modules = code->width + 2 * s.margin;
  const int side = modules * s.module_pixels;
  // The view box counts modules, the size pixels: the drawing scales without blur.
  QByteArray svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += QStringLiteral(
             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
             "viewBox=\"0 0 %2 %2\" shape-rendering=\"crispEdges\">\n")
             .arg(side)
             .arg(modules)
             .toUtf8();
  svg +=
      QStringLiteral("<rect width=\"%1\" height=\"%1\" fill=\"#ffffff\"/>\n").arg(modules).toUtf8();
  svg += "<path fill=\"#000000\" d=\"";
  for (int y = 0; y < code->width; ++y) {
    for (int x = 0; x < code->width;) {
      if (!Dark(*code, x, y)) {
        ++x;
        continue;
      }
      int run = 1;
      while (x + run < code->width && Dark(*code, x + run, y)) ++run;
      svg +=
          QStringLiteral("M%1 %2h%3v1h-%3z").arg(x + s.margin).arg(y + s.margin).arg(run).toUtf8();
      x += run;
    }
  }
  svg += "\"/>\n</svg>\n";
  return svg;
}

void SaveQrCode(const QString& file_name, QrFileFormat format, const QString& text,
                const QrSettings& settings) {
  QByteArray data;
  if (format == QrFileFormat::kSvg) {
    data = EncodeQrSvg(text, settings);
  } else {
    const QImage image = EncodeQrImage(text, settings);
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format == QrFileFormat::kBmp ? "BMP" : "PNG"))
      throw Error(QStringLiteral("Das Bild des QR-Codes konnte nicht erzeugt werden."));
  }
  const QString shown = QDir::toNativeSeparators(file_name);
  QSaveFile file(file_name);
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
    throw Error(QStringLiteral("Der QR-Code konnte nicht in %1 gespeichert werden (%2). Bitte "
                               "wählen Sie einen anderen Ordner oder Dateinamen.")
                    .arg(shown, file.errorString()));
  }
}

}  // namespace karvista::publish
