#include "editor/link_assistant.h"

#include "base/ini_file.h"

namespace karvista::editor {

QString LinkFieldLabel(LinkField field) {
  switch (field) {
    case LinkField::kUrl:
      return QStringLiteral("URL");
    case LinkField::kBreite:
      return QStringLiteral("Breite");
    case LinkField::kHoehe:
      return QStringLiteral("Höhe");
    case LinkField::kBenzinpreis:
      return QStringLiteral("Benzinpreis:");
    case LinkField::kGaspreis:
      return QStringLiteral("Gaspreis:");
    case LinkField::kVerbrauch:
      return QStringLiteral("Verbrauch:");
    case LinkField::kFahrleistung:
      return QStringLiteral("Fahrleistung:");
    case LinkField::kKundennummer:
      return QStringLiteral("Kundennummer");
  }
  return {};
}

LinkProviders::LinkProviders(const base::IniFile& ablink) {
  const int n =
      std::max(0, ablink.ReadInteger(QStringLiteral("General"), QStringLiteral("Count"), 0));
  QStringList names;
  QStringList sort;
  for (int i = 0; i <= n; ++i)
    names << ablink.ReadString(QStringLiteral("Name"), QString::number(i), QString());
  for (int i = 1; i <= n; ++i)
    sort << ablink.ReadString(QStringLiteral("Sort"), QString::number(i), QString());
  *this = LinkProviders(names, sort);
}

LinkProviders::LinkProviders(QStringList names_by_key, QStringList sort_keys)
    : count_(std::max(0, static_cast<int>(names_by_key.size()) - 1)),
      names_(std::move(names_by_key)) {
  for (int i = 1; i <= count_; ++i)
    if (!names_.at(i).isEmpty()) choice_ << names_.at(i);
  for (const QString& key_text : sort_keys) {
    if (key_text.trimmed().isEmpty()) continue;
    bool ok = false;
    const int key = key_text.trimmed().toInt(&ok);
    if (!ok) continue;
    const QString name = NameOf(key);
    if (name.isEmpty() || !choice_.removeOne(name)) continue;
    choice_ << name;
  }
}

int LinkProviders::KeyOf(const QString& name) const {
  if (name.isEmpty()) return -1;
  for (int i = 0; i < names_.size(); ++i)
    if (names_.at(i) == name) return i;
  return -1;
}

int LinkProviders::WriteBackKey(const QString& name) const {
  if (name.isEmpty()) return -1;
  for (int i = 1; i < names_.size(); ++i)
    if (names_.at(i) == name) return i;
  return -1;
}

QString LinkProviders::NameOf(int key) const {
  return key >= 0 && key < names_.size() ? names_.at(key) : QString();
}

QList<LinkField> LinkFieldsFor(int key) {
  switch (key) {
    case 19:
      return {LinkField::kUrl, LinkField::kBreite, LinkField::kHoehe};
    case 20:
      return {LinkField::kBenzinpreis, LinkField::kGaspreis, LinkField::kVerbrauch,
              LinkField::kFahrleistung};
    case 0:
    case 21:
      return {LinkField::kUrl};
    default:
      return {LinkField::kKundennummer};
  }
}

int LinkUrlFieldWidth(int key) { return key == 19 ? 289 : 433; }

}  // namespace karvista::editor
