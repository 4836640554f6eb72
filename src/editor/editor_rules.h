#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace karvista::base {
class Interaction;
}
namespace karvista::store {
class RecordSet;
}

namespace karvista::editor {

// ---- info boxes ----

inline const QString kTeaserAutomatikCaption = QStringLiteral("Boxen-Automatik");
inline const QString kTeaserAutomatikRefused =
    QStringLiteral("Die Automatik kann nur abgeschaltet werden wenn eigene Boxen angelegt sind.");

// Clearing `TeaserAutomatik` is allowed only while at least one own box exists in tl.adt or
// tr.adt (both are posted first). A refusal shows its message; the caller ticks the box
// again. `filling` (the window is being filled) skips the check.
bool MayClearTeaserAutomatik(store::RecordSet& left, store::RecordSet& right,
                             base::Interaction& interaction, bool filling);

// ---- contact page ----

// `Teileanfrage` and its label are enabled only while `Teile` is ticked.
inline bool PartsRequestEnabled(bool teile) { return teile; }

// ---- imprint ----

// One of the five lines `Z2`..`Z6` of the imprint.
struct ImprintLine {
  bool visible = false;
  QString label;  // with the note where the legal form asks for it
};
using ImprintLines = std::array<ImprintLine, 5>;

// "\n(Ausgeschriebener Vor- und Nachname bei Personen)": the note appended to a label.
QString ImprintNote();

// The lines of a legal form. "Handwerker mit Meisterbrief in Ltd." has no layout of its
// own and is shown like "Handwerker mit Meisterbrief in GmbH", the closest form (a limited
// company with a master craftsman); an unknown form shows no line.
ImprintLines ImprintLinesFor(const QString& legal_form);

// The field names of the five lines.
const QStringList& ImprintLineFields();

// ---- dealer-system records ----

// A vehicle record from the stock import: `repdoc` holds a number that is not 0.
bool IsDealerSystemRecord(const store::RecordSet& vehicles);

inline const QColor kLockedTextColour(128, 128, 128);
inline const QColor kLockedDescriptionColour(192, 192, 192);
inline const QColor kParkedColour(128, 128, 128);
inline const QColor kSelectionColour(255, 0, 0);

// The background picture of a locked description: `repdoc.bmp` in the program directory,
// drawn by the program when it is missing. Returns the picture (null when it cannot be read).
QImage RepdocBackground(const QString& program_directory);
// The picture itself: a light diagonal hatch with "Aus dem Händlersystem" lettering.
QImage DrawRepdocBackground();

// ---- number fields ----

// What a number field of the editor takes: whole numbers in a range, a price also in the
// notation of a price tag ("24.900,-").
struct NumberFieldRule {
  qint64 minimum = -999999999;
  qint64 maximum = 999999999;
  bool amount = false;
};
NumberFieldRule NumberFieldRuleFor(const QString& field);

// The verdict on a typed number: the value to store (nullopt: the field becomes empty), or
// the German message that says why the text is refused; the field then keeps its value.
struct NumberInput {
  bool ok = false;
  std::optional<qint64> value;
  QString message;
};
inline const QString kNumberInputCaption = QStringLiteral("Ungültige Eingabe");
// `label`: the field's caption in the window ("Leistung (kW)").
NumberInput CheckNumberInput(const QString& field, const QString& label, const QString& text);

// ---- vehicle tabs ----

// The fields of a vehicle tab in editing order (Hersteller, Bezeichnung, ...), without the
// ones its group does not show.
QStringList VehicleFieldsShown(int page_number);
// Whether a vehicle tab shows a field (any case).
bool VehicleShowsField(int page_number, const QString& field);

}  // namespace karvista::editor
