#include "editor/pick_lists.h"

namespace karvista::editor {
namespace {

QStringList List(std::initializer_list<const char*> items) {
  QStringList list;
  for (const char* item : items) list << QString::fromUtf8(item);
  return list;
}

PickLists MakePickLists() {
  PickLists p;
  p.layouts = List({"Classic", "Modern Normal", "Modern Untermenu", "Modern Quer"});
  p.picture_positions = List({"Links", "Rechts", "Mitte"});
  p.co2_classes = List({"--", "A+", "A", "B", "C", "D", "E", "F", "G"});
  p.vat_notes = List({"gemäß § 25a USTG", "ges. MWSt ausweisbar"});
  // The two spellings of the third note differ on purpose: the site shows what is stored.
  p.vat_notes_used = p.vat_notes;
  p.vat_notes_used << QStringLiteral("ges.MWSt nicht ausweisbar");
  p.vat_notes_year_old = p.vat_notes;
  p.vat_notes_year_old << QStringLiteral("ges. MWSt nicht ausweisbar");
  p.legal_forms =
      List({"Einzelunternehmer", "Einzelkaufmann", "Einzelkaufmann (eingetragen im Register)",
            "GbR (ohne Pflichtmitgliedschaft)", "GbR im Handelsregister",
            "OHG (ohne Pflichtmitgliedschaft)", "KG", "GmbH (ohne reglementierte Berufe)",
            "UG (haftungsbeschränkt) (ohne reglementierte Berufe)", "GmbH & Co. KG",
            "Handwerker mit Meisterbrief als Einzelperson", "Handwerker mit Meisterbrief in GbR",
            "Handwerker mit Meisterbrief in OHG", "Handwerker mit Meisterbrief in GmbH",
            "Handwerker mit Meisterbrief in Ltd.",
            "Handwerker mit Meisterbrief in UG (haftungsbeschränkt)", "freie Berufe",
            "sonstige Rechtsform"});
  p.menu_border_styles =
      List({"keiner", "gepunktet", "gestrichelt", "Linie", "Doppellinie", "geprägter Rand",
            "erhabener Rand", "geprägter Button", "erhabener Button"});
  p.menu_positions = List({"Links", "Rechts"});
  p.button_positions = List({"Verteilt", "Mitte", "Links", "Rechts"});
  return p;
}

}  // namespace

const PickLists& EditorPickLists() {
  static const PickLists lists = MakePickLists();
  return lists;
}

}  // namespace karvista::editor
