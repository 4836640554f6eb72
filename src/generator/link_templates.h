#pragma once

#include <QHash>
#include <QString>

namespace karvista::generator {

class SiteRow;

// The link templates of ablink.dat: section "Link" (URL templates), "Breite" and "Hoehe"
// (popup sizes), keyed by the link type number in decimal.
class LinkTemplates {
 public:
  void Load(const QString& path);  // a missing file leaves no templates
  void Set(const QString& section, const QString& key, const QString& value);

  QString Template(const QString& key) const;
  QString Width(const QString& key) const;   // "800" when missing
  QString Height(const QString& key) const;  // "600" when missing

 private:
  QString Value(const QString& section, const QString& key) const;
  QHash<QString, QString> values_;  // "section/key" lower-cased -> value
};

// The navigation entry of a link row (Typ 3) of menu.adt.
struct LinkEntry {
  QString href;       // the attribute value, already escaped
  QString line;       // the whole "<li>...</li>" line of the desktop menu
  bool opens_script;  // the address starts with "javascript"
};

LinkEntry BuildLinkEntry(const LinkTemplates& templates, int ltyp, const QString& lurl,
                         const QString& lkdnr, const QString& label);

}  // namespace karvista::generator
