#include "gui/app/editor_pages.h"

namespace karvista::gui {
namespace {

QList<EditorPage> MakePages() {
  const QList<QPair<int, QString>> pages{
      {-7, QStringLiteral("Grundeinstellungen")},
      {-3, QStringLiteral("Seiten")},
      {-4, QStringLiteral("Layout")},
      {-5, QStringLiteral("Layout")},
      {-6, QStringLiteral("QMX-Web Aktionen")},
      {-2, QStringLiteral("InfoBoxen")},
      {-1, QStringLiteral("Statistik")},
      {0, QStringLiteral("Startseite")},
      {1, QStringLiteral("Anfahrtsskizze")},
      {2, QStringLiteral("Garantien")},
      {3, QStringLiteral("Unser Haus")},
      {4, QStringLiteral("Das Team")},
      {5, QStringLiteral("Service")},
      {6, QStringLiteral("Topangebote")},
      {7, QStringLiteral("Topangebote2")},
      {8, QStringLiteral("Topangebote3")},
      {9, QStringLiteral("Topangebote4")},
      {10, QStringLiteral("Topangebote5")},
      {11, QStringLiteral("Topangebote6")},
      {12, QStringLiteral("Topangebote7")},
      {13, QStringLiteral("Topangebote8")},
      {14, QStringLiteral("Topangebote9")},
      {15, QStringLiteral("Topangebote10")},
      {38, QStringLiteral("Topangebote 11")},
      {39, QStringLiteral("Topangebote 12")},
      {40, QStringLiteral("Topangebote 13")},
      {41, QStringLiteral("Topangebote 14")},
      {22, QStringLiteral("geschützer Bereich")},
      {34, QStringLiteral("Bildergalerie1")},
      {16, QStringLiteral("Neuwagen")},
      {17, QStringLiteral("Gebrauchtwagen")},
      {18, QStringLiteral("Jahreswagen")},
      {19, QStringLiteral("Tageszulassungen")},
      {35, QStringLiteral("Nutzfahrzeuge")},
      {20, QStringLiteral("Unfallwagen")},
      {21, QStringLiteral("Link")},
      {23, QStringLiteral("EMail")},
      {36, QStringLiteral("Impressum")},
      {37, QStringLiteral("Datenschutzerklärung")},
  };
  QList<EditorPage> result;
  for (const auto& [nr, caption] : pages) {
    QString name = EditorTabObjectName(caption);
    if (nr == -5) name = QStringLiteral("Layout2Tab");
    result.append({nr, caption, name});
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
