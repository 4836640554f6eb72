// The two layout tabs, driven on Qt's offscreen platform as a dealer does: a kind from the
// list or a tile, a colour button, a preset, the brand band, and the site generated after.
#include "gui/editor/layout_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>

#include "base/progress.h"
#include "dealer_fixture.h"
#include "editor/layouts.h"
#include "generator/site_generator.h"
#include "generator/store_site_source.h"
#include "store/site_catalogue.h"

namespace karvista::gui {
namespace {

class LayoutPageTest : public DealerTest {
 protected:
  void SetUp() override {
    DealerTest::SetUp();
    Open();
    layout_ = qobject_cast<LayoutPage*>(editor_->page(store::page::kLayout));
    partner_ = qobject_cast<PartnerLayoutPage*>(editor_->page(store::page::kLayout2));
    ASSERT_TRUE(layout_);
    ASSERT_TRUE(partner_);
    editor_->ShowPage(store::page::kLayout);
  }
  store::RecordSet& lay() { return T("TableLay"); }
  void Choose(QComboBox* list, const QString& text) {
    const int i = list->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    list->setCurrentIndex(i);
    Q_EMIT list->activated(i);
    QApplication::processEvents();
  }
  void PickColour(LayoutPageBase* page, const char* field, QColor colour) {
    page->colour_chooser = [colour](const QColor&, const QString&) {
      return std::optional<QColor>(colour);
    };
    QPushButton* b = page->colour_button(QString::fromLatin1(field));
    ASSERT_TRUE(b) << field;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  QString Generate() {
    const QString site = dir_.path() + QStringLiteral("site/");
    QDir(site).removeRecursively();
    generator::StoreSiteSource source(dm_->BranchDirectory());
    generator::SiteRunSettings settings;
    settings.site_directory = site;
    settings.preview_mode = true;
    generator::GenerationHost host;
    base::NullProgress progress;
    generator::GenerateSite(source, host, progress, nullptr, settings, "start");
    return site;
  }
  bool Has(const QString& file) {
    return QFile::exists(dir_.path() + QStringLiteral("site/") + file);
  }

  LayoutPage* layout_ = nullptr;
  PartnerLayoutPage* partner_ = nullptr;
};

// Each kind by the list, a colour changed with its button, the site generated: the kind's
// style sheet carries the colour, the other sheets are not written, and "Classic" writes its
// frames instead.
TEST_F(LayoutPageTest, EveryKindWritesItsStyleSheetWithTheChosenColour) {
  int n = 0;
  for (const QString& kind : editor::LayoutKinds()) {
    SCOPED_TRACE(kind.toStdString());
    Choose(layout_->kind_list(), kind);
    ASSERT_EQ(lay().AsString(QStringLiteral("layout")), kind);
    const QColor colour(0x10 + n, 0x20, 0x30 + n);
    ++n;
    PickColour(layout_, "FarbeMitteHinter", colour);
    EXPECT_EQ(lay().AsString(QStringLiteral("FarbeMitteHinter")), colour.name());
    EXPECT_EQ(lay().state(), store::RecordSet::State::kBrowse);
    Generate();
    const int number = generator::LayoutNumber(kind);
    for (int sheet = 2; sheet <= 4; ++sheet)
      EXPECT_EQ(Has(QStringLiteral("css/var%1.css").arg(sheet)), sheet == number) << sheet;
    if (number) {
      const QString css = dir_.Read(QStringLiteral("site/css/var%1.css").arg(number));
      EXPECT_TRUE(css.contains(QStringLiteral("#main-wrapper {background-color:") + colour.name()))
          << css.left(400).toStdString();
      EXPECT_TRUE(Has(QStringLiteral("index.htm")));
    } else {
      EXPECT_TRUE(Has(QStringLiteral("navframe.htm")));
    }
    // The menu editor follows: kinds without sub-menus hide the fixed main headings.
    EXPECT_EQ(T("TableMenu").filter(), editor::MenuFilterFor(kind));
  }
}

TEST_F(LayoutPageTest, TilesKeepTheWidthsAndTheControlsFollowTheKind) {
  Choose(layout_->kind_list(), QStringLiteral("Modern Quer"));
  QTest::mouseClick(layout_->tile(3), Qt::LeftButton);
  EXPECT_EQ(lay().AsString(QStringLiteral("layout")), "Modern Quer Mitte");
  EXPECT_EQ(lay().AsInteger(QStringLiteral("BreiteMitteAussen")), 800);
  auto* left = layout_->findChild<QWidget*>(QStringLiteral("BreiteLinksAussen"));
  ASSERT_TRUE(left);
  EXPECT_FALSE(left->isEnabled());
  QTest::mouseClick(layout_->tile(2), Qt::LeftButton);
  EXPECT_EQ(lay().AsString(QStringLiteral("layout")), "Modern Quer Links");
  EXPECT_EQ(lay().AsInteger(QStringLiteral("BreiteMitteAussen")), 650);
  EXPECT_TRUE(left->isEnabled());
  QTest::mouseClick(layout_->tile(1), Qt::LeftButton);
  EXPECT_EQ(lay().AsString(QStringLiteral("layout")), "Modern Quer");
  EXPECT_EQ(lay().AsInteger(QStringLiteral("BreiteMitteAussen")), 500);
  EXPECT_TRUE(layout_->colour_button(QStringLiteral("FarbeHinterMenu"))->isEnabled());

  QTest::mouseClick(layout_->tile(0), Qt::LeftButton);
  EXPECT_EQ(lay().AsString(QStringLiteral("layout")), "Classic");
  EXPECT_EQ(layout_->kind_list()->currentText(), "Classic");
  EXPECT_TRUE(layout_->colour_button(QStringLiteral("FooterFarbe"))->isHidden());
  EXPECT_FALSE(layout_->colour_button(QStringLiteral("FarbeHinterMenu"))->isEnabled());
  auto* logo = layout_->findChild<QComboBox*>(QStringLiteral("LogoPosition"));
  EXPECT_EQ(logo->count(), 2);
  // The general settings' switches read for the frame layout.
  auto* address = editor_->page(store::page::kSettings)
                      ->findChild<QAbstractButton*>(QStringLiteral("AdresseZeigen"));
  ASSERT_TRUE(address);
  EXPECT_EQ(address->text(), "Adresse im Seitenkopf anzeigen");
  Choose(layout_->kind_list(), QStringLiteral("Modern Untermenu"));
  EXPECT_EQ(address->text(), "Adresse in Infobox anzeigen");
  EXPECT_EQ(logo->count(), 3);
}

TEST_F(LayoutPageTest, PresetsFromTheListAndTheButtons) {
  QComboBox* list = layout_->preset_list();
  EXPECT_EQ(list->itemText(0), " Bitte wählen Sie eine Voreinstellung");
  Choose(list, QStringLiteral("Waldgrün"));
  EXPECT_EQ(lay().AsString(QStringLiteral("FarbeTitelHinter")), "#1e5631");
  EXPECT_EQ(lay().AsString(QStringLiteral("PresetName")), "Waldgrün");
  PickColour(layout_, "FooterFarbe", QColor(0x12, 0x34, 0x56));
  interaction_.Queue(std::optional<QString>(QStringLiteral("Mein Grün")));
  QTest::mouseClick(layout_->findChild<QPushButton*>(QStringLiteral("PresetSpeichern")),
                    Qt::LeftButton);
  EXPECT_EQ(list->currentText(), "Mein Grün");
  EXPECT_EQ(Stored("SELECT FooterFarbe FROM presets WHERE Name = 'Mein Grün'").toString(),
            "#123456");
  interaction_.Queue(base::Button::kYes);
  QTest::mouseClick(layout_->findChild<QPushButton*>(QStringLiteral("PresetLoeschen")),
                    Qt::LeftButton);
  EXPECT_EQ(interaction_.texts().last(),
            "Wollen Sie wirklich die Voreinstellung Mein Grün löschen?");
  EXPECT_EQ(list->findText(QStringLiteral("Mein Grün")), -1);
  EXPECT_FALSE(interaction_.answers_left());
}

TEST_F(LayoutPageTest, BrandBandRefusesTooFewAndTheColourGoesIntoTheRecord) {
  editor_->ShowPage(store::page::kLayout2);
  for (const char* make : {"Audi", "BMW", "Opel", "Ford"})
    partner_->brand(QString::fromLatin1(make))->click();
  EXPECT_TRUE(interaction_.shown().isEmpty());
  EXPECT_EQ(Stored("SELECT HeaderOpel FROM allgemeina").toInt(), 1);
  partner_->brand(QStringLiteral("Ford"))->click();
  ASSERT_EQ(interaction_.shown().size(), 1);
  EXPECT_EQ(interaction_.shown().front().caption, "Karvista");
  EXPECT_EQ(interaction_.shown().front().text,
            "Es müssen aus rechtlichen Gründen mindestens 4 Marken ausgewählt sein.");
  EXPECT_TRUE(partner_->brand(QStringLiteral("Ford"))->isChecked());
  EXPECT_EQ(Stored("SELECT HeaderFord FROM allgemeina").toInt(), 1);

  PickColour(partner_, "HeaderBalkenFarbe", QColor(0xab, 0xcd, 0xef));
  EXPECT_EQ(lay().AsString(QStringLiteral("HeaderBalkenFarbe")), "#abcdef");
  // A cancelled colour dialog changes nothing.
  partner_->colour_chooser = [](const QColor&, const QString&) { return std::optional<QColor>(); };
  QTest::mouseClick(partner_->colour_button(QStringLiteral("HeaderBalkenFarbe")), Qt::LeftButton);
  EXPECT_EQ(lay().AsString(QStringLiteral("HeaderBalkenFarbe")), "#abcdef");
}

}  // namespace
}  // namespace karvista::gui
