#pragma once

#include <QImage>
#include <QString>

namespace karvista::publish {

// Error correction of a QR code, in the order of the "Qualität" list.
enum class QrLevel { kL = 0, kM = 1, kQ = 2, kH = 3 };

// What the encoder takes besides the text: the level, the printed pixels per module and the
// white margin around the code, in modules.
struct QrSettings {
  QrLevel level = QrLevel::kM;
  int module_pixels = 3;  // 1 .. 10
  int margin = 4;         // 0 .. 10
};

// The picture formats a code is saved in.
enum class QrFileFormat { kPng, kBmp, kSvg };

// The format a file name asks for: ".bmp" and ".svg" (in any case) choose those, every other
// name PNG.
QrFileFormat QrFormatOfFile(const QString& file_name);

// The code of `text` as a black-and-white picture of (modules + 2 * margin) * module_pixels
// pixels a side. Throws karvista::Error with a German message when the text cannot be
// encoded (too long for any QR code).
QImage EncodeQrImage(const QString& text, const QrSettings& settings);

// The same code as an SVG document of the same size in pixels, one square per module, for
// printers and designers who scale it.
QByteArray EncodeQrSvg(const QString& text, const QrSettings& settings);

// Writes the code into file_name in the given format. The file is written whole or not at all;
// a failure throws karvista::Error saying what happened and leaves an older file as it was.
void SaveQrCode(const QString& file_name, QrFileFormat format, const QString& text,
                const QrSettings& settings);

}  // namespace karvista::publish
