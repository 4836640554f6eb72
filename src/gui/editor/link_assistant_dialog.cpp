#include "gui/editor/link_assistant_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace karvista::gui {

using editor::LinkField;

LinkAssistantDialog::LinkAssistantDialog(const editor::LinkProviders& providers,
                                         const editor::LinkAssistantValues& values, QWidget* parent)
    : QDialog(parent), providers_(providers) {
  setWindowTitle(QStringLiteral("Autobörsenassistent"));
  setObjectName(QStringLiteral("LinkAssistantDialog"));
  auto* v = new QVBoxLayout(this);

  auto* choice = new QGroupBox(QStringLiteral("Anbieter"), this);
  choice->setObjectName(QStringLiteral("ProviderChoice"));
  auto* cg = new QGridLayout(choice);
  group_ = new QButtonGroup(this);
  const QStringList names = providers_.choice();
  const int rows = (static_cast<int>(names.size()) + 1) / 2;
  for (int i = 0; i < names.size(); ++i) {
    auto* radio = new QRadioButton(names.at(i), choice);
    group_->addButton(radio, i);
    cg->addWidget(radio, i % std::max(1, rows), i / std::max(1, rows));
  }
  if (names.isEmpty())
    cg->addWidget(new QLabel(QStringLiteral("Es sind keine Anbieter hinterlegt. Die Liste wird "
                                            "beim nächsten Veröffentlichen geladen."),
                             choice));
  choice->setMinimumHeight(providers_.ChoiceHeight());
  v->addWidget(choice);

  auto* fields = new QGridLayout;
  const QList<LinkField> all{LinkField::kUrl,         LinkField::kBreite,
                             LinkField::kHoehe,       LinkField::kKundennummer,
                             LinkField::kBenzinpreis, LinkField::kGaspreis,
                             LinkField::kVerbrauch,   LinkField::kFahrleistung};
  int row = 0;
  for (LinkField f : all) {
    auto* label = new QLabel(editor::LinkFieldLabel(f), this);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(editor::LinkFieldLabel(f));
    label->setBuddy(edit);
    fields->addWidget(label, row, 0, Qt::AlignRight);
    fields->addWidget(edit, row, 1);
    ++row;
    edits_.insert(f, edit);
    labels_.insert(f, label);
  }
  fields->setColumnStretch(1, 1);
  v->addLayout(fields);
  v->addStretch();

  edits_[LinkField::kUrl]->setText(values.url);
  edits_[LinkField::kKundennummer]->setText(values.kundennummer);
  edits_[LinkField::kBreite]->setText(values.breite);
  edits_[LinkField::kHoehe]->setText(values.hoehe);
  edits_[LinkField::kBenzinpreis]->setText(values.benzinpreis);
  edits_[LinkField::kGaspreis]->setText(values.gaspreis);
  edits_[LinkField::kVerbrauch]->setText(values.verbrauch);
  edits_[LinkField::kFahrleistung]->setText(values.fahrleistung);

  auto* box = new QDialogButtonBox(this);
  box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
  box->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  v->addWidget(box);

  connect(group_, &QButtonGroup::idClicked, this,
          [this](int id) { ShowFieldsFor(group_->button(id)->text()); });
  SelectProvider(values.provider);
  resize(std::max(480, sizeHint().width()),
         std::max(providers_.WindowHeight(), sizeHint().height()));
}

void LinkAssistantDialog::SelectProvider(const QString& name) {
  for (QAbstractButton* b : group_->buttons()) {
    if (b->text() == name) {
      b->setChecked(true);
      break;
    }
  }
  ShowFieldsFor(name);
}

QString LinkAssistantDialog::selected_provider() const {
  QAbstractButton* b = group_->checkedButton();
  return b ? b->text() : QString();
}

void LinkAssistantDialog::ShowFieldsFor(const QString& name) {
  const int key = providers_.KeyOf(name);
  const QList<LinkField> shown = name.isEmpty() ? QList<LinkField>{} : editor::LinkFieldsFor(key);
  for (auto it = edits_.begin(); it != edits_.end(); ++it) {
    const bool on = shown.contains(it.key());
    it.value()->setVisible(on);
    labels_[it.key()]->setVisible(on);
  }
  edits_[LinkField::kUrl]->setMinimumWidth(editor::LinkUrlFieldWidth(key));
}

bool LinkAssistantDialog::IsFieldShown(LinkField f) const {
  return edits_.value(f) && !edits_.value(f)->isHidden();
}

editor::LinkAssistantValues LinkAssistantDialog::values() const {
  editor::LinkAssistantValues v;
  v.provider = selected_provider();
  v.url = edits_[LinkField::kUrl]->text();
  v.kundennummer = edits_[LinkField::kKundennummer]->text();
  v.breite = edits_[LinkField::kBreite]->text();
  v.hoehe = edits_[LinkField::kHoehe]->text();
  v.benzinpreis = edits_[LinkField::kBenzinpreis]->text();
  v.gaspreis = edits_[LinkField::kGaspreis]->text();
  v.verbrauch = edits_[LinkField::kVerbrauch]->text();
  v.fahrleistung = edits_[LinkField::kFahrleistung]->text();
  return v;
}

}  // namespace karvista::gui
