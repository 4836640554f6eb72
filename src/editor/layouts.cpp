#include "editor/layouts.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <algorithm>

#include "base/error.h"
#include "editor/menu_editor.h"
#include "store/record_set.h"
#include "store/site_fields.h"

namespace karvista::editor {
namespace {

QStringList Strings(std::initializer_list<const char*> texts) {
  QStringList out;
  for (const char* t : texts) out << QString::fromUtf8(t);
  return out;
}

const QString kCaption = QStringLiteral("Karvista");

bool EndsWith(const QString& kind, const char* suffix) {
  return kind.endsWith(QLatin1String(suffix));
}

void EnsureEdit(store::RecordSet& set) {
  if (set.state() == store::RecordSet::State::kBrowse) set.Edit();
}

// The sub-menu's own colours and borders.
QStringList SubMenuFields() {
  return Strings({"FarbeMenu2", "FarbeMenuText2", "FarbeMenuMaus2", "FarbeMenuTextMaus2",
                  "RandMenuObenFarbe2", "RandMenuUntenFarbe2", "RandMenuLinksFarbe2",
                  "RandMenuRechtsFarbe2", "RandMenuObenDicke2", "RandMenuUntenDicke2",
                  "RandMenuLinksDicke2", "RandMenuRechtsDicke2"});
}

QStringList InfoBoxFields(const char* side) {
  QStringList out;
  for (const char* f :
       {"HinterFarbe", "TitelHinterFarbe", "TitelFarbe", "TextFarbe", "RandFarbe", "RandDicke"})
    out << QStringLiteral("Infobox%1%2").arg(QLatin1String(side), QLatin1String(f));
  return out;
}

// The partner family's own fields, which a main preset leaves alone.
QStringList PartnerOnlyFields() {
  return Strings({"HeaderBalkenFarbe", "HeaderFontFarbe", "Slogan", "LogoLinksMotiv",
                  "LogoBalkenMotiv", "HeaderGrafik", "KopfBalkenTrans"});
}

}  // namespace

const QString kNoPresetEntry = QStringLiteral(" Bitte wählen Sie eine Voreinstellung");

const QStringList& LayoutKinds() {
  static const QStringList kinds =
      Strings({"Classic", "Modern Normal", "Modern Untermenu", "Modern Quer", "Modern Normal Links",
               "Modern Untermenu Links", "Modern Quer Links", "Modern Normal Rechts",
               "Modern Untermenu Rechts", "Modern Quer Rechts", "Modern Quer Mitte"});
  return kinds;
}

const QStringList& PartnerLayoutKinds() {
  static const QStringList kinds = Strings({"Light", "Shadow", "Elegant"});
  return kinds;
}

bool IsPartnerLayoutKind(const QString& kind) { return PartnerLayoutKinds().contains(kind); }

SideColumns ColumnsOf(const QString& kind) {
  if (kind == QStringLiteral("Modern Quer Mitte")) return {false, false};
  if (EndsWith(kind, " Links")) return {true, false};
  if (EndsWith(kind, " Rechts")) return {false, true};
  return {true, true};
}

bool IsHorizontalMenuKind(const QString& kind) {
  return kind.startsWith(QStringLiteral("Modern Quer"));
}

bool HasSubMenus(const QString& kind) { return IsModernLayout(kind); }

ColumnWidths ReadColumnWidths(const store::RecordSet& lay) {
  auto i = [&](const char* f) { return static_cast<int>(lay.AsInteger(QString::fromLatin1(f))); };
  return {i("BreiteLinksAussen"), i("BreiteLinksInnen"),   i("BreiteMitteAussen"),
          i("BreiteMitteInnen"),  i("BreiteRechtsAussen"), i("BreiteRechtsInnen")};
}

void WriteColumnWidths(store::RecordSet& lay, const ColumnWidths& w) {
  lay.SetValue(QStringLiteral("BreiteLinksAussen"), w.left_outer);
  lay.SetValue(QStringLiteral("BreiteLinksInnen"), w.left_inner);
  lay.SetValue(QStringLiteral("BreiteMitteAussen"), w.middle_outer);
  lay.SetValue(QStringLiteral("BreiteMitteInnen"), w.middle_inner);
  lay.SetValue(QStringLiteral("BreiteRechtsAussen"), w.right_outer);
  lay.SetValue(QStringLiteral("BreiteRechtsInnen"), w.right_inner);
}

ColumnWidths ShiftColumns(const QString& old_kind, const QString& new_kind, ColumnWidths w) {
  const SideColumns before = ColumnsOf(old_kind);
  const SideColumns after = ColumnsOf(new_kind);
  auto shift = [&w](bool had, bool has, int outer, int inner) {
    if (had && !has) {
      w.middle_outer += outer;
      w.middle_inner += inner;
    } else if (!had && has) {
      w.middle_outer -= outer;
      w.middle_inner -= inner;
    }
  };
  shift(before.left, after.left, w.left_outer, w.left_inner);
  shift(before.right, after.right, w.right_outer, w.right_inner);
  return w;
}

QStringList LogoPositionsFor(const QString& kind) {
  if (IsClassicLayout(kind)) return Strings({"Links", "Rechts"});
  return Strings({"Links", "Rechts", "Mitte"});
}

QString LogoPositionFor(const QString& kind, const QString& stored) {
  const QStringList offered = LogoPositionsFor(kind);
  return offered.contains(stored) ? stored : offered.front();
}

QString MenuFilterFor(const QString& kind) {
  return HasSubMenus(kind) ? QString() : QStringLiteral("typ <> 0");
}

void StoreLayoutKind(store::RecordSet& lay, const QString& new_kind) {
  if (!lay.IsOpen() || lay.IsEmpty()) return;
  const QString old_kind = lay.AsString(store::fields::kLayout);
  EnsureEdit(lay);
  lay.SetValue(store::fields::kLayout, new_kind);
  WriteColumnWidths(lay, ShiftColumns(old_kind, new_kind, ReadColumnWidths(lay)));
  lay.SetValue(QStringLiteral("LogoPosition"),
               LogoPositionFor(new_kind, lay.AsString(QStringLiteral("LogoPosition"))));
  lay.Post();
}

QHash<QString, ControlState> LayoutControlStates(const LayoutSettings& s) {
  QHash<QString, ControlState> out;
  const bool classic = IsClassicLayout(s.kind);
  auto set = [&out](const QStringList& fields, bool visible, bool enabled) {
    for (const QString& f : fields) out[f] = {visible, enabled};
  };
  auto enable = [&out](const QStringList& fields, bool enabled) {
    for (const QString& f : fields) out[f].enabled = enabled;
  };
  set(Strings({"FarbeMenuHinter", "FarbeMenuAktuell", "FarbeMenuTextAktuell", "MenuPosition",
               "MenuRahmenArt", "MenuRahmenStaerke", "AbstandMenuText", "AbstandMenuZellen",
               "MenuBreite", "ButtonBreite", "FarbeHervorText", "HeaderHoehe", "TL", "Ul", "FL"}),
      classic, true);
  out[QStringLiteral("MenuRahmenArt")].enabled =
      s.menu_position == QStringLiteral("Links") || s.menu_position == QStringLiteral("Rechts");
  QStringList modern = Strings({"FooterFarbe", "FooterTextFarbe", "AussenFarbe", "FarbeTitel2",
                                "BreiteRechtsAussen", "BreiteRechtsInnen"});
  modern << InfoBoxFields("L") << InfoBoxFields("R");
  set(modern, !classic, true);
  set(Strings({"HeaderN1L", "HeaderN1R", "HeaderSlogan"}), true, !classic);

  const bool sub = HasSubMenus(s.kind);
  set({QStringLiteral("MenuUnterWieHaupt")}, true, sub);
  set(SubMenuFields(), true, sub && !s.sub_menu_like_main);

  const bool horizontal = IsHorizontalMenuKind(s.kind);
  set(Strings({"FarbeHinterMenu", "ButtonPosition", "remenu"}), true, horizontal);
  set(Strings({"RandMenuLinksFarbe", "RandMenuLinksDicke", "RandMenuRechtsFarbe",
               "RandMenuRechtsDicke"}),
      true, !horizontal);
  set({QStringLiteral("ButtonBreiteQuermenu")}, true,
      horizontal && s.button_position != QStringLiteral("Verteilt"));

  const SideColumns columns = ColumnsOf(s.kind);
  set(Strings({"BreiteLinksAussen", "BreiteLinksInnen"}), true, columns.left);
  enable(Strings({"BreiteRechtsAussen", "BreiteRechtsInnen"}), columns.right);
  return out;
}

SwitchCaptions GeneralSwitchCaptions(const QString& kind) {
  if (IsClassicLayout(kind))
    return {QStringLiteral("Adresse im Seitenkopf anzeigen"),
            QStringLiteral("Öffnungszeiten auf Startseite anzeigen")};
  return {QStringLiteral("Adresse in Infobox anzeigen"),
          QStringLiteral("Öffnungszeiten in Infobox anzeigen")};
}

const QStringList& BorderStyles() {
  static const QStringList l =
      Strings({"keiner", "gepunktet", "gestrichelt", "Linie", "Doppellinie", "geprägter Rand",
               "erhabener Rand", "geprägter Button", "erhabener Button"});
  return l;
}
const QStringList& BackgroundTilings() {
  static const QStringList l = Strings(
      {"wiederholen", "1x waagerecht wiederholen", "1x senkrecht wiederholen", "Einzelbild"});
  return l;
}
const QStringList& BackgroundVerticals() {
  static const QStringList l = Strings({"Zentriert", "Oben", "Unten"});
  return l;
}
const QStringList& BackgroundHorizontals() {
  static const QStringList l = Strings({"Zentriert", "Links", "Rechts"});
  return l;
}
const QStringList& MenuPositions() {
  static const QStringList l = Strings({"Links", "Rechts"});
  return l;
}
const QStringList& ButtonPositions() {
  static const QStringList l = Strings({"Links", "Rechts", "Mitte", "Verteilt"});
  return l;
}
const QStringList& PartnerSlogans() {
  static const QStringList l = Strings(
      {"Kfz-Meisterservice für alle Marken ", "Neuwagen - Jahreswagen - Gebrauchtwagen - EU-Wagen ",
       "Wir erfüllen Ihre Fahrzeugwünsche ", "Kompetenz in Karosserie, Lack und Technik ",
       "Karosserie & Lacktechnik für alle Marken "});
  return l;
}
const QStringList& BackgroundLetters() {
  static const QStringList l = Strings({"A", "K", "I", "G"});
  return l;
}

base::EditorColour ColourOfText(const QString& text) {
  base::EditorColour c = 0;
  return base::HtmlToColour(text.trimmed().toLower(), &c) ? c : base::MakeColour(0, 0, 0);
}

QList<base::EditorColour> ReadCustomColours(const QString& file) {
  QList<base::EditorColour> out;
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return out;
  QTextStream in(&f);
  while (!in.atEnd()) {
    base::EditorColour c = 0;
    if (base::HtmlToColour(in.readLine().trimmed().toLower(), &c)) out << c;
  }
  return out;
}

bool WriteCustomColours(const QString& file, const QList<base::EditorColour>& colours) {
  QSaveFile f(file);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
  for (base::EditorColour c : colours)
    f.write((base::ColourToHtml(c) + QLatin1Char('\n')).toUtf8());
  return f.commit();
}

QString CustomColoursFile(const QString& program_directory) {
  QString dir = program_directory;
  if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  return dir + QStringLiteral("color.inc");
}

QList<SchematicPanel> SchematicPanels(const store::RecordSet& lay) {
  QList<SchematicPanel> out;
  const bool have = lay.IsOpen() && !lay.IsEmpty();
  auto text = [&](const char* f) {
    return have ? lay.AsString(QString::fromLatin1(f)) : QString();
  };
  auto add = [&](const char* field, QRect rect, const QString& caption) {
    SchematicPanel p;
    p.field = QString::fromLatin1(field);
    p.rect = rect;
    p.caption = caption;
    p.fill = ColourOfText(text(field));
    p.text = base::ContrastTextColour(p.fill);
    out << p;
  };
  const QString kind = text("layout");
  const SideColumns columns = ColumnsOf(kind);
  const bool classic = IsClassicLayout(kind);
  add("AussenFarbe", {0, 0, 640, 440}, QString());
  add("AussenFarbe", {20, 379, 200, 16}, QStringLiteral("Äusserer Rand"));
  add("RandAussenFarbe", {16, 6, 608, 372}, QString());
  add("RandObenFarbe", {20, 6, 600, 4}, QString());
  add("FarbeTitelHinter", {20, 10, 600, 72}, QString());
  const QString logo = text("LogoPosition");
  const int logo_x = logo == QStringLiteral("Rechts")  ? 500
                     : logo == QStringLiteral("Mitte") ? 265
                                                       : 30;
  add("FarbeTitelHinter", {logo_x, 18, 110, 56}, QStringLiteral("Logo"));
  add("FarbeTitelHinter", {logo_x == 500 ? 30 : 560, 58, 56, 20}, QStringLiteral("Kopf"));
  const int name_x = logo_x == 30 ? 160 : 30;
  add("FarbeTitelText", {name_x, 18, 150, 24}, QStringLiteral("Firmenname"));
  add("FarbeTitelHervor", {name_x, 46, 150, 24}, QStringLiteral("Hervorhebung"));
  add("FarbeTitel2", {name_x + 160, 32, 150, 24}, QStringLiteral("Slogan"));
  const int bar = std::clamp(have ? int(lay.AsInteger(QStringLiteral("HoeheBalken"))) : 4, 1, 12);
  add("FarbeBalken", {20, 82, 600, bar}, QString());
  const int menu_y = 82 + bar;
  add("FarbeHinterMenu", {20, menu_y, 600, 28}, QString());
  add("FarbeMenu", {26, menu_y + 4, 92, 20}, QStringLiteral("Button"));
  add("FarbeMenuText", {122, menu_y + 4, 92, 20}, QStringLiteral("Text"));
  add("FarbeMenuMaus", {218, menu_y + 4, 92, 20}, QStringLiteral("Maus"));
  add("FarbeMenuTextMaus", {314, menu_y + 4, 92, 20}, QStringLiteral("Text Maus"));
  add("FarbeMenuAktuell", {410, menu_y + 4, 100, 20}, QStringLiteral("Aktuell"));
  add("FarbeMenuTextAktuell", {514, menu_y + 4, 100, 20}, QStringLiteral("Text aktuell"));
  const int body_y = menu_y + 32;
  const int body_h = 340 - body_y;
  int left = 20, right = 620;
  if (classic || columns.left) {
    add("FarbeMenuHinter", {20, body_y, 140, 70}, QStringLiteral("Menu"));
    add("FarbeMenu2", {26, body_y + 22, 62, 20}, QStringLiteral("Unter"));
    add("FarbeMenuMaus2", {92, body_y + 22, 62, 20}, QStringLiteral("Maus"));
    add("FarbeMenuText2", {26, body_y + 46, 62, 20}, QStringLiteral("Text"));
    add("FarbeMenuTextMaus2", {92, body_y + 46, 62, 20}, QStringLiteral("Text M."));
    add("InfoboxLRandFarbe", {20, body_y + 74, 140, body_h - 74}, QString());
    add("InfoboxLHinterFarbe", {22, body_y + 76, 136, body_h - 78}, QStringLiteral("Infobox"));
    add("InfoboxLTitelHinterFarbe", {22, body_y + 76, 136, 22}, QString());
    add("InfoboxLTitelFarbe", {28, body_y + 78, 124, 18}, QStringLiteral("Titel"));
    add("InfoboxLTextFarbe", {28, body_y + 120, 124, 18}, QStringLiteral("Text"));
    left = 164;
  }
  if (!classic && columns.right) {
    add("InfoboxRRandFarbe", {480, body_y, 140, body_h}, QString());
    add("InfoboxRHinterFarbe", {482, body_y + 2, 136, body_h - 4}, QStringLiteral("Infobox"));
    add("InfoboxRTitelHinterFarbe", {482, body_y + 2, 136, 22}, QString());
    add("InfoboxRTitelFarbe", {488, body_y + 4, 124, 18}, QStringLiteral("Titel"));
    add("InfoboxRTextFarbe", {488, body_y + 46, 124, 18}, QStringLiteral("Text"));
    right = 476;
  }
  add("FarbeMitteHinter", {left, body_y, right - left, body_h}, QStringLiteral("Mitte"));
  add("FarbeMitteText", {left + 10, body_y + 28, right - left - 20, 20}, QStringLiteral("Text"));
  add("FarbeHervorText", {left + 10, body_y + 54, right - left - 20, 20},
      QStringLiteral("Hervorgehoben"));
  add("FarbeTrenner", {left + 10, body_y + 82, right - left - 20, 3}, QString());
  add("RandFussObenFarbe", {20, 340, 600, 4}, QString());
  add("FooterFarbe", {20, 344, 600, 30}, QStringLiteral("Fußzeile"));
  add("FooterTextFarbe", {240, 349, 160, 20}, QStringLiteral("Text"));
  add("RandUntenFarbe", {20, 374, 600, 4}, QString());
  // The button borders and the partner colours as a row of swatches below the page.
  int x = 20;
  for (const char* f :
       {"RandMenuObenFarbe", "RandMenuUntenFarbe", "RandMenuLinksFarbe", "RandMenuRechtsFarbe",
        "RandMenuObenFarbe2", "RandMenuUntenFarbe2", "RandMenuLinksFarbe2", "RandMenuRechtsFarbe2",
        "HeaderBalkenFarbe", "HeaderFontFarbe"}) {
    add(f, {x, 396, 56, 28}, QString());
    x += 60;
  }
  return out;
}

// ---- presets ----

QStringList PresetFields(PresetFamily family, const store::RecordSet& lay,
                         const store::RecordSet& presets) {
  if (family == PresetFamily::kPartner)
    return Strings({"FarbeTitelHervor", "FarbeTitelHinter", "FarbeTitelText", "HeaderBalkenFarbe",
                    "HeaderFontFarbe", "FarbeMenuText", "FarbeMenu", "InfoboxRTitelFarbe",
                    "InfoboxRTitelHinterFarbe", "Slogan", "LogoLinksMotiv", "LogoBalkenMotiv",
                    "HeaderGrafik", "KopfBalkenTrans"});
  // Every field the two tables share except the kind, the logo picture, the partner
  // family's and the record conventions.
  QStringList skip = Strings({"ID", "dirty", "layout", "PresetName", "Bild", "Bild-Pfad", "Breite",
                              "Hoehe", "Name", "Fest", "kg"});
  skip << PartnerOnlyFields();
  QStringList out;
  for (const QString& f : presets.FieldNames())
    if (!skip.contains(f, Qt::CaseInsensitive) && lay.HasField(f)) out << f;
  return out;
}

QStringList PresetListEntries(store::RecordSet& presets) {
  QStringList out{kNoPresetEntry};
  if (!presets.IsOpen()) return out;
  const store::RecordSet::Bookmark at = presets.GetBookmark();
  for (presets.First(); !presets.Eof(); presets.Next())
    out << presets.AsString(QStringLiteral("Name"));
  if (at) presets.GotoBookmark(at);
  return out;
}

bool ApplyPreset(store::RecordSet& lay, store::RecordSet& presets, const QString& name,
                 PresetFamily family) {
  if (name.isEmpty() || name == kNoPresetEntry || !lay.IsOpen() || lay.IsEmpty()) return false;
  if (!presets.Locate(QStringLiteral("Name"), name)) return false;
  QStringList fields = PresetFields(family, lay, presets);
  for (const QString& g : BackgroundLetters()) {
    const QString blob = QStringLiteral("BildBG") + g;
    if (!fields.contains(blob) || !presets.AsBytes(blob).isEmpty()) continue;
    for (const QString& f :
         {blob, QStringLiteral("Bild-PfadBG") + g, QStringLiteral("BG%1L").arg(g),
          QStringLiteral("BG%1V").arg(g), QStringLiteral("BG%1H").arg(g)})
      fields.removeAll(f);
  }
  EnsureEdit(lay);
  lay.SetValue(QStringLiteral("PresetName"), name);
  for (const QString& f : fields) lay.SetValue(f, presets.Value(f));
  lay.Post();
  return true;
}

std::optional<QString> SavePreset(store::RecordSet& lay, store::RecordSet& presets,
                                  PresetFamily family, base::Interaction& ui) {
  const std::optional<QString> answer =
      ui.InputText(QStringLiteral("Voreinstellung speichern"),
                   QStringLiteral("Bitte geben Sie einen Namen ein"), QString(), false);
  if (!answer) return std::nullopt;
  const QString name = answer->trimmed();
  if (name.isEmpty()) {
    ui.ShowError(kCaption, QStringLiteral("Bitte geben Sie einen Namen für die neue "
                                          "Voreinstellung ein"));
    return std::nullopt;
  }
  const std::optional<store::Row> found =
      presets.Lookup(QStringLiteral("Name"), name, QStringList{QStringLiteral("Fest")});
  if (found && found->Bool("Fest")) {
    ui.ShowError(kCaption,
                 QStringLiteral("Bitte geben Sie einen Namen für die neue Voreinstellung ein, der "
                                "nicht \r\neinem der eingebauten Voreinstellungen entspricht."));
    return std::nullopt;
  }
  try {
    if (found && presets.Locate(QStringLiteral("Name"), name))
      presets.Edit();
    else
      presets.Append();
    for (const QString& f : PresetFields(family, lay, presets)) presets.SetValue(f, lay.Value(f));
    presets.SetValue(QStringLiteral("Name"), name);
    presets.SetValue(QStringLiteral("Fest"), false);
    // The editor lists only this group; a preset without it would vanish from the list.
    presets.SetValue(QStringLiteral("kg"), kPresetGroup);
    presets.Post();
    EnsureEdit(lay);
    lay.SetValue(QStringLiteral("PresetName"), name);
    lay.Post();
  } catch (const Error& error) {
    if (presets.state() != store::RecordSet::State::kBrowse) presets.Cancel();
    ui.ShowError(kCaption, error.message());
    return std::nullopt;
  }
  return name;
}

bool DeletePreset(store::RecordSet& presets, const QString& name, base::Interaction& ui) {
  if (name.isEmpty() || name == kNoPresetEntry) {
    ui.ShowError(kCaption, QStringLiteral("Zu löschende Voreinstellung wurde nicht gefunden."));
    return false;
  }
  if (ui.Ask(kCaption,
             QStringLiteral("Wollen Sie wirklich die Voreinstellung ") + name +
                 QStringLiteral(" löschen?"),
             {base::Button::kYes, base::Button::kNo}, base::Icon::kQuestion,
             base::Button::kNo) != base::Button::kYes)
    return false;
  const std::optional<store::Row> found =
      presets.Lookup(QStringLiteral("Name"), name, QStringList{QStringLiteral("Fest")});
  if (found && found->Bool("Fest")) {
    ui.ShowError(kCaption,
                 QStringLiteral("Eingebaute Voreinstellungen können nicht gelöscht werden."));
    return false;
  }
  if (!found || !presets.Locate(QStringLiteral("Name"), name)) {
    ui.ShowError(kCaption, QStringLiteral("Zu löschende Voreinstellung wurde nicht gefunden."));
    return false;
  }
  try {
    return presets.Delete();
  } catch (const Error& error) {
    ui.ShowError(kCaption, error.message());
    return false;
  }
}

// ---- brand band ----

const QStringList& BrandMakes() {
  static const QStringList l =
      Strings({"Alfa",     "Audi",    "BMW",       "Chrysler", "Citroen",  "Dacia",      "Daewoo",
               "Daihatsu", "Fiat",    "Ford",      "Honda",    "Hyundai",  "Jeep",       "Kia",
               "Lada",     "Lancia",  "Landrover", "Mazda",    "Mercedes", "Mitsubishi", "Nissan",
               "Opel",     "Peugeot", "Porsche",   "Renault",  "Seat",     "Skoda",      "Smart",
               "Subaru",   "Suzuki",  "Toyota",    "Volvo",    "VW"});
  return l;
}

QString BrandField(const QString& make) { return QStringLiteral("Header") + make; }

namespace {
const QString kFewBrands =
    QStringLiteral("Es müssen aus rechtlichen Gründen mindestens 4 Marken ausgewählt sein.");
const QString kManyBrands =
    QStringLiteral("Es können aus Layoutgründen höchstens 15 Marken ausgewählt sein.");
const QString kOnlyVw = QStringLiteral(
    "Es dürfen aus rechtlichen Gründen nicht nur Marken des VW-Konzerns ausgewählt sein.");

bool OnlyVwGroup(const QStringList& ticked) {
  static const QStringList vw = Strings({"Audi", "Porsche", "Seat", "Skoda", "VW"});
  return !ticked.isEmpty() &&
         std::all_of(ticked.begin(), ticked.end(), [](const QString& m) { return vw.contains(m); });
}
}  // namespace

QString CheckBrandChange(const QStringList& ticked_after, bool ticked) {
  const int n = static_cast<int>(ticked_after.size());
  if (!ticked && n < 4) return kFewBrands;
  if (n > 15) return kManyBrands;
  if (n >= 4 && OnlyVwGroup(ticked_after)) return kOnlyVw;
  return QString();
}

QString CheckBrandSelection(const QStringList& ticked) {
  if (ticked.size() < 4) return kFewBrands;
  if (ticked.size() > 15) return kManyBrands;
  if (OnlyVwGroup(ticked)) return kOnlyVw;
  return QString();
}

}  // namespace karvista::editor
