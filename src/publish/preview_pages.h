#pragma once

#include <QString>

namespace karvista::publish {

// The preview pages use the preview PageExtension.
inline const QString kPreviewExtension = QStringLiteral(".htm");

// What "Vorschau" and "Mobil" show for one tab of the editor.
struct PreviewPage {
  QString page_name;     // handed to GenerateSite ("start", "neu", "topsec1", ...)
  QString desktop_file;  // base name below SiteDirectory in the non-"Classic" layouts
  QString mobile_file;   // base name below mobil/
};

// The preview page of the tab with this page number. The settings tabs (negative numbers)
// and numbers without a page of their own show the start page.
PreviewPage PreviewPageForTab(int page_number);

// The desktop file to open, relative to SiteDirectory: with the layout "Classic" always the
// frame page "index.htm" (its main frame starts with the page name), except for the
// protected page, which is "gesichert/index.htm" in every layout.
QString DesktopPreviewFile(const PreviewPage& page, bool classic_layout);

// The mobile file to open, relative to SiteDirectory ("mobil/index.htm", ...).
QString MobilePreviewFile(const PreviewPage& page);

}  // namespace karvista::publish
