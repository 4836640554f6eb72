#include "gui/editor/info_box_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

#include "editor/editor_rules.h"
#include "store/site_data_module.h"

namespace karvista::gui {
namespace {

// `Ziel`: the page a box links to, by its menu number; -1 is no link.
class TargetCombo : public QComboBox {
 public:
  TargetCombo(DataSource* source, store::SiteDataModule& data, QWidget* parent)
      : QComboBox(parent), source_(source), data_(data) {
    setObjectName(QStringLiteral("Ziel"));
    connect(this, &QComboBox::activated, this, [this](int index) {
      if (reading_ || !source_) return;
      if (!source_->SetValue(QStringLiteral("Ziel"), itemData(index), this)) Read();
    });
    if (source_) connect(source_, &DataSource::recordChanged, this, [this] { Read(); });
    Read();
  }

  void Read() {
    reading_ = true;
    Fill();
    const QVariant v = source_ ? source_->Value(QStringLiteral("Ziel")) : QVariant();
    const int target = v.isNull() ? -1 : v.toInt();
    int index = findData(target);
    if (index < 0) {
      addItem(QStringLiteral("Seite %1").arg(target), target);
      index = count() - 1;
    }
    setCurrentIndex(index);
    setEnabled(source_ && source_->HasRecord());
    reading_ = false;
  }

 private:
  void Fill() {
    clear();
    addItem(QStringLiteral("(keine Verlinkung)"), -1);
    for (const auto& [nr, label] : data_.LinkableMenuEntries()) addItem(label, nr);
  }

  QPointer<DataSource> source_;
  store::SiteDataModule& data_;
  bool reading_ = false;
};

}  // namespace

InfoBoxPage::InfoBoxPage(FormBuilder& b, QWidget* parent)
    : EditorPageWidget(-2, parent), sources_(b.sources()) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(10, 10, 10, 10);
  const QString general = QStringLiteral("TableAllgemein");
  auto* switches = new QGroupBox(QStringLiteral("Boxen"), this);
  auto* sl = new QHBoxLayout(switches);
  automatic_ = b.Check(general, "TeaserAutomatik", QStringLiteral("Boxen automatisch füllen"));
  sl->addWidget(automatic_);
  sl->addWidget(b.Check(general, "MPer", QStringLiteral("Markenbox Personenwagen")));
  sl->addWidget(
      b.Check(general, "MPlakatFilmRadio", QStringLiteral("Markenbox Plakat, Film, Radio")));
  sl->addStretch();
  v->addWidget(switches);
  connect(automatic_, &DBCheckBox::userToggled, this, &InfoBoxPage::OnAutomaticToggled);

  auto* split = new QSplitter(Qt::Horizontal, this);
  const struct {
    const char* table;
    const char* title;
    const char* name;
  } columns[] = {{"TableTeaserLinks", "Linke Boxen", "RecordGridLeft"},
                 {"TableTeaserRechts", "Rechte Boxen", "RecordGridRight"}};
  for (const auto& c : columns) {
    const QString table = QString::fromUtf8(c.table);
    auto* group = new QGroupBox(QString::fromUtf8(c.title), split);
    auto* gv = new QVBoxLayout(group);
    auto* grid = new RecordGrid(group);
    grid->setObjectName(QString::fromUtf8(c.name));
    grid->Bind(b.sources().Source(table), {QStringLiteral("Header1")});
    auto* form = new QWidget;
    auto* fv = new QVBoxLayout(form);
    fv->setContentsMargins(0, 0, 0, 0);
    auto* g = new QGridLayout;
    FormBuilder::AddRow(g, 0, 0, QStringLiteral("Überschrift"), b.Line(table, "Header1", form));
    FormBuilder::AddRow(g, 1, 0, QStringLiteral("Unterzeile"), b.Line(table, "Header2", form));
    FormBuilder::AddRow(g, 2, 0, QStringLiteral("Verlinkt auf"),
                        new TargetCombo(b.sources().Source(table), b.sources().data(), form));
    g->addWidget(b.Check(table, "Geparkt", QStringLiteral("geparkt"), form), 3, 1);
    fv->addLayout(g);
    fv->addWidget(b.Rich(table, "Text", form), 1);
    grid->SetForm(form);
    gv->addWidget(grid);
    grids_ << grid;
  }
  v->addWidget(split, 1);
}

void InfoBoxPage::OnAutomaticToggled(bool checked) {
  if (checked) return;
  DataSource* left = sources_.Source(QStringLiteral("TableTeaserLinks"));
  DataSource* right = sources_.Source(QStringLiteral("TableTeaserRechts"));
  if (!left || !right) return;
  left->Flush();
  right->Flush();
  bool allowed = false;
  left->Run([&] {
    allowed = editor::MayClearTeaserAutomatik(left->set(), right->set(), sources_.interaction(),
                                              filling_);
  });
  if (!allowed) {
    // The box is ticked again.
    if (DataSource* general = sources_.Source(QStringLiteral("TableAllgemein")))
      general->SetValue(QStringLiteral("TeaserAutomatik"), true);
  }
}

}  // namespace karvista::gui
