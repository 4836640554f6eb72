// Makes a thumbnail of each picture given on the command line, the way the preview
// does, so that the benchmark script can time it side by side with vipsthumbnail and
// ImageMagick on the same files:
//   karvista-thumbnail-bench WIDTH OUTDIR FILE...
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "base/error.h"
#include "imaging/thumbnail.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 4) {
    std::fprintf(stderr, "usage: %s WIDTH OUTDIR FILE...\n", argv[0]);
    return 2;
  }
  const int width = args[1].toInt();
  const QString out_dir = args[2];
  for (int i = 3; i < args.size(); ++i) {
    QFile in(args[i]);
    if (!in.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "cannot read %s\n", qPrintable(args[i]));
      return 1;
    }
    try {
      const QByteArray thumbnail = karvista::imaging::MakeThumbnail(
          in.readAll(), width, 0, karvista::imaging::ImageFormat::kJpeg);
      QFile out(out_dir + QLatin1Char('/') + QFileInfo(args[i]).completeBaseName() +
                QStringLiteral("_kv.jpg"));
      if (!out.open(QIODevice::WriteOnly) || out.write(thumbnail) != thumbnail.size()) return 1;
    } catch (const karvista::Error& error) {
      std::fprintf(stderr, "%s: %s\n", qPrintable(args[i]), qPrintable(error.message()));
      return 1;
    }
  }
  return 0;
}
