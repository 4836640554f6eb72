#include "publish/preview_pages.h"

#include "store/site_catalogue.h"

namespace karvista::publish {
namespace {

QString ProtectedDesktopFile() { return store::PageFileBase(store::page::kProtected); }

PreviewPage Same(const QString& name) { return {name, name, name}; }

}  // namespace

PreviewPage PreviewPageForTab(int page_number) {
  const store::SitePage* page = store::FindPage(page_number);
  if (!page || page->file.isEmpty() || page->kind == store::PageKind::kHome)
    return {QStringLiteral("start"), QStringLiteral("index"), QStringLiteral("index")};
  // The mobile site has no protected page of its own to start from: the start page.
  if (page->kind == store::PageKind::kProtected)
    return {QStringLiteral("topsec1"), page->file, QStringLiteral("index")};
  return Same(page->file);
}

QString DesktopPreviewFile(const PreviewPage& page, bool classic_layout) {
  if (page.desktop_file == ProtectedDesktopFile()) return page.desktop_file + kPreviewExtension;
  if (classic_layout) return QStringLiteral("index") + kPreviewExtension;
  return page.desktop_file + kPreviewExtension;
}

QString MobilePreviewFile(const PreviewPage& page) {
  return QStringLiteral("mobil/") + page.mobile_file + kPreviewExtension;
}

}  // namespace karvista::publish
