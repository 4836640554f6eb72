#include "editor/menu_editor.h"

#include "base/error.h"
#include "base/interaction.h"
#include "store/record_set.h"
#include "store/site_catalogue.h"

namespace karvista::editor {
namespace {

const QColor kGrey(192, 192, 192);
const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kParkedGrey(128, 128, 128);

const QString kMenuCaption = QStringLiteral("Menusteuerung");

// The imprint, privacy and e-mail tabs stay whatever the menu says.
bool IsFixedTab(int nr) {
  return nr == store::page::kContact || nr == store::page::kImprint || nr == store::page::kPrivacy;
}

QStringList Parts(const QString& text) { return text.split(QLatin1Char(';')); }

}  // namespace

QString MenuColumnTitle(int column) {
  static const char* const kTitles[kMenuColumnCount] = {"Seite", "",          "Name",      "Top",
                                                        "Auto",  "Assistent", "Frame",     "ltyp",
                                                        "lkdnr", "Typ",       "TempHaupt", "Nr"};
  return column >= 0 && column < kMenuColumnCount ? QString::fromUtf8(kTitles[column]) : QString();
}

bool MenuColumnHidden(int column, bool classic_layout) {
  switch (column) {
    case kColSeite:
    case kColTick:
    case kColName:
    case kColAssistent:
      return false;
    case kColFrame:
      return !classic_layout;
    default:
      return true;
  }
}

int MenuColumnWidth(int column, bool classic_layout) {
  if (MenuColumnHidden(column, classic_layout)) return 0;
  switch (column) {
    case kColSeite:
      return 140;
    case kColTick:
      return 30;
    case kColAssistent:
      return 120;
    case kColFrame:
      return 45;
    default:
      return -1;
  }
}

bool IsModernLayout(const QString& layout) {
  static const QStringList kModern{QStringLiteral("Modern Quer Mitte"),
                                   QStringLiteral("Modern Untermenu Links"),
                                   QStringLiteral("Modern Untermenu Rechts"),
                                   QStringLiteral("Modern Quer Links"),
                                   QStringLiteral("Modern Quer Rechts"),
                                   QStringLiteral("Modern Untermenu"),
                                   QStringLiteral("Modern Quer")};
  return kModern.contains(layout.trimmed());
}

bool IsClassicLayout(const QString& layout) {
  return layout.trimmed() == QStringLiteral("Classic");
}

QString TabObjectNameForOrg(const QString& org) {
  QString result = org;
  result.remove(QLatin1Char(' '));
  result.remove(QLatin1Char('-'));
  result.replace(QStringLiteral("ä"), QStringLiteral("ae"));
  return result + QStringLiteral("Tab");
}

MenuEditor::MenuEditor(base::Interaction& interaction, MenuTabView* view)
    : interaction_(interaction), view_(view) {}

void MenuEditor::ApplyTab(const MenuRow& row, bool caption_too) {
  if (!view_ || IsFixedTab(row.nr)) return;
  const QString name = TabObjectNameForOrg(row.org);
  view_->SetTabVisibleByName(name, row.nr, row.aktiv);
  if (caption_too) view_->SetTabCaptionByName(name, row.nr, row.neu);
}

void MenuEditor::Load(store::RecordSet& menu) {
  rows_.clear();
  try {
    menu.CheckBrowseMode();
    for (menu.First(); !menu.Eof(); menu.Next()) {
      MenuRow r;
      r.org = menu.AsString(QStringLiteral("Org"));
      r.aktiv = menu.AsBoolean(QStringLiteral("aktiv"));
      r.neu = menu.AsString(QStringLiteral("Neu"));
      r.angebote = menu.AsBoolean(QStringLiteral("angebote"));
      r.autos = menu.AsBoolean(QStringLiteral("autos"));
      r.lurl = menu.AsString(QStringLiteral("lurl"));
      r.lframe = menu.AsBoolean(QStringLiteral("lframe"));
      r.ltyp =
          menu.IsNull(QStringLiteral("ltyp")) ? QString() : menu.AsString(QStringLiteral("ltyp"));
      r.lkdnr = menu.AsString(QStringLiteral("lkdnr"));
      r.typ = static_cast<int>(menu.AsInteger(QStringLiteral("typ")));
      r.temphaupt = menu.AsBoolean(QStringLiteral("temphaupt"));
      r.nr = static_cast<int>(menu.AsInteger(QStringLiteral("nr")));
      rows_.append(r);
      ApplyTab(r, true);
    }
    menu.First();
  } catch (const Error& error) {
    // Writing a half-read menu back would scramble it: saving stays off from now on.
    load_failed_ = true;
    interaction_.ShowError(kMenuCaption, error.message());
  }
}

void MenuEditor::Save(store::RecordSet& menu) {
  if (load_failed_ || !menu.IsOpen()) return;
  menu.CheckBrowseMode();
  menu.First();
  for (int i = 0; i < rows_.size(); ++i) {
    const MenuRow& r = rows_.at(i);
    if (menu.Eof() || menu.IsEmpty())
      menu.Append();
    else
      menu.Edit();
    menu.SetValue(QStringLiteral("Org"), r.org);
    menu.SetValue(QStringLiteral("Neu"), r.neu);
    menu.SetValue(QStringLiteral("typ"), r.typ);
    menu.SetValue(QStringLiteral("lframe"), r.typ == 3 ? r.lframe : false);
    menu.SetValue(QStringLiteral("lurl"), r.lurl);
    menu.SetValue(QStringLiteral("lkdnr"), r.lkdnr);
    menu.SetValue(QStringLiteral("aktiv"), r.aktiv);
    menu.SetValue(QStringLiteral("angebote"), r.angebote);
    menu.SetValue(QStringLiteral("autos"), r.autos);
    bool ok = false;
    const int ltyp = r.ltyp.trimmed().toInt(&ok);
    menu.SetValue(QStringLiteral("ltyp"), ok ? QVariant(ltyp) : QVariant());
    menu.SetValue(QStringLiteral("temphaupt"), r.temphaupt);
    menu.SetValue(QStringLiteral("nr"), r.nr);
    menu.Post();
    menu.Next();
  }
  menu.First();
}

bool MenuEditor::HasCheckBox(int row, int column) const {
  const MenuRow& r = rows_.at(row);
  switch (column) {
    case kColTick:
    case kColTempHaupt:
      return true;
    case kColTop:
      return r.typ == 4;
    case kColAuto:
      return r.typ == 5;
    case kColFrame:
      return r.typ == 3;
    default:
      return false;
  }
}

bool MenuEditor::CanEdit(int row, int column) const {
  if (row < 0 || row >= rows_.size()) return false;
  if (column == kColName) return true;
  if (column == kColTick) return rows_.at(row).typ != 2;
  if (column < kColName) return false;
  return HasCheckBox(row, column);
}

QString MenuEditor::CellHint(int row, int column) const {
  if (column != kColName) return {};
  switch (rows_.at(row).nr) {
    case 36:
      return QStringLiteral("Das Impressum darf aus juristischen Gründen nicht umbenannt werden.");
    case 37:
      return QStringLiteral(
          "Die Datenschutzerklärung darf aus juristischen Gründen nicht umbenannt werden.");
    default:
      return {};
  }
}

MenuCellStyle MenuEditor::CellStyle(int row, int column) const {
  MenuCellStyle s;
  if (!modern()) return s;
  const MenuRow& r = rows_.at(row);
  if (r.typ == 0) {
    if (column <= kColName || column == kColFrame) s.background = kGrey;
    s.bold = column == kColName;
  } else if (r.temphaupt) {
    if (column == kColSeite) {
      s.background = kRed;
      s.foreground = kWhite;
    } else if (column <= kColAssistent) {
      s.background = kGrey;
    }
    s.bold = column == kColName;
  }
  return s;
}

QColor MenuEditor::SelectionColour(int row) const {
  return rows_.at(row).aktiv ? kRed : kParkedGrey;
}

bool MenuEditor::SetActive(int row, bool active) {
  MenuRow& r = rows_[row];
  if (r.typ == 2) return false;
  if (!active && classic()) {
    if (r.nr == store::page::kImprint) {
      interaction_.ShowError(kMenuCaption,
                             QStringLiteral("Die Impressumsseite kann nicht abgeschaltet werden."));
      return false;
    }
    if (r.nr == store::page::kPrivacy) {
      interaction_.ShowError(
          kMenuCaption,
          QStringLiteral("Die Datenschutzerklärungsseite kann nicht abgeschaltet werden."));
      return false;
    }
  }
  r.aktiv = active;
  ApplyTab(r, false);
  return true;
}

void MenuEditor::Rename(int row, const QString& name) {
  MenuRow& r = rows_[row];
  r.neu = name;
  if (view_ && !IsFixedTab(r.nr))
    view_->SetTabCaptionByName(TabObjectNameForOrg(r.org), r.nr, r.neu);
}

bool MenuEditor::SetCheck(int row, int column, bool on) {
  if (!CanEdit(row, column)) return false;
  MenuRow& r = rows_[row];
  switch (column) {
    case kColTick:
      return SetActive(row, on);
    case kColTop:
      r.angebote = on;
      break;
    case kColAuto:
      r.autos = on;
      break;
    case kColFrame:
      r.lframe = on;
      break;
    case kColTempHaupt:
      r.temphaupt = on;
      break;
    default:
      return false;
  }
  return true;
}

int MenuEditor::MoveUp(int row) {
  if (!CanMoveUp(row)) return row;
  rows_.swapItemsAt(row, row - 1);
  return row - 1;
}

int MenuEditor::MoveDown(int row) {
  if (!CanMoveDown(row)) return row;
  rows_.swapItemsAt(row, row + 1);
  return row + 1;
}

bool MenuEditor::CanMakeMain(int row) const {
  return modern() && row >= 0 && row < rows_.size() && rows_.at(row).typ != 0 &&
         !rows_.at(row).temphaupt;
}

bool MenuEditor::CanMakeSub(int row) const {
  return modern() && row >= 0 && row < rows_.size() && rows_.at(row).typ != 0 &&
         rows_.at(row).temphaupt;
}

void MenuEditor::MakeMain(int row) {
  if (CanMakeMain(row)) rows_[row].temphaupt = true;
}

void MenuEditor::MakeSub(int row) {
  if (CanMakeSub(row)) rows_[row].temphaupt = false;
}

LinkAssistantValues MenuEditor::HandIn(int row, const LinkProviders& providers) const {
  const MenuRow& r = rows_.at(row);
  LinkAssistantValues v;
  const int ltyp = r.ltyp.trimmed().toInt();
  const QStringList parts = Parts(r.lkdnr);
  switch (ltyp) {
    case 19:
      v.url = r.lurl;
      if (parts.size() >= 2) {
        v.breite = parts.at(0);
        v.hoehe = parts.at(1);
      } else {
        v.breite = v.hoehe = QStringLiteral("800");
      }
      v.provider = providers.NameOf(19);
      break;
    case 20:
      if (parts.size() >= 4) {
        v.benzinpreis = parts.at(0);
        v.gaspreis = parts.at(1);
        v.verbrauch = parts.at(2);
        v.fahrleistung = parts.at(3);
      } else {
        v.benzinpreis = QStringLiteral("1.599");
        v.gaspreis = QStringLiteral("0.699");
        v.verbrauch = QStringLiteral("9.5");
        v.fahrleistung = QStringLiteral("12000");
      }
      v.provider = providers.NameOf(20);
      break;
    case 0:
    case 21:
      v.url = r.lurl;
      v.provider = providers.NameOf(21);
      break;
    default:
      v.kundennummer = r.lkdnr;
      v.provider = providers.NameOf(ltyp);
      break;
  }
  return v;
}

void MenuEditor::WriteBack(int row, const LinkProviders& providers,
                           const std::optional<LinkAssistantValues>& result) {
  if (!result || result->provider.isEmpty()) return;
  MenuRow& r = rows_[row];
  int k = providers.WriteBackKey(result->provider);
  if (k < 0) k = r.ltyp.trimmed().toInt();
  const LinkAssistantValues& v = *result;
  switch (k) {
    case 19:
      r.lurl = v.url;
      r.lkdnr = v.breite + QLatin1Char(';') + v.hoehe;
      break;
    case 20: {
      auto dot = [](QString s) { return s.replace(QLatin1Char(','), QLatin1Char('.')); };
      QString km = v.fahrleistung;
      km.remove(QLatin1Char(','));
      km.remove(QLatin1Char('.'));
      r.lurl = v.provider;
      r.lkdnr = dot(v.benzinpreis) + QLatin1Char(';') + dot(v.gaspreis) + QLatin1Char(';') +
                dot(v.verbrauch) + QLatin1Char(';') + km;
      break;
    }
    case 0:
    case 21:
      r.lurl = v.url;
      r.lkdnr.clear();
      break;
    default:
      r.lurl = v.provider;
      r.lkdnr = v.kundennummer;
      break;
  }
  r.ltyp = QString::number(k);
}

}  // namespace karvista::editor
