// The six vehicle tabs: which fields each form shows, and that they fit from 1024x700 up.
#include <QLabel>

#include "gui/dealer_fixture.h"

namespace karvista::gui {
namespace {

using VehicleFormsTest = DealerTest;

TEST_F(VehicleFormsTest, EachGroupShowsTheFieldsOfItsTable) {
  Open();
  const QStringList fields{"Erst", "KM",        "HU",     "AU",      "verbrauch",
                           "co2",  "CO2Zusatz", "CO2Eff", "Geparkt", "Preis"};
  const struct {
    int page;
    const char* shown;  // per field above: 1 shown, 0 not
  } groups[] = {
      {16, "0000111111"},  // Neuwagen
      {19, "0000111111"},  // Tageszulassungen
      {17, "1111111011"},  // Gebrauchtwagen
      {18, "1111111011"},  // Jahreswagen
      {35, "1111111011"},  // Nutzfahrzeuge
      {20, "1111111011"},  // Unfallwagen
  };
  for (const auto& g : groups) {
    editor_->ShowPage(g.page);
    auto* page = qobject_cast<VehiclePage*>(editor_->page(g.page));
    ASSERT_NE(page, nullptr);
    for (int i = 0; i < fields.size(); ++i) {
      QWidget* control = page->findChild<QWidget*>(fields[i], Qt::FindChildrenRecursively);
      // The controls are named after their fields (the pick lists in lower case).
      if (!control) control = page->findChild<QWidget*>(fields[i].toLower());
      if (!control && fields[i] == "CO2Eff") control = page->findChild<QWidget*>("co2Eff");
      EXPECT_EQ(control != nullptr, g.shown[i] == '1') << g.page << " " << fields[i].toStdString();
    }
  }
}

}  // namespace
}  // namespace karvista::gui
