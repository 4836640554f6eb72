#include "publish/preview_pages.h"

namespace karvista::publish {
namespace {

const QString kProtectedDesktopFile = QStringLiteral("gesichert/index");

PreviewPage Same(const QString& name) { return {name, name, name}; }

}  // namespace

PreviewPage PreviewPageForTab(int page_number) {
  const int nr = page_number;
  if (nr >= 6 && nr <= 15) return Same(QStringLiteral("top%1").arg(nr - 5));
  if (nr >= 38 && nr <= 41) return Same(QStringLiteral("top%1").arg(nr - 27));
  switch (nr) {
    case 1:
      return Same(QStringLiteral("anfahrt"));
    case 2:
      return Same(QStringLiteral("gar"));
    case 3:
      return Same(QStringLiteral("haus"));
    case 4:
      return Same(QStringLiteral("team"));
    case 5:
      return Same(QStringLiteral("service"));
    case 16:
      return Same(QStringLiteral("neu"));
    case 17:
      return Same(QStringLiteral("geb"));
    case 18:
      return Same(QStringLiteral("jahr"));
    case 19:
      return Same(QStringLiteral("tz"));
    case 20:
      return Same(QStringLiteral("uf"));
    case 35:
      return Same(QStringLiteral("nz"));
    case 21:
      return Same(QStringLiteral("links"));
    case 22:
      // The mobile site has no protected page of its own to start from: the start page.
      return {QStringLiteral("topsec1"), kProtectedDesktopFile, QStringLiteral("index")};
    case 23:
      return Same(QStringLiteral("meinung"));
    case 34:
      return Same(QStringLiteral("galerie1"));
    case 36:
      return Same(QStringLiteral("impressum"));
    case 37:
      return Same(QStringLiteral("datenschutz"));
    default:
      return {QStringLiteral("start"), QStringLiteral("index"), QStringLiteral("index")};
  }
}

QString DesktopPreviewFile(const PreviewPage& page, bool classic_layout) {
  if (page.desktop_file == kProtectedDesktopFile) return page.desktop_file + kPreviewExtension;
  if (classic_layout) return QStringLiteral("index") + kPreviewExtension;
  return page.desktop_file + kPreviewExtension;
}

QString MobilePreviewFile(const PreviewPage& page) {
  return QStringLiteral("mobil/") + page.mobile_file + kPreviewExtension;
}

}  // namespace karvista::publish
