#include "editor/pick_lists.h"

#include <gtest/gtest.h>

namespace karvista::editor {
namespace {

TEST(PickListsTest, FixedChoicesOfTheEditor) {
  const PickLists& p = EditorPickLists();
  EXPECT_EQ(p.layouts,
            (QStringList{"Classic", "Modern Normal", "Modern Untermenu", "Modern Quer"}));
  EXPECT_EQ(p.picture_positions, (QStringList{"Links", "Rechts", "Mitte"}));
  EXPECT_EQ(p.co2_classes, (QStringList{"--", "A+", "A", "B", "C", "D", "E", "F", "G"}));
  const QString margin = QString::fromUtf8("gem\xC3\xA4\xC3\x9F \xC2\xA7 25a USTG");
  EXPECT_EQ(p.vat_notes, (QStringList{margin, "ges. MWSt ausweisbar"}));
  EXPECT_EQ(p.vat_notes_used,
            (QStringList{margin, "ges. MWSt ausweisbar", "ges.MWSt nicht ausweisbar"}));
  EXPECT_EQ(p.vat_notes_year_old,
            (QStringList{margin, "ges. MWSt ausweisbar", "ges. MWSt nicht ausweisbar"}));
  ASSERT_EQ(p.legal_forms.size(), 18);
  EXPECT_EQ(p.legal_forms.first(), QStringLiteral("Einzelunternehmer"));
  EXPECT_EQ(p.legal_forms.at(8),
            QString::fromUtf8("UG (haftungsbeschr\xC3\xA4nkt) (ohne reglementierte Berufe)"));
  EXPECT_EQ(p.legal_forms.last(), QStringLiteral("sonstige Rechtsform"));
  EXPECT_EQ(p.menu_border_styles.size(), 9);
  EXPECT_EQ(p.menu_border_styles.at(5), QString::fromUtf8("gepr\xC3\xA4gter Rand"));
  EXPECT_EQ(p.menu_positions, (QStringList{"Links", "Rechts"}));
  EXPECT_EQ(p.button_positions, (QStringList{"Verteilt", "Mitte", "Links", "Rechts"}));
}

}  // namespace
}  // namespace karvista::editor
