#pragma once

#include <QStringList>

namespace karvista::editor {

// The fixed choices of the editor's pick lists, filled when the main window is created.
struct PickLists {
  QStringList layouts;             // layout chooser
  QStringList picture_positions;   // `Bl`: start page, free pages, protected page
  QStringList co2_classes;         // `CO2Eff`: new cars, day registrations
  QStringList vat_notes;           // `Bez`: new cars, day registrations, commercial, accident
  QStringList vat_notes_used;      // `Bez`: used cars
  QStringList vat_notes_year_old;  // `Bez`: year-old cars
  QStringList legal_forms;         // `Typ` of the imprint
  QStringList menu_border_styles;
  QStringList menu_positions;
  QStringList button_positions;
};

const PickLists& EditorPickLists();

}  // namespace karvista::editor
