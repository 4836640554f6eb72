#include "gui/editor/layout_page.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "base/error.h"
#include "base/paths.h"
#include "gui/preview/browser_engine.h"
#include "gui/toolkit/data_source.h"
#include "pictures/picture_operations.h"
#include "store/site_catalogue.h"
#include "store/site_data_module.h"
#include "store/site_fields.h"

namespace karvista::gui {
namespace {

const QString kLay = QStringLiteral("TableLay");
const QString kPresets = QStringLiteral("TablePreset");
const QString kGeneralA = QStringLiteral("TableAllgemeinA");

QColor ToQColor(base::EditorColour c) {
  return QColor(base::Red(c), base::Green(c), base::Blue(c));
}
base::EditorColour FromQColor(const QColor& c) {
  return base::MakeColour(c.red(), c.green(), c.blue());
}

QIcon Swatch(const QString& text) {
  QPixmap p(28, 14);
  p.fill(ToQColor(editor::ColourOfText(text)));
  QPainter painter(&p);
  painter.setPen(Qt::darkGray);
  painter.drawRect(0, 0, 27, 13);
  return QIcon(p);
}

QWidget* Scrolled(QWidget* inner) {
  auto* area = new QScrollArea;
  area->setWidget(inner);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  return area;
}

// The tile groups in the order of their pictures.
const char* const kTileNames[] = {"Classic", "3 Spalten", "2 Spalten", "1 Spalte"};
const char* const kTileFiles[] = {"qvlayout0.jpg", "qvlayout32.jpg", "qvlayout33.jpg",
                                  "qvlayout34.jpg"};

}  // namespace

// ---- schematic page ----

SchematicView::SchematicView(DataSource* lay, QWidget* parent) : QWidget(parent), lay_(lay) {
  setObjectName(QStringLiteral("Schema"));
  setMinimumSize(320, 220);
  if (lay_) {
    connect(lay_, &DataSource::recordChanged, this, [this] { update(); });
    connect(lay_, &DataSource::fieldEdited, this, [this] { update(); });
  }
}

void SchematicView::SetSuppressed(bool suppressed) {
  suppressed_ = suppressed;
  if (!suppressed_) update();
}

void SchematicView::paintEvent(QPaintEvent*) {
  if (suppressed_ || !lay_) return;
  ++paint_count_;
  QPainter p(this);
  const double scale = std::min(width() / double(editor::kSchematicWidth),
                                height() / double(editor::kSchematicHeight));
  p.scale(scale, scale);
  QFont font = p.font();
  font.setPixelSize(11);
  p.setFont(font);
  for (const editor::SchematicPanel& panel : editor::SchematicPanels(lay_->set())) {
    p.fillRect(panel.rect, ToQColor(panel.fill));
    if (panel.caption.isEmpty()) continue;
    p.setPen(ToQColor(panel.text));
    p.drawText(panel.rect.adjusted(4, 2, -2, -2), Qt::AlignLeft | Qt::AlignTop, panel.caption);
  }
}

// ---- shared ----

LayoutPageBase::LayoutPageBase(int page_number, FormBuilder& builder, editor::PresetFamily family,
                               QWidget* parent)
    : EditorPageWidget(page_number, parent), builder_(builder), family_(family) {
  lay_ = builder_.sources().Source(kLay);
  presets_source_ = builder_.sources().Source(kPresets);
  if (lay_) connect(lay_, &DataSource::recordChanged, this, [this] { Refresh(); });
}

QPushButton* LayoutPageBase::ColourButton(const QString& field, const QString& caption,
                                          const QString& hint) {
  auto* b = new QPushButton(caption);
  b->setObjectName(field);
  b->setToolTip(hint.isEmpty() ? caption : hint);
  b->setIcon(Swatch(lay_ ? lay_->String(field) : QString()));
  connect(b, &QPushButton::clicked, this, [this, field] { ChooseColour(field); });
  colours_.insert(field, b);
  return b;
}

void LayoutPageBase::ChooseColour(const QString& field) {
  if (!lay_ || !lay_->HasRecord()) return;
  const QColor current = ToQColor(editor::ColourOfText(lay_->String(field)));
  QPushButton* button = colours_.value(field);
  const QString title = button ? button->text() : field;
  const QString file = editor::CustomColoursFile(builder_.sources().data().program_directory());
  std::optional<QColor> chosen;
  if (colour_chooser) {
    chosen = colour_chooser(current, title);
  } else {
    const QList<base::EditorColour> custom = editor::ReadCustomColours(file);
    for (int i = 0; i < custom.size() && i < QColorDialog::customCount(); ++i)
      QColorDialog::setCustomColor(i, ToQColor(custom.at(i)));
    const QColor c = QColorDialog::getColor(current, this, title);
    if (c.isValid()) chosen = c;
  }
  if (!chosen) return;  // cancelled: nothing changes, the custom colours neither
  if (!lay_->SetValue(field, base::ColourToHtml(FromQColor(*chosen)))) return;
  lay_->Post();
  QList<base::EditorColour> custom;
  for (int i = 0; i < QColorDialog::customCount(); ++i)
    custom << FromQColor(QColorDialog::customColor(i));
  editor::WriteCustomColours(file, custom);
  if (button) button->setIcon(Swatch(lay_->String(field)));
  Q_EMIT layoutChanged();
}

QWidget* LayoutPageBase::PresetRow() {
  auto* row = new QWidget;
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(new QLabel(QStringLiteral("Voreinstellung:")));
  presets_ = new QComboBox;
  presets_->setObjectName(QStringLiteral("PresetName"));
  presets_->setMinimumWidth(260);
  h->addWidget(presets_, 1);
  auto* save = new QPushButton(QStringLiteral("Speichern"));
  save->setObjectName(QStringLiteral("PresetSpeichern"));
  save->setToolTip(QStringLiteral("Speichern als neue Voreinstellung"));
  auto* remove = new QPushButton(QStringLiteral("Löschen"));
  remove->setObjectName(QStringLiteral("PresetLoeschen"));
  remove->setToolTip(QStringLiteral("Löschen der Voreinstellung"));
  h->addWidget(save);
  h->addWidget(remove);
  connect(presets_, &QComboBox::activated, this, &LayoutPageBase::OnPresetChosen);
  connect(save, &QPushButton::clicked, this, [this] {
    if (!lay_ || !presets_source_) return;
    lay_->Flush();
    const std::optional<QString> name = editor::SavePreset(
        lay_->set(), presets_source_->set(), family_, builder_.sources().interaction());
    FillPresets();
    if (name) presets_->setCurrentText(*name);
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    if (!presets_source_) return;
    editor::DeletePreset(presets_source_->set(), presets_->currentText(),
                         builder_.sources().interaction());
    FillPresets();
  });
  FillPresets();
  return row;
}

void LayoutPageBase::FillPresets() {
  if (!presets_ || !presets_source_) return;
  const QSignalBlocker block(presets_);
  presets_->clear();
  if (presets_source_->IsOpen())
    presets_->addItems(editor::PresetListEntries(presets_source_->set()));
  const QString current = lay_ ? lay_->String(QStringLiteral("PresetName")) : QString();
  const int i = presets_->findText(current);
  presets_->setCurrentIndex(i > 0 ? i : 0);
}

void LayoutPageBase::OnPresetChosen(int index) {
  if (filling_ || index <= 0 || !lay_ || !presets_source_) return;
  try {
    if (editor::ApplyPreset(lay_->set(), presets_source_->set(), presets_->itemText(index),
                            family_)) {
      AfterPreset();
      lay_->NotifyChanged();
      Q_EMIT layoutChanged();
    }
  } catch (const Error& error) {
    builder_.sources().interaction().ShowError(QStringLiteral("Karvista"), error.message());
  }
}

void LayoutPageBase::Refresh() {
  for (auto it = colours_.begin(); it != colours_.end(); ++it)
    it.value()->setIcon(Swatch(lay_ ? lay_->String(it.key()) : QString()));
  FillPresets();
}

// ---- main family ----

LayoutPage::LayoutPage(FormBuilder& builder, QWidget* parent)
    : LayoutPageBase(store::page::kLayout, builder, editor::PresetFamily::kMain, parent) {
  setObjectName(QStringLiteral("LayoutPage"));
  auto* v = new QVBoxLayout(this);
  tabs_ = new QTabWidget;
  tabs_->setObjectName(QStringLiteral("LayoutTabs"));
  tabs_->addTab(BasicTab(), QStringLiteral("Grundlayout"));
  tabs_->addTab(Scrolled(HeaderTab()), QStringLiteral("Kopf und Logo"));
  tabs_->addTab(Scrolled(MenuTab()), QStringLiteral("Menu"));
  tabs_->addTab(Scrolled(CentreTab()), QStringLiteral("Mitte, Infoboxen und Fuß"));
  tabs_->addTab(Scrolled(BackgroundTab()), QStringLiteral("Hintergründe und Ecken"));
  v->addWidget(tabs_);
  if (lay_) {
    connect(lay_, &DataSource::fieldEdited, this, [this](const QString& field) {
      static const QStringList rules{QStringLiteral("MenuPosition"), QStringLiteral("LogoPosition"),
                                     QStringLiteral("ButtonPosition"),
                                     QStringLiteral("MenuUnterWieHaupt")};
      if (rules.contains(field, Qt::CaseInsensitive)) UpdateControls();
    });
  }
  live_timer_ = new QTimer(this);
  live_timer_->setSingleShot(true);
  live_timer_->setInterval(600);
  connect(live_timer_, &QTimer::timeout, this, &LayoutPage::RunLivePreview);
  connect(this, &LayoutPageBase::layoutChanged, this, &LayoutPage::ScheduleLivePreview);
  // Typed numbers reach the table only when posted; the run posts them, but only once the
  // dealer pauses.
  if (lay_) connect(lay_, &DataSource::fieldEdited, this, &LayoutPage::ScheduleLivePreview);
  UpdateControls();
}

void LayoutPage::SetStartPagePreview(std::function<std::optional<QString>()> run) {
  live_run_ = std::move(run);
  if (!live_run_ || live_ || live_notice_) return;
  // As root without the sandbox switched off the engine would end the program.
  if (const QString refusal = BrowserEngineRefusal(); !refusal.isEmpty()) {
    live_notice_ = new QLabel(QStringLiteral("Die Live-Vorschau der Startseite ist nicht "
                                             "verfügbar. ") +
                              refusal);
    live_notice_->setObjectName(QStringLiteral("LiveVorschauHinweis"));
    live_notice_->setWordWrap(true);
    live_box_->layout()->addWidget(live_notice_);
  } else {
    live_ = new QWebEngineView;
    live_->setObjectName(QStringLiteral("LiveVorschauBrowser"));
    live_->setMinimumSize(320, 220);
    live_->setToolTip(QStringLiteral("Die Startseite im gewählten Layout"));
    // Small, but whole: the dealer judges the page at a glance, not its text.
    live_->setZoomFactor(0.5);
    live_box_->layout()->addWidget(live_);
  }
  live_box_->show();
  live_stale_ = true;
  if (isVisible()) ScheduleLivePreview();
}

void LayoutPage::showEvent(QShowEvent* event) {
  LayoutPageBase::showEvent(event);
  if (live_stale_) ScheduleLivePreview();
}

void LayoutPage::ScheduleLivePreview() {
  if (live_) live_timer_->start();  // restarted by every change: one run after the last
}

void LayoutPage::RunLivePreview() {
  if (!live_ || !live_run_) return;
  // A run while another tab is shown would only cost time; the tab catches up when shown.
  if (!isVisible()) {
    live_stale_ = true;
    return;
  }
  live_stale_ = false;
  const std::optional<QString> page = live_run_();
  if (!page) return;  // the run said why; the last page stays
  const QUrl url = QUrl::fromLocalFile(*page);
  // The same file again: it changed on disk, so it is read anew.
  if (live_->url() == url)
    live_->reload();
  else
    live_->load(url);
}

QString LayoutPage::TileKind(int tile, const QString& current) {
  QString style = QStringLiteral("Normal");
  for (const char* s : {"Untermenu", "Quer"})
    if (current.startsWith(QStringLiteral("Modern ") + QLatin1String(s))) style = QLatin1String(s);
  switch (tile) {
    case 0:
      return QStringLiteral("Classic");
    case 1:
      return QStringLiteral("Modern ") + style;
    case 2:
      return current.endsWith(QStringLiteral(" Rechts"))
                 ? QStringLiteral("Modern %1 Rechts").arg(style)
                 : QStringLiteral("Modern %1 Links").arg(style);
    default:
      return QStringLiteral("Modern Quer Mitte");
  }
}

QWidget* LayoutPage::BasicTab() {
  auto* w = new QWidget;
  auto* grid = new QGridLayout(w);
  auto* tiles = new QHBoxLayout;
  for (int i = 0; i < 4; ++i) {
    auto* b = new QPushButton;
    b->setObjectName(QStringLiteral("Tile%1").arg(i));
    b->setToolTip(QString::fromUtf8(kTileNames[i]));
    b->setIcon(QIcon(base::ShareDirectory() + QString::fromLatin1(kTileFiles[i])));
    b->setIconSize(QSize(120, 90));
    b->setText(QString::fromUtf8(kTileNames[i]));
    connect(b, &QPushButton::clicked, this, [this, i] {
      ApplyKind(TileKind(i, lay_ ? lay_->String(store::fields::kLayout) : QString()));
    });
    tiles_ << b;
    tiles->addWidget(b);
  }
  grid->addLayout(tiles, 0, 0, 1, 4);
  kinds_ = new QComboBox;
  kinds_->setObjectName(QStringLiteral("layout"));
  kinds_->addItems(editor::LayoutKinds());
  connect(kinds_, &QComboBox::activated, this, [this](int i) { ApplyKind(kinds_->itemText(i)); });
  grid->addWidget(new QLabel(QStringLiteral("Layout:")), 1, 0);
  grid->addWidget(kinds_, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Logoposition:")), 1, 2);
  grid->addWidget(
      builder_.Combo(kLay, QStringLiteral("LogoPosition"), editor::LogoPositionsFor(QString())), 1,
      3);
  grid->addWidget(PresetRow(), 2, 0, 1, 4);
  auto* pages = new QHBoxLayout;
  schematic_ = new SchematicView(lay_);
  pages->addWidget(schematic_, 1);
  live_box_ = new QWidget;
  live_box_->setObjectName(QStringLiteral("LiveVorschau"));
  auto* live_layout = new QVBoxLayout(live_box_);
  live_layout->setContentsMargins(0, 0, 0, 0);
  live_box_->hide();
  pages->addWidget(live_box_, 1);
  grid->addLayout(pages, 3, 0, 1, 4);
  grid->setRowStretch(3, 1);
  return w;
}

QWidget* LayoutPage::HeaderTab() {
  auto* w = new QWidget;
  auto* v = new QVBoxLayout(w);
  QGridLayout* g = nullptr;
  v->addWidget(FormBuilder::Group(QStringLiteral("Rand und Kopf"), &g));
  g->addWidget(ColourButton("AussenFarbe", "Äussere Ränder", "Farbe der äusseren Ränder"), 0, 0);
  FormBuilder::AddRow(g, 0, 1, QStringLiteral("Abstand oben"),
                      builder_.Number(kLay, QStringLiteral("AbstandOben")));
  g->addWidget(ColourButton("FarbeTitelHinter", "Hintergrundfarbe Kopf",
                            "Hintergrundfarbe des Seitentitels"),
               1, 0);
  g->addWidget(ColourButton("FarbeTitelText", "Textfarbe Kopf", "Textfarbe des Seitentitels"), 1,
               1);
  g->addWidget(
      ColourButton("FarbeTitelHervor", "Hervorhebung Kopf", "Hervorgehobener Text im Kopf"), 2, 0);
  g->addWidget(ColourButton("FarbeTitel2", "Farbe Slogan", "Farbe der zweiten Zeile im Kopf"), 2,
               1);
  FormBuilder::AddRow(g, 3, 0, QStringLiteral("Kopfhöhe"),
                      builder_.Number(kLay, QStringLiteral("HeaderHoehe")));
  g->addWidget(ColourButton("FarbeBalken", "Farbe Balken", "Balken unter dem Kopf"), 4, 0);
  FormBuilder::AddRow(g, 4, 1, QStringLiteral("Balkenstärke"),
                      builder_.Number(kLay, QStringLiteral("HoeheBalken")));
  v->addWidget(FormBuilder::Group(QStringLiteral("Logo"), &g));
  int r = 0, c = 0;
  for (const char* f : {"Abstand", "AbstandLogoOben", "AbstandLogoUnten", "AbstandLogoLinks",
                        "AbstandLogoRechts", "LogoHoehe"}) {
    FormBuilder::AddRow(g, r, c, QString::fromLatin1(f), builder_.Number(kLay, QLatin1String(f)));
    if (++c == 2) c = 0, ++r;
  }
  v->addStretch(1);
  return w;
}

QWidget* LayoutPage::MenuTab() {
  auto* w = new QWidget;
  auto* v = new QVBoxLayout(w);
  QGridLayout* g = nullptr;
  v->addWidget(FormBuilder::Group(QStringLiteral("Menu"), &g));
  g->addWidget(ColourButton("FarbeMenuHinter", "Hintergrund Menu", ""), 0, 0);
  FormBuilder::AddRow(
      g, 0, 1, QStringLiteral("Menuposition"),
      builder_.Combo(kLay, QStringLiteral("MenuPosition"), editor::MenuPositions()));
  FormBuilder::AddRow(
      g, 1, 0, QStringLiteral("Rahmenart"),
      builder_.Combo(kLay, QStringLiteral("MenuRahmenArt"), editor::BorderStyles()));
  FormBuilder::AddRow(g, 1, 1, QStringLiteral("Rahmenstärke"),
                      builder_.Number(kLay, QStringLiteral("MenuRahmenStaerke")));
  int row = 2;
  for (auto [f, caption] : {std::pair{"FarbeMenu", "Button"},
                            {"FarbeMenuText", "Buttontext"},
                            {"FarbeMenuMaus", "Button Maus"},
                            {"FarbeMenuTextMaus", "Text Maus"},
                            {"FarbeMenuAktuell", "Button aktuell"},
                            {"FarbeMenuTextAktuell", "Text aktuell"}}) {
    g->addWidget(ColourButton(QLatin1String(f), QString::fromUtf8(caption), ""), row / 2 + 1,
                 row % 2);
    ++row;
  }
  row = row / 2 + 2;
  for (const char* f : {"MenuBreite", "ButtonBreite", "AbstandMenuText", "AbstandMenuZellen"}) {
    FormBuilder::AddRow(g, row / 2 + 10, row % 2, QLatin1String(f),
                        builder_.Number(kLay, QLatin1String(f)));
    ++row;
  }
  v->addWidget(FormBuilder::Group(QStringLiteral("Quermenu"), &g));
  g->addWidget(ColourButton("FarbeHinterMenu", "Hintergrund Quermenu", ""), 0, 0);
  FormBuilder::AddRow(
      g, 0, 1, QStringLiteral("Buttonposition"),
      builder_.Combo(kLay, QStringLiteral("ButtonPosition"), editor::ButtonPositions()));
  FormBuilder::AddRow(g, 1, 0, QStringLiteral("Buttonbreite"),
                      builder_.Number(kLay, QStringLiteral("ButtonBreiteQuermenu")));
  row = 2;
  for (const char* side : {"Oben", "Unten", "Links", "Rechts"}) {
    g->addWidget(ColourButton(QStringLiteral("RandMenu%1Farbe").arg(QLatin1String(side)),
                              QStringLiteral("Rand %1").arg(QLatin1String(side)), ""),
                 row, 0);
    FormBuilder::AddRow(
        g, row, 1, QStringLiteral("Stärke"),
        builder_.Number(kLay, QStringLiteral("RandMenu%1Dicke").arg(QLatin1String(side))));
    ++row;
  }
  v->addWidget(FormBuilder::Group(QStringLiteral("Untermenu"), &g));
  g->addWidget(builder_.Check(kLay, QStringLiteral("MenuUnterWieHaupt"),
                              QStringLiteral("Untermenu wie Hauptmenu")),
               0, 0);
  row = 2;
  for (auto [f, caption] : {std::pair{"FarbeMenu2", "Button"},
                            {"FarbeMenuText2", "Buttontext"},
                            {"FarbeMenuMaus2", "Button Maus"},
                            {"FarbeMenuTextMaus2", "Text Maus"}}) {
    g->addWidget(ColourButton(QLatin1String(f), QString::fromUtf8(caption), ""), row / 2, row % 2);
    ++row;
  }
  row = 3;
  for (const char* side : {"Oben", "Unten", "Links", "Rechts"}) {
    g->addWidget(ColourButton(QStringLiteral("RandMenu%1Farbe2").arg(QLatin1String(side)),
                              QStringLiteral("Rand %1").arg(QLatin1String(side)), ""),
                 row, 0);
    FormBuilder::AddRow(
        g, row, 1, QStringLiteral("Stärke"),
        builder_.Number(kLay, QStringLiteral("RandMenu%1Dicke2").arg(QLatin1String(side))));
    ++row;
  }
  v->addStretch(1);
  return w;
}

QWidget* LayoutPage::CentreTab() {
  auto* w = new QWidget;
  auto* v = new QVBoxLayout(w);
  QGridLayout* g = nullptr;
  v->addWidget(FormBuilder::Group(QStringLiteral("Mitte"), &g));
  g->addWidget(ColourButton("FarbeMitteHinter", "Hintergrund Mitte", ""), 0, 0);
  g->addWidget(ColourButton("FarbeMitteText", "Text Mitte", ""), 0, 1);
  g->addWidget(ColourButton("FarbeHervorText", "Hervorgehobener Text", ""), 1, 0);
  g->addWidget(ColourButton("FarbeTrenner", "Trenner", ""), 1, 1);
  v->addWidget(FormBuilder::Group(QStringLiteral("Spalten"), &g));
  int row = 0;
  for (auto [col, caption] :
       {std::pair{"Links", "Links"}, {"Mitte", "Mitte"}, {"Rechts", "Rechts"}}) {
    FormBuilder::AddRow(
        g, row, 0, QStringLiteral("%1 aussen").arg(QLatin1String(caption)),
        builder_.Number(kLay, QStringLiteral("Breite%1Aussen").arg(QLatin1String(col))));
    FormBuilder::AddRow(
        g, row, 1, QStringLiteral("%1 innen").arg(QLatin1String(caption)),
        builder_.Number(kLay, QStringLiteral("Breite%1Innen").arg(QLatin1String(col))));
    ++row;
  }
  for (const char* side : {"L", "R"}) {
    v->addWidget(FormBuilder::Group(
        QStringLiteral("Infobox %1")
            .arg(*side == 'L' ? QStringLiteral("links") : QStringLiteral("rechts")),
        &g));
    const QString box = QStringLiteral("Infobox") + QLatin1String(side);
    g->addWidget(ColourButton(box + "HinterFarbe", "Hintergrund", ""), 0, 0);
    g->addWidget(ColourButton(box + "TitelHinterFarbe", "Titelhintergrund", ""), 0, 1);
    g->addWidget(ColourButton(box + "TitelFarbe", "Titel", ""), 1, 0);
    g->addWidget(ColourButton(box + "TextFarbe", "Text", ""), 1, 1);
    g->addWidget(ColourButton(box + "RandFarbe", "Rand", ""), 2, 0);
    FormBuilder::AddRow(g, 2, 1, QStringLiteral("Randstärke"),
                        builder_.Number(kLay, box + QStringLiteral("RandDicke")));
  }
  v->addWidget(FormBuilder::Group(QStringLiteral("Ränder und Fuß"), &g));
  row = 0;
  for (auto [f, caption] : {std::pair{"RandOben", "Rand oben"},
                            {"RandAussen", "Rand seitlich"},
                            {"RandUnten", "Rand unten"},
                            {"RandFussOben", "Rand über Fuß"}}) {
    g->addWidget(
        ColourButton(QLatin1String(f) + QStringLiteral("Farbe"), QString::fromUtf8(caption), ""),
        row, 0);
    FormBuilder::AddRow(g, row, 1, QStringLiteral("Stärke"),
                        builder_.Number(kLay, QLatin1String(f) + QStringLiteral("Dicke")));
    ++row;
  }
  g->addWidget(ColourButton("FooterFarbe", "Fuß", "Hintergrundfarbe der Fußzeile"), row, 0);
  g->addWidget(ColourButton("FooterTextFarbe", "Text Fuß", "Textfarbe der Fußzeile"), row, 1);
  v->addStretch(1);
  return w;
}

QWidget* LayoutPage::BackgroundTab() {
  auto* w = new QWidget;
  auto* v = new QVBoxLayout(w);
  QGridLayout* g = nullptr;
  const char* const titles[] = {"Hintergrund aussen", "Hintergrund Kopf", "Hintergrund Infoboxen",
                                "Hintergrund Seite"};
  int i = 0;
  for (const QString& letter : editor::BackgroundLetters()) {
    v->addWidget(FormBuilder::Group(QString::fromUtf8(titles[i++]), &g));
    auto* path = builder_.Line(kLay, QStringLiteral("Bild-PfadBG") + letter);
    path->setReadOnly(true);
    FormBuilder::AddRow(g, 0, 0, QStringLiteral("Bild"), path);
    auto* load = new QPushButton(QStringLiteral("Laden"));
    load->setObjectName(QStringLiteral("LadeBG") + letter);
    auto* remove = new QPushButton(QStringLiteral("Löschen"));
    remove->setObjectName(QStringLiteral("LoescheBG") + letter);
    g->addWidget(load, 0, 2);
    g->addWidget(remove, 0, 3);
    auto run = [this, letter](bool load_it) {
      pictures::PictureOperations* ops = picture_operations ? picture_operations() : nullptr;
      if (!ops || !lay_ || !lay_->HasRecord()) return;
      lay_->Flush();
      const QString blob = QStringLiteral("BildBG") + letter;
      const QString file = QStringLiteral("Bild-PfadBG") + letter;
      const bool changed = load_it ? ops->LadeHintergrundBild(lay_->set(), blob, file)
                                   : ops->LoescheHintergrundBild(lay_->set(), blob, file);
      if (changed) {
        lay_->NotifyChanged();
        Q_EMIT layoutChanged();
      }
    };
    connect(load, &QPushButton::clicked, this, [run] { run(true); });
    connect(remove, &QPushButton::clicked, this, [run] { run(false); });
    FormBuilder::AddRow(
        g, 1, 0, QStringLiteral("Wiederholung"),
        builder_.Combo(kLay, QStringLiteral("BG%1L").arg(letter), editor::BackgroundTilings()));
    FormBuilder::AddRow(
        g, 2, 0, QStringLiteral("Senkrecht"),
        builder_.Combo(kLay, QStringLiteral("BG%1V").arg(letter), editor::BackgroundVerticals()));
    FormBuilder::AddRow(
        g, 3, 0, QStringLiteral("Waagerecht"),
        builder_.Combo(kLay, QStringLiteral("BG%1H").arg(letter), editor::BackgroundHorizontals()));
  }
  v->addWidget(FormBuilder::Group(QStringLiteral("Runde Ecken"), &g));
  int r = 0;
  for (auto [f, caption] : {std::pair{"reheader", "Kopf"},
                            {"remenu", "Menuleiste"},
                            {"remenubuttons", "Menubuttons"},
                            {"reinfobox", "Infoboxen"},
                            {"reinfoboxheader", "Infobox-Titel"},
                            {"refooter", "Fuß"},
                            {"reimages", "Bilder"},
                            {"reinfoimages", "Infobox-Bilder"}}) {
    g->addWidget(builder_.Check(kLay, QLatin1String(f), QString::fromUtf8(caption)), r / 4, r % 4);
    ++r;
  }
  v->addStretch(1);
  return w;
}

void LayoutPage::ApplyKind(const QString& kind) {
  if (!lay_ || !lay_->HasRecord() || !editor::LayoutKinds().contains(kind)) return;
  lay_->Flush();
  try {
    editor::StoreLayoutKind(lay_->set(), kind);
  } catch (const Error& error) {
    builder_.sources().interaction().ShowError(QStringLiteral("Karvista"), error.message());
    return;
  }
  ApplyCurrentKind();
  Q_EMIT layoutChanged();
}

void LayoutPage::ApplyCurrentKind() {
  const QString kind = lay_ ? lay_->String(store::fields::kLayout) : QString();
  if (on_kind_applied) on_kind_applied(kind);
  if (lay_) lay_->NotifyChanged();
  UpdateControls();
}

void LayoutPage::UpdateControls() {
  const QString kind = lay_ ? lay_->String(store::fields::kLayout) : QString();
  {
    const QSignalBlocker block(kinds_);
    kinds_->setCurrentIndex(kinds_->findText(kind));
  }
  if (auto* logo = findChild<DBComboBox*>(QStringLiteral("LogoPosition"))) {
    const QString stored = lay_ ? lay_->String(QStringLiteral("LogoPosition")) : QString();
    logo->SetItems(editor::LogoPositionsFor(kind));
    logo->setCurrentIndex(std::max(0, logo->findText(stored)));
  }
  editor::LayoutSettings s;
  s.kind = kind;
  if (lay_) {
    s.menu_position = lay_->String(QStringLiteral("MenuPosition"));
    s.button_position = lay_->String(QStringLiteral("ButtonPosition"));
    s.sub_menu_like_main = lay_->Bool(QStringLiteral("MenuUnterWieHaupt"));
  }
  const auto states = editor::LayoutControlStates(s);
  for (auto it = states.begin(); it != states.end(); ++it) {
    for (QWidget* w : findChildren<QWidget*>(it.key())) {
      w->setVisible(it.value().visible);
      w->setEnabled(it.value().enabled);
      // The label of a form row goes with its control.
      for (QLabel* l : findChildren<QLabel*>())
        if (l->buddy() == w) l->setVisible(it.value().visible), l->setEnabled(it.value().enabled);
    }
  }
  if (schematic_) schematic_->update();
}

// ---- partner family ----

PartnerLayoutPage::PartnerLayoutPage(FormBuilder& builder, QWidget* parent)
    : LayoutPageBase(store::page::kLayout2, builder, editor::PresetFamily::kPartner, parent) {
  setObjectName(QStringLiteral("PartnerLayoutPage"));
  general_ = builder_.sources().Source(kGeneralA);
  auto* inner = new QWidget;
  auto* v = new QVBoxLayout(inner);
  auto* tiles = new QHBoxLayout;
  for (const QString& kind : editor::PartnerLayoutKinds()) {
    auto* b = new QPushButton(kind);
    b->setObjectName(QStringLiteral("PartnerTile") + kind);
    connect(b, &QPushButton::clicked, this, [this, kind] {
      if (lay_ && lay_->SetValue(store::fields::kLayout, kind)) lay_->Post();
    });
    tiles->addWidget(b);
  }
  v->addLayout(tiles);
  QGridLayout* g = nullptr;
  v->addWidget(FormBuilder::Group(QStringLiteral("Layout"), &g));
  FormBuilder::AddRow(g, 0, 0, QStringLiteral("Layout"),
                      builder_.Combo(kLay, store::fields::kLayout, editor::PartnerLayoutKinds()));
  FormBuilder::AddRow(g, 0, 1, QStringLiteral("Logoposition"),
                      builder_.Combo(kLay, QStringLiteral("LogoPosition"),
                                     editor::LogoPositionsFor(QStringLiteral("Light"))));
  g->addWidget(PresetRow(), 1, 0, 1, 4);
  v->addWidget(FormBuilder::Group(QStringLiteral("Farben"), &g));
  g->addWidget(ColourButton("FarbeTitelHervor", "Farbe Firmenname", ""), 0, 0);
  g->addWidget(ColourButton("HeaderBalkenFarbe", "Hintergrundfarbe Kopfbalken", ""), 0, 1);
  g->addWidget(ColourButton("HeaderFontFarbe", "Textfarbe Kopfbalken", ""), 1, 0);
  g->addWidget(ColourButton("FarbeTitelHinter", "Hintergrundfarbe Kopf", ""), 1, 1);
  g->addWidget(ColourButton("FarbeTitelText", "Textfarbe Kopf", ""), 2, 0);
  auto* slogan = builder_.Combo(kLay, QStringLiteral("Slogan"), editor::PartnerSlogans());
  FormBuilder::AddRow(g, 3, 0, QStringLiteral("Slogan"), slogan, 2);
  v->addWidget(FormBuilder::Group(QStringLiteral("Markenband"), &g));
  int i = 0;
  for (const QString& make : editor::BrandMakes()) {
    auto* box = new QCheckBox(make);
    box->setObjectName(editor::BrandField(make));
    box->setToolTip(QStringLiteral("Logo des Herstellers im Internetauftritt anzeigen"));
    connect(box, &QCheckBox::toggled, this, [this, make](bool on) { OnBrandToggled(make, on); });
    brands_.insert(make, box);
    g->addWidget(box, i / 6, i % 6);
    ++i;
  }
  v->addStretch(1);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(Scrolled(inner));
  if (general_) connect(general_, &DataSource::recordChanged, this, [this] { Refresh(); });
  Refresh();
}

void PartnerLayoutPage::Refresh() {
  LayoutPageBase::Refresh();
  const bool was = filling_;
  filling_ = true;
  for (auto it = brands_.begin(); it != brands_.end(); ++it) {
    const QSignalBlocker block(it.value());
    it.value()->setChecked(general_ && general_->Bool(editor::BrandField(it.key())));
  }
  filling_ = was;
}

void PartnerLayoutPage::OnBrandToggled(const QString& make, bool on) {
  if (filling_ || !general_) return;
  QStringList ticked;
  for (const QString& m : editor::BrandMakes())
    if (brands_.value(m)->isChecked()) ticked << m;
  const QString message = editor::CheckBrandChange(ticked, on);
  if (!message.isEmpty()) {
    builder_.sources().interaction().ShowError(QStringLiteral("Karvista"), message);
    const QSignalBlocker block(brands_.value(make));
    brands_.value(make)->setChecked(!on);
    return;
  }
  if (general_->SetValue(editor::BrandField(make), on)) general_->Post();
}

void PartnerLayoutPage::CheckBrandsOnLeave() {
  if (!lay_ || !editor::IsPartnerLayoutKind(lay_->String(store::fields::kLayout))) return;
  QStringList ticked;
  for (const QString& m : editor::BrandMakes())
    if (brands_.value(m)->isChecked()) ticked << m;
  const QString message = editor::CheckBrandSelection(ticked);
  if (!message.isEmpty())
    builder_.sources().interaction().ShowError(QStringLiteral("Karvista"), message);
}

}  // namespace karvista::gui
