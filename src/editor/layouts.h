#pragma once

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

#include "base/colour.h"
#include "base/interaction.h"

namespace karvista::store {
class RecordSet;
}

namespace karvista::editor {

// The eleven kinds of the main family, in the order of the kind list.
const QStringList& LayoutKinds();
// The kinds of the partner family ("Light", "Shadow", "Elegant").
const QStringList& PartnerLayoutKinds();
bool IsPartnerLayoutKind(const QString& kind);

// The side columns a kind lays out. "Classic" counts as the three-column set: its pages
// ignore these widths, and that way leaving it restores what the last Modern kind had.
struct SideColumns {
  bool left = true;
  bool right = true;
};
SideColumns ColumnsOf(const QString& kind);
bool IsHorizontalMenuKind(const QString& kind);
bool HasSubMenus(const QString& kind);

// The column widths of lay.adt.
struct ColumnWidths {
  int left_outer = 0, left_inner = 0;
  int middle_outer = 0, middle_inner = 0;
  int right_outer = 0, right_inner = 0;
  bool operator==(const ColumnWidths&) const = default;
};
ColumnWidths ReadColumnWidths(const store::RecordSet& lay);
void WriteColumnWidths(store::RecordSet& lay, const ColumnWidths& widths);
// The widths after a change of kind: a side column that the new kind drops gives its widths
// to the middle column, one that it brings back takes them from there. Derived from the two
// kinds alone, so the list and the tiles give the same result.
ColumnWidths ShiftColumns(const QString& old_kind, const QString& new_kind, ColumnWidths widths);

QStringList LogoPositionsFor(const QString& kind);
// The stored position when the kind offers it, otherwise its first one.
QString LogoPositionFor(const QString& kind, const QString& stored);
// "typ <> 0" for the kinds without sub-menus, empty for the others.
QString MenuFilterFor(const QString& kind);

// Stores a kind into the one record of lay.adt: `layout`, the column widths and the logo
// position, in one edit that is posted. The menu filter is the caller's (it reloads the
// menu editor around it).
void StoreLayoutKind(store::RecordSet& lay, const QString& new_kind);

// Shown and enabled state of the layout tab's settings and of the general settings the
// kind touches, by field name (lay.adt, allgemein.adt, home.adt).
struct ControlState {
  bool visible = true;
  bool enabled = true;
};
struct LayoutSettings {
  QString kind;
  QString menu_position;
  QString button_position;
  bool sub_menu_like_main = true;
};
QHash<QString, ControlState> LayoutControlStates(const LayoutSettings& settings);

// The captions of the switches bound to `AdresseZeigen` and `ZeitenZeigen`.
struct SwitchCaptions {
  QString address;
  QString hours;
};
SwitchCaptions GeneralSwitchCaptions(const QString& kind);

// The border styles of the menu buttons, the background tiling and alignments, the
// positions and the partner slogans, as the pick lists offer them.
const QStringList& BorderStyles();
const QStringList& BackgroundTilings();
const QStringList& BackgroundVerticals();
const QStringList& BackgroundHorizontals();
const QStringList& MenuPositions();
const QStringList& ButtonPositions();
const QStringList& PartnerSlogans();
// The four background pictures by letter (A, K, I, G).
const QStringList& BackgroundLetters();

// "#rrggbb" as a colour; black for a text that cannot be read.
base::EditorColour ColourOfText(const QString& text);

// The custom colours of the colour dialog, one "#rrggbb" a line. A missing or unreadable
// file gives none; unreadable lines are skipped.
QList<base::EditorColour> ReadCustomColours(const QString& file);
// False when the file could not be written (the colours are a convenience; nothing else
// depends on them).
bool WriteCustomColours(const QString& file, const QList<base::EditorColour>& colours);
// color.inc in the data directory.
QString CustomColoursFile(const QString& program_directory);

// One panel of the schematic page: its place on a 640 x 440 canvas, the field whose colour
// fills it, the caption written on it and the colour of that caption.
struct SchematicPanel {
  QString field;
  QRect rect;
  QString caption;
  base::EditorColour fill = 0;
  base::EditorColour text = 0;
};
inline constexpr int kSchematicWidth = 640;
inline constexpr int kSchematicHeight = 440;
QList<SchematicPanel> SchematicPanels(const store::RecordSet& lay);

// ---- presets ----

enum class PresetFamily { kMain, kPartner };
inline constexpr int kPresetGroup = 7;  // `kg` of every preset the editor lists
extern const QString kNoPresetEntry;    // " Bitte wählen Sie eine Voreinstellung"

// The fields a preset of the family carries.
QStringList PresetFields(PresetFamily family, const store::RecordSet& lay,
                         const store::RecordSet& presets);
// The list: the first entry, then every `Name`.
QStringList PresetListEntries(store::RecordSet& presets);
// Copies the preset into lay.adt. The dealer's own background pictures and their settings
// stay unless the preset carries a picture for that background. False when none is found.
bool ApplyPreset(store::RecordSet& lay, store::RecordSet& presets, const QString& name,
                 PresetFamily family);
// Asks for a name and stores the layout's values under it; the stored name, nullopt when
// cancelled or refused (the message has been shown).
std::optional<QString> SavePreset(store::RecordSet& lay, store::RecordSet& presets,
                                  PresetFamily family, base::Interaction& ui);
// Asks and deletes; true when a preset was deleted.
bool DeletePreset(store::RecordSet& presets, const QString& name, base::Interaction& ui);

// ---- brand band ----

// The makes of the brand band, each stored as `Header` + make in allgemeina.adt.
const QStringList& BrandMakes();
QString BrandField(const QString& make);
// The message for a change of one box (empty: allowed). Fewer than four is refused only on
// unticking (a new branch starts with none and is built up box by box); the VW-group rule
// counts once the selection is complete.
QString CheckBrandChange(const QStringList& ticked_after, bool ticked);
// The message for leaving the tab with the band in use, empty when the selection is fine.
QString CheckBrandSelection(const QStringList& ticked);

}  // namespace karvista::editor
