#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace karvista::base {
class IniFile;
}

namespace karvista::editor {

// The fields of the car-exchange assistant ("Autobörsenassistent").
enum class LinkField {
  kUrl,
  kBreite,
  kHoehe,
  kBenzinpreis,
  kGaspreis,
  kVerbrauch,
  kFahrleistung,
  kKundennummer
};

// The label a field carries ("URL", "Breite", "Höhe", "Benzinpreis:", ...).
QString LinkFieldLabel(LinkField field);

// The values exchanged between the menu editor and the assistant (all text).
struct LinkAssistantValues {
  QString provider;  // the chosen provider's name; empty: none
  QString url;
  QString kundennummer;
  QString breite = QStringLiteral("800");
  QString hoehe = QStringLiteral("800");
  QString benzinpreis;
  QString gaspreis;
  QString verbrauch;
  QString fahrleistung;
};

// The providers of ablink.dat.
class LinkProviders {
 public:
  LinkProviders() = default;
  explicit LinkProviders(const base::IniFile& ablink);
  // For tests and callers that already hold the entries: names[i] is entry i ("0".."N").
  LinkProviders(QStringList names_by_key, QStringList sort_keys);

  int count() const { return count_; }  // "Count" of "General"
  // The choice in its order: the non-empty names 1..N, then every name that "Sort" names
  // moved to the end, in the order of "Sort".
  const QStringList& choice() const { return choice_; }
  // The provider key of a name: the key under "Name", searched from 0 to N; -1 when none.
  int KeyOf(const QString& name) const;
  // The key the menu row takes after "OK": the number 1..N whose name matches; -1 none.
  int WriteBackKey(const QString& name) const;
  QString NameOf(int key) const;

  // The choice is laid out in two columns.
  int ChoiceHeight() const { return (count_ + 1) / 2 * 20 + 10; }
  int WindowHeight() const { return ChoiceHeight() + 125; }

 private:
  int count_ = 0;
  QStringList names_;  // index = key 0..N
  QStringList choice_;
};

// The fields a provider key needs, in display order.
QList<LinkField> LinkFieldsFor(int key);
// The width of the "URL" field for a key: 289 next to "Breite"/"Höhe", 433 alone.
int LinkUrlFieldWidth(int key);

}  // namespace karvista::editor
