#include "gui/editor/page_widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "editor/editor_rules.h"
#include "editor/page_binding.h"
#include "editor/pick_lists.h"
#include "store/site_catalogue.h"

namespace karvista::gui {
namespace {

const QString kGeneral = QStringLiteral("TableAllgemein");

FieldEntry G(const char* field, const char* label, FieldKind kind = FieldKind::kLine) {
  return {kGeneral, QString::fromUtf8(field), QString::fromUtf8(label), kind, {}};
}
FieldEntry T(const char* table, const char* field, const char* label,
             FieldKind kind = FieldKind::kLine) {
  return {QString::fromUtf8(table), QString::fromUtf8(field), QString::fromUtf8(label), kind, {}};
}
FieldEntry R(const char* field, const char* label, FieldKind kind = FieldKind::kLine,
             QStringList items = {}) {
  return {QString(), QString::fromUtf8(field), QString::fromUtf8(label), kind, items};
}
FieldEntry Parked() { return R("Geparkt", "geparkt", FieldKind::kCheck); }
FieldEntry Position() {
  return R("Bl", "Bildposition", FieldKind::kCombo, editor::EditorPickLists().picture_positions);
}

QWidget* Control(const FieldEntry& f, const QString& table, FormBuilder& b, QWidget* parent) {
  switch (f.kind) {
    case FieldKind::kLine:
      return b.Line(table, f.field, parent);
    case FieldKind::kCheck:
      return b.Check(table, f.field, f.label, parent);
    case FieldKind::kCombo:
      return b.Combo(table, f.field, f.items, parent);
    case FieldKind::kNumber:
      return b.Number(table, f.field, parent);
    case FieldKind::kMemo:
      return b.Memo(table, f.field, parent);
    case FieldKind::kRich:
      return b.Rich(table, f.field, parent);
  }
  return nullptr;
}

}  // namespace

EditorPageWidget::EditorPageWidget(int page_number, QWidget* parent)
    : QWidget(parent), page_number_(page_number) {
  setObjectName(QStringLiteral("EditorPage%1").arg(page_number));
}

// ---- the common page ----

bool IsCommonPage(int nr) {
  namespace page = store::page;
  return editor::FreePageIndex(nr) > 0 ||
         QList<int>{page::kHome,    page::kDirections, page::kWarranty,  page::kHaus,
                    page::kTeam,    page::kLinks,      page::kProtected, page::kContact,
                    page::kGallery, page::kPrivacy}
             .contains(nr);
}

ListPageLayout CommonPageLayout(int nr) {
  ListPageLayout s;
  s.page_number = nr;
  if (const int n = editor::FreePageIndex(nr); n > 0 || nr == store::page::kProtected) {
    const bool secure = nr == store::page::kProtected;
    s.table = secure ? QStringLiteral("TableTopsec1") : QStringLiteral("TableTop%1").arg(n);
    s.extras = {{kGeneral,
                 secure ? QStringLiteral("TopSec1Header") : QStringLiteral("Top%1Header").arg(n),
                 QStringLiteral("Überschrift der Seite"),
                 FieldKind::kLine,
                 {}}};
    s.card_fields = {QStringLiteral("Titel")};
    s.grid_title = QStringLiteral("Angebote");
    s.fields = {R("Titel", "Titel"), Position(), Parked(), R("Text", "Text", FieldKind::kRich),
                R("Footer", "Fußzeile")};
    return s;
  }
  switch (nr) {
    case 0:
      s.table = QStringLiteral("TableHome");
      s.extras = {G("Titel1", "Titelzeile"), G("TL", "laufend", FieldKind::kCheck),
                  G("fusszeile", "Fußzeile"), G("FL", "laufend", FieldKind::kCheck)};
      s.card_fields = {QStringLiteral("Titel2")};
      s.grid_title = QStringLiteral("Einträge der Startseite");
      s.fields = {R("Titel2", "Untertitel"), R("Ul", "laufend", FieldKind::kCheck), Position(),
                  Parked(), R("Text", "Text", FieldKind::kRich)};
      break;
    case 1:
      s.extras = {G("AnfahrtHeader", "Überschrift der Seite"),
                  T("TableAnfahrt", "Text", "Wegbeschreibung", FieldKind::kRich)};
      break;
    case 2:
      s.table = QStringLiteral("TableG");
      s.extras = {G("GarantieHeader", "Überschrift der Seite")};
      s.card_fields = {QStringLiteral("titel")};
      s.grid_title = QStringLiteral("Garantien");
      s.fields = {R("titel", "Titel"), R("Text", "Text", FieldKind::kRich)};
      break;
    case 3:
      s.table = QStringLiteral("TableUH");
      s.extras = {G("Uhheader", "Überschrift der Seite"),
                  T("TableUHH", "Text", "Einleitung", FieldKind::kRich),
                  T("TableUHF", "Footer", "Fußzeile")};
      s.card_fields = {QStringLiteral("Header")};
      s.grid_title = QStringLiteral("Abschnitte");
      s.fields = {R("Header", "Überschrift"), Parked(), R("Text", "Text", FieldKind::kRich)};
      break;
    case 4:
      s.table = QStringLiteral("TableTeam");
      s.extras = {G("TeamHeader", "Überschrift der Seite"), G("TeamFooterText", "Fußzeile")};
      s.card_fields = {QStringLiteral("Name")};
      s.grid_title = QStringLiteral("Mitarbeiter");
      s.fields = {R("Name", "Name"), R("Mail", "E-Mail"), R("Text", "Text", FieldKind::kRich)};
      break;
    case 21:
      s.table = QStringLiteral("TableLink");
      s.extras = {G("LHeader", "Überschrift der Seite")};
      s.card_fields = {QStringLiteral("Titel"), QStringLiteral("URL")};
      s.grid_title = QStringLiteral("Links");
      s.fields = {R("Titel", "Titel"), R("URL", "Adresse (URL)"),
                  R("Text", "Text", FieldKind::kRich)};
      break;
    case 23:
      s.table = QStringLiteral("TableBetreff");
      s.extras = {G("KontaktHeader", "Überschrift der Seite"),
                  T("TableKontakt", "Email", "E-Mail-Adresse für Anfragen"),
                  T("TableKontakt", "Anfrage", "Überschrift allgemeine Anfrage"),
                  T("TableKontakt", "Teile", "Teileanfrage anbieten", FieldKind::kCheck),
                  T("TableKontakt", "Teileanfrage", "Überschrift Teileanfrage"),
                  T("TableKontakt", "KontaktText", "Text der Kontaktseite", FieldKind::kRich)};
      s.card_fields = {QStringLiteral("Text")};
      s.grid_title = QStringLiteral("Betreff der Mail an Sie");
      s.fields = {R("Text", "Betreff")};
      break;
    case 34:
      s.table = QStringLiteral("TableBG1");
      s.extras = {G("BG1Header", "Überschrift der Seite")};
      s.card_fields = {QStringLiteral("Titel")};
      s.grid_title = QStringLiteral("Galerien");
      s.fields = {R("Titel", "Titel"), Parked(), R("Text", "Text", FieldKind::kRich)};
      break;
    case 37:
      // A plain memo: the pages write its lines as they stand (RTF would show as code).
      s.extras = {G("ds", "Datenschutzerklärung", FieldKind::kMemo)};
      break;
    default:
      break;
  }
  return s;
}

QWidget* ListPageWidget::BuildFields(const QList<FieldEntry>& fields, const QString& default_table,
                                     FormBuilder& b, bool stretch_rich) {
  auto* box = new QWidget;
  auto* v = new QVBoxLayout(box);
  v->setContentsMargins(0, 0, 0, 0);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(6);
  v->addLayout(grid);
  int row = 0;
  QHBoxLayout* checks = nullptr;
  for (const FieldEntry& f : fields) {
    const QString table = f.table.isEmpty() ? default_table : f.table;
    QWidget* c = Control(f, table, b, box);
    if (f.kind == FieldKind::kCheck) {
      // Check boxes sit beside the line before them.
      if (!checks) {
        checks = new QHBoxLayout;
        grid->addLayout(checks, std::max(0, row - 1), 2);
      }
      checks->addWidget(c);
      continue;
    }
    checks = nullptr;
    if (f.kind == FieldKind::kRich || f.kind == FieldKind::kMemo) {
      auto* label = new QLabel(f.label, box);
      label->setBuddy(c);
      v->addWidget(label);
      v->addWidget(c, stretch_rich ? 1 : 0);
      continue;
    }
    auto* label = new QLabel(f.label, box);
    label->setBuddy(c);
    grid->addWidget(label, row, 0, Qt::AlignRight);
    grid->addWidget(c, row, 1);
    ++row;
  }
  grid->setColumnStretch(1, 1);
  return box;
}

ListPageWidget::ListPageWidget(const ListPageLayout& layout, FormBuilder& b, QWidget* parent)
    : EditorPageWidget(layout.page_number, parent) {
  auto has_text = [](const QList<FieldEntry>& fields) {
    for (const FieldEntry& f : fields)
      if (f.kind == FieldKind::kRich || f.kind == FieldKind::kMemo) return true;
    return false;
  };
  const bool extras_text = has_text(layout.extras);
  const bool record_text = has_text(layout.fields);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(10, 10, 10, 10);
  v->setSpacing(8);
  if (!layout.extras.isEmpty()) {
    auto* group = new QGroupBox(QStringLiteral("Seite"), this);
    auto* gv = new QVBoxLayout(group);
    gv->addWidget(BuildFields(layout.extras, kGeneral, b, extras_text));
    v->addWidget(group, layout.table.isEmpty() || extras_text ? 1 : 0);
  }
  buttons_ = new QWidget(this);
  auto* bl = new QHBoxLayout(buttons_);
  bl->setContentsMargins(0, 0, 0, 0);
  bl->addStretch();
  buttons_->hide();
  if (!layout.table.isEmpty()) {
    auto* group = new QGroupBox(layout.grid_title, this);
    auto* gv = new QVBoxLayout(group);
    auto* grid = new RecordGrid(group);
    grid->setObjectName(QStringLiteral("RecordGrid"));
    grid->Bind(b.sources().Source(layout.table), layout.card_fields);
    grid->SetForm(BuildFields(layout.fields, layout.table, b, true));
    // A record of single lines leaves the room to the list of records.
    if (!record_text) grid->SetListExpanding(true);
    gv->addWidget(grid);
    grids_ << grid;
    v->addWidget(group, record_text || !extras_text ? 1 : 0);
  }
  v->addWidget(buttons_);
}

void ListPageWidget::AddButton(QPushButton* button) {
  auto* l = static_cast<QHBoxLayout*>(buttons_->layout());
  l->insertWidget(l->count() - 1, button);
  buttons_->show();
}

// ---- Grundeinstellungen ----

GeneralSettingsPage::GeneralSettingsPage(FormBuilder& b, QWidget* parent)
    : EditorPageWidget(-7, parent) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(10, 10, 10, 10);
  const QStringList days{QStringLiteral("Mo"), QStringLiteral("Di"), QStringLiteral("Mi"),
                         QStringLiteral("Do"), QStringLiteral("Fr"), QStringLiteral("Sa"),
                         QStringLiteral("So")};
  auto* row = new QHBoxLayout;
  v->addLayout(row);

  QGridLayout* hours = nullptr;
  auto* hours_box = FormBuilder::Group(QStringLiteral("Öffnungszeiten"), &hours, this);
  hours->addWidget(new QLabel(QStringLiteral("von Tag")), 0, 0);
  hours->addWidget(new QLabel(QStringLiteral("bis Tag")), 0, 1);
  hours->addWidget(new QLabel(QStringLiteral("von")), 0, 2);
  hours->addWidget(new QLabel(QStringLiteral("bis")), 0, 3);
  for (int i = 1; i <= 6; ++i) {
    hours->addWidget(b.Combo(kGeneral, QStringLiteral("VTag%1").arg(i), days), i, 0);
    hours->addWidget(b.Combo(kGeneral, QStringLiteral("BTag%1").arg(i), days), i, 1);
    hours->addWidget(b.Line(kGeneral, QStringLiteral("VZ%1").arg(i)), i, 2);
    hours->addWidget(b.Line(kGeneral, QStringLiteral("BZ%1").arg(i)), i, 3);
  }
  FormBuilder::AddRow(hours, 7, 0, QStringLiteral("Zusatz 1"), b.Line(kGeneral, "ftext"), 2);
  FormBuilder::AddRow(hours, 8, 0, QStringLiteral("Zusatz 2"), b.Line(kGeneral, "ftext2"), 2);
  hours->addWidget(b.Check(kGeneral, "ZeitenZeigen", QStringLiteral("Öffnungszeiten anzeigen")), 9,
                   0, 1, 4);
  row->addWidget(hours_box, 1);

  QGridLayout* phone = nullptr;
  auto* phone_box = FormBuilder::Group(QStringLiteral("Adresse und Telefon"), &phone, this);
  FormBuilder::AddRow(phone, 0, 0, QStringLiteral("Zeile 1 links"), b.Line(kGeneral, "N1L"));
  FormBuilder::AddRow(phone, 1, 0, QStringLiteral("Zeile 1 rechts"), b.Line(kGeneral, "N1R"));
  FormBuilder::AddRow(phone, 2, 0, QStringLiteral("Zeile 2"), b.Line(kGeneral, "N2"));
  FormBuilder::AddRow(phone, 3, 0, QStringLiteral("Zeile 3"), b.Line(kGeneral, "N3"));
  FormBuilder::AddRow(phone, 4, 0, QStringLiteral("Telefon 1"), b.Line(kGeneral, "T1"));
  FormBuilder::AddRow(phone, 5, 0, QStringLiteral("Telefon 2"), b.Line(kGeneral, "T2"));
  FormBuilder::AddRow(phone, 6, 0, QStringLiteral("Telefon 3"), b.Line(kGeneral, "T3"));
  phone->addWidget(b.Check(kGeneral, "AdresseZeigen", QStringLiteral("Adresse anzeigen")), 7, 1);
  row->addWidget(phone_box, 1);

  QGridLayout* head = nullptr;
  auto* head_box = FormBuilder::Group(QStringLiteral("Kopfbereich und Fenster"), &head, this);
  FormBuilder::AddRow(head, 0, 0, QStringLiteral("Name im Kopf links"),
                      b.Line(kGeneral, "HeaderN1L"));
  FormBuilder::AddRow(head, 1, 0, QStringLiteral("Name im Kopf rechts"),
                      b.Line(kGeneral, "HeaderN1R"));
  FormBuilder::AddRow(head, 2, 0, QStringLiteral("Slogan"), b.Line(kGeneral, "HeaderSlogan"));
  FormBuilder::AddRow(head, 3, 0, QStringLiteral("Fenstertitel im Browser"),
                      b.Line(kGeneral, "Fenster"));
  v->addWidget(head_box);
  v->addStretch(1);
}

// ---- Service ----

ServicePage::ServicePage(FormBuilder& b, QWidget* parent) : EditorPageWidget(5, parent) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(10, 10, 10, 10);
  QGridLayout* head = nullptr;
  auto* head_box = FormBuilder::Group(QStringLiteral("Seite"), &head, this);
  FormBuilder::AddRow(head, 0, 0, QStringLiteral("Überschrift der Seite"),
                      b.Line(kGeneral, "Serviceheader"), 2);
  FormBuilder::AddRow(head, 1, 0, QStringLiteral("Überschrift links"),
                      b.Line(kGeneral, "ServiceL"));
  FormBuilder::AddRow(head, 1, 1, QStringLiteral("Überschrift rechts"),
                      b.Line(kGeneral, "ServiceR"));
  v->addWidget(head_box);
  auto* split = new QSplitter(Qt::Horizontal, this);
  const struct {
    const char* table;
    const char* title;
    bool left;
  } columns[] = {{"TableSerL", "Linke Spalte", true}, {"TableSerR", "Rechte Spalte", false}};
  for (const auto& c : columns) {
    auto* group = new QGroupBox(QString::fromUtf8(c.title), split);
    auto* gv = new QVBoxLayout(group);
    auto* grid = new RecordGrid(group);
    grid->setObjectName(c.left ? QStringLiteral("RecordGridLeft")
                               : QStringLiteral("RecordGridRight"));
    const QString table = QString::fromUtf8(c.table);
    auto* form = new QWidget;
    auto* fv = new QVBoxLayout(form);
    fv->setContentsMargins(0, 0, 0, 0);
    if (c.left) {
      grid->Bind(b.sources().Source(table), {QStringLiteral("Titel")});
      auto* t = new QHBoxLayout;
      t->addWidget(new QLabel(QStringLiteral("Titel")));
      t->addWidget(b.Line(table, "Titel", form));
      fv->addLayout(t);
      fv->addWidget(b.Rich(table, "Text", form), 1);
    } else {
      grid->Bind(b.sources().Source(table), {QStringLiteral("Text")});
      fv->addWidget(new QLabel(QStringLiteral("Text")));
      fv->addWidget(b.Memo(table, "Text", form), 1);
    }
    grid->SetForm(form);
    gv->addWidget(grid);
    grids_ << grid;
  }
  v->addWidget(split, 1);
}

// ---- Impressum ----

ImprintPage::ImprintPage(FormBuilder& b, QWidget* parent) : EditorPageWidget(36, parent) {
  general_ = b.sources().Source(kGeneral);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(10, 10, 10, 10);
  QGridLayout* g = nullptr;
  auto* box = FormBuilder::Group(QStringLiteral("Anbieterkennzeichnung"), &g, this);
  FormBuilder::AddRow(g, 0, 0, QStringLiteral("Firma"), b.Line(kGeneral, "Firma"));
  auto* form = b.Combo(kGeneral, "Typ", editor::EditorPickLists().legal_forms);
  FormBuilder::AddRow(g, 1, 0, QStringLiteral("Rechtsform"), form);
  int row = 2;
  for (const QString& field : editor::ImprintLineFields()) {
    DBLineEdit* edit = b.Line(kGeneral, field);
    labels_ << FormBuilder::AddRow(g, row++, 0, field, edit);
    edits_ << edit;
  }
  FormBuilder::AddRow(g, row++, 0, QStringLiteral("Inhaltlich verantwortlich"),
                      b.Line(kGeneral, "InV"));
  FormBuilder::AddRow(g, row++, 0, QStringLiteral("USt-IdNr."), b.Line(kGeneral, "USID"));
  FormBuilder::AddRow(g, row++, 0, QStringLiteral("Wirtschafts-IdNr."), b.Line(kGeneral, "WINr"));
  v->addWidget(box);
  v->addWidget(new QLabel(QStringLiteral("Weitere Angaben zum Impressum")));
  v->addWidget(b.Rich(kGeneral, "ImS", this), 1);
  connect(form, &DBComboBox::userPicked, this,
          [this](const QString& text) { ApplyLegalForm(text, true); });
  if (general_) connect(general_, &DataSource::recordChanged, this, &ImprintPage::Refresh);
  Refresh();
}

void ImprintPage::Refresh() {
  ApplyLegalForm(general_ ? general_->String(QStringLiteral("Typ")) : QString(), false);
}

void ImprintPage::ApplyLegalForm(const QString& form, bool user_choice) {
  // The general-settings record is put into edit state before the lines are rearranged.
  if (user_choice && general_ && !general_->editing())
    general_->Run([this] { general_->set().Edit(); });
  const editor::ImprintLines lines = editor::ImprintLinesFor(form.trimmed());
  for (int i = 0; i < labels_.size(); ++i) {
    labels_[i]->setVisible(lines[i].visible);
    edits_[i]->setVisible(lines[i].visible);
    labels_[i]->setText(lines[i].label);
  }
}

}  // namespace karvista::gui
