#include "gui/editor/vehicle_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/interaction.h"
#include "documents/equipment.h"
#include "editor/editor_rules.h"
#include "editor/page_binding.h"
#include "editor/pick_lists.h"
#include "gui/documents/expose_windows.h"
#include "gui/toolkit/db_rich_edit.h"
#include "store/site_catalogue.h"

namespace karvista::gui {
namespace {

QString HeaderField(int nr) {
  const store::VehicleGroup* g = store::FindVehicleGroup(nr);
  return g ? g->header_field : QString();
}

QStringList VatNotes(int nr) {
  const editor::PickLists& p = editor::EditorPickLists();
  if (nr == store::page::kUsedCars) return p.vat_notes_used;
  if (nr == store::page::kYearCars) return p.vat_notes_year_old;
  return p.vat_notes;
}

}  // namespace

VehiclePage::VehiclePage(int nr, FormBuilder& b, const QString& program_directory, QWidget* parent)
    : EditorPageWidget(nr, parent), program_directory_(program_directory) {
  table_ = editor::BindingFor(nr).main_table;
  source_ = b.sources().Source(table_);
  const QStringList shown = editor::VehicleFieldsShown(nr);
  auto shows = [&shown](const char* f) {
    return shown.contains(QString::fromLatin1(f), Qt::CaseInsensitive);
  };

  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(10, 10, 10, 10);
  QGridLayout* head = nullptr;
  auto* head_box = FormBuilder::Group(QStringLiteral("Seite"), &head, this);
  FormBuilder::AddRow(head, 0, 0, QStringLiteral("Überschrift der Seite"),
                      b.Line(QStringLiteral("TableAllgemein"), HeaderField(nr)));
  v->addWidget(head_box);

  auto* group = new QGroupBox(QStringLiteral("Fahrzeuge"), this);
  auto* gv = new QVBoxLayout(group);
  auto* grid = new RecordGrid(group);
  grid->setObjectName(QStringLiteral("RecordGrid"));
  grid->Bind(source_, {QStringLiteral("Hersteller"), QStringLiteral("Bezeichnung")});
  grids_ << grid;

  auto* form = new QWidget;
  auto* fv = new QVBoxLayout(form);
  fv->setContentsMargins(0, 0, 0, 0);
  auto* g = new QGridLayout;
  g->setHorizontalSpacing(10);
  g->setVerticalSpacing(6);
  fv->addLayout(g);
  auto add = [&](const char* field, QWidget* control) {
    controls_.insert(QString::fromLatin1(field).toLower(), control);
    return control;
  };
  auto row = [&](int r, int c, const char* label, const char* field, QWidget* control,
                 int span = 1) {
    if (!shows(field)) {
      delete control;
      return;
    }
    FormBuilder::AddRow(g, r, c, QString::fromUtf8(label), add(field, control), span);
  };
  const QString t = table_;
  // Three label-and-field pairs a row; the long texts (VAT note, consumption) get rows of
  // their own, so that nothing is cut from 1024 pixels up.
  row(0, 0, "Hersteller", "Hersteller", b.Line(t, "Hersteller"));
  row(0, 1, "Bezeichnung", "Bezeichnung", b.Line(t, "Bezeichnung"), 2);
  row(1, 0, "Leistung (kW)", "KW", b.Number(t, "KW"));
  row(1, 1, "Hubraum (ccm)", "ccm", b.Number(t, "ccm"));
  row(1, 2, "Farbe", "Farbe", b.Line(t, "Farbe"));
  row(2, 0, "Erstzulassung", "Erst", b.Line(t, "Erst"));
  row(2, 1, "Kilometer", "KM", b.Number(t, "KM"));
  if (shows("HU") || shows("AU")) {
    auto* checks = new QWidget;
    auto* h = new QHBoxLayout(checks);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    for (const char* f : {"HU", "AU"}) {
      if (!shows(f)) continue;
      QWidget* control = add(f, b.Line(t, f));
      control->setToolTip(QString::fromLatin1(f));
      control->setAccessibleName(QString::fromLatin1(f));
      h->addWidget(control, 1);
    }
    FormBuilder::AddRow(g, 2, 2, QStringLiteral("HU / AU"), checks);
  }
  const char* const labels[] = {"Preis1Bez", "Preis2Bez", "Preis3Bez"};
  const char* const prices[] = {"Preis", "Preis2", "Preis3"};
  for (int i = 0; i < 3; ++i) {
    QWidget* caption = add(labels[i], b.Line(t, labels[i]));
    caption->setToolTip(QStringLiteral("Bezeichnung des %1. Preises").arg(i + 1));
    FormBuilder::AddRow(g, 3 + i, 0, QStringLiteral("Preis %1").arg(i + 1), caption);
    auto* price = add(prices[i], b.Number(t, prices[i]));
    FormBuilder::AddRow(g, 3 + i, 1, QStringLiteral("Betrag (EUR)"), price);
  }
  row(6, 0, "MwSt.-Hinweis", "Bez", b.Combo(t, "bez", VatNotes(nr)), 2);
  if (shows("Geparkt")) g->addWidget(add("Geparkt", b.Check(t, "Geparkt", "geparkt")), 6, 5);
  row(7, 0, "Verbrauch", "verbrauch", b.Line(t, "verbrauch"), 3);
  row(8, 0, "CO2-Ausstoß", "co2", b.Line(t, "co2"));
  row(8, 1, "Effizienzklasse", "CO2Eff",
      b.Combo(t, "co2Eff", editor::EditorPickLists().co2_classes));
  if (shows("CO2Zusatz"))
    g->addWidget(add("CO2Zusatz", b.Check(t, "CO2Zusatz", "Verbrauchsangaben zeigen")), 8, 4, 1, 2);
  auto* note_label = new QLabel(QStringLiteral("Preiszusatz"));
  g->addWidget(note_label, 9, 0, Qt::AlignRight | Qt::AlignTop);
  auto* note = add("preiszusatz", b.Memo(t, "preiszusatz"));
  note->setMaximumHeight(64);
  g->addWidget(note, 9, 1, 1, 5);

  auto* desc_row = new QHBoxLayout;
  desc_row->addWidget(new QLabel(QStringLiteral("Beschreibung")));
  desc_row->addStretch();
  assistant_ = new QPushButton(QStringLiteral("Assistent"), form);
  assistant_->setObjectName(QStringLiteral("EquipmentAssistant"));
  assistant_->setToolTip(QStringLiteral("Ausstattungsassistent: füllt die Beschreibung"));
  connect(assistant_, &QPushButton::clicked, this, &VehiclePage::OpenEquipmentAssistant);
  desc_row->addWidget(assistant_);
  fv->addLayout(desc_row);
  fv->addWidget(add("Beschreibung", b.Rich(t, "Beschreibung")), 1);
  grid->SetForm(form);
  gv->addWidget(grid);
  v->addWidget(group, 1);

  if (source_) connect(source_, &DataSource::recordChanged, this, &VehiclePage::Refresh);
  Refresh();
}

void VehiclePage::Refresh() {
  const bool lock = source_ && editor::IsDealerSystemRecord(source_->set());
  if (source_) source_->SetReadOnly(lock);
  for (const char* f : {"bezeichnung", "hersteller", "preis", "preis2", "preis3", "preis1bez",
                        "preis2bez", "preis3bez", "preiszusatz", "beschreibung"}) {
    if (QWidget* w = controls_.value(QString::fromLatin1(f))) {
      if (lock)
        w->setEnabled(false);
      else if (source_)
        w->setEnabled(source_->IsOpen());
    }
  }
  assistant_->setEnabled(!lock && source_ && source_->IsOpen() && !source_->read_only());
  if (auto* vat = qobject_cast<QComboBox*>(controls_.value(QStringLiteral("bez")))) {
    QPalette p = vat->palette();
    p.setColor(QPalette::Text, lock ? editor::kLockedTextColour : QPalette().color(QPalette::Text));
    p.setColor(QPalette::ButtonText,
               lock ? editor::kLockedTextColour : QPalette().color(QPalette::ButtonText));
    vat->setPalette(p);
  }
  if (auto* desc = qobject_cast<DBRichEdit*>(controls_.value(QStringLiteral("beschreibung")))) {
    if (lock)
      desc->SetLocked(true, editor::kLockedDescriptionColour,
                      editor::RepdocBackground(program_directory_));
    else if (desc->locked())
      desc->SetLocked(false);
  }
  if (lock != locked_) {
    locked_ = lock;
    Q_EMIT lockChanged(lock);
  }
}

void VehiclePage::OpenEquipmentAssistant() {
  auto* desc = qobject_cast<DBRichEdit*>(controls_.value(QStringLiteral("beschreibung")));
  if (!desc || !source_ || !source_->IsOpen() || desc->isReadOnly()) return;
  if (!source_->HasRecord()) {
    source_->interaction().Info(
        QStringLiteral("Ausstattungsassistent"),
        QStringLiteral("Bitte legen Sie zuerst ein Fahrzeug an; die "
                       "Ausstattung wird in seine Beschreibung geschrieben."));
    return;
  }
  EquipmentAssistantDialog dialog(desc->toPlainText(), this);
  int result = 0;
  if (assistant_runner) {
    dialog.show();
    assistant_runner(dialog);
    result = dialog.result();
    dialog.close();
  } else {
    result = dialog.exec();
  }
  if (result != QDialog::Accepted) return;
  // The change goes through the control's document like typing: the control puts the record
  // into edit state and writes the text back before the record is posted or left.
  documents::ApplyEquipment(*desc->document(), dialog.ticked_at_start(), dialog.ticked());
}

}  // namespace karvista::gui
