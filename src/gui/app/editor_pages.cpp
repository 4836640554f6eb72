#include "gui/app/editor_pages.h"

#include "store/site_catalogue.h"

namespace karvista::gui {
namespace {

QList<EditorPage> MakePages() {
  QList<EditorPage> result;
  for (const store::SitePage& page : store::SitePages()) {
    QString name = EditorTabObjectName(page.caption);
    // The two layout tabs share their caption; the menu editor finds only the first by it.
    if (page.nr == store::page::kLayout2) name = QStringLiteral("Layout2Tab");
    result.append({page.nr, page.caption, name});
  }
  return result;
}

}  // namespace

const QList<EditorPage>& EditorPages() {
  static const QList<EditorPage> pages = MakePages();
  return pages;
}

QString EditorTabObjectName(const QString& name) {
  QString result = name;
  result.remove(QLatin1Char(' '));
  result.remove(QLatin1Char('-'));
  result.replace(QStringLiteral("ä"), QStringLiteral("ae"));
  return result + QStringLiteral("Tab");
}

}  // namespace karvista::gui
