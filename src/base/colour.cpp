#include "base/colour.h"

namespace karvista::base {

QString ColourToHtml(EditorColour colour) {
  return QStringLiteral("#%1%2%3")
      .arg(Red(colour), 2, 16, QLatin1Char('0'))
      .arg(Green(colour), 2, 16, QLatin1Char('0'))
      .arg(Blue(colour), 2, 16, QLatin1Char('0'));
}

bool HtmlToColour(const QString& html, EditorColour* colour) {
  if (html.size() != 7 || html[0] != QLatin1Char('#')) return false;
  bool ok = false;
  const uint rgb = html.mid(1).toUInt(&ok, 16);
  if (!ok) return false;
  *colour = MakeColour(int((rgb >> 16) & 0xff), int((rgb >> 8) & 0xff), int(rgb & 0xff));
  return true;
}

EditorColour ContrastTextColour(EditorColour background) {
  const int weight = 61 * Red(background) + 174 * Green(background) + 21 * Blue(background);
  return weight >= 32768 ? MakeColour(0, 0, 0) : MakeColour(255, 255, 255);
}

}  // namespace karvista::base
