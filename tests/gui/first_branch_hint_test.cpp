// The first start on an empty data directory: "Erste Filiale anlegen" says what the
// identifier is.
#include <QLabel>
#include <QLineEdit>

#include "gui/branches/first_branch_dialog.h"
#include "gui/dealer_fixture.h"

namespace karvista::gui {
namespace {

TEST(FirstBranchHintTest, TheIdentifierIsExplainedUnderItsFieldWithAnExample) {
  karvista::testing::TempDir dir;
  base::IniFile settings(dir.File("Qel.dat"));
  base::ScriptedInteraction interaction;
  FirstBranchDialog dialog(settings, dir.path(), interaction);
  dialog.show();
  auto* field = dialog.findChild<QLineEdit*>("EditKennung");
  ASSERT_NE(field, nullptr);
  QString hint;
  for (QLabel* l : dialog.findChildren<QLabel*>())
    if (l->isVisible() && l->geometry().top() > field->geometry().top()) hint += l->text() + " ";
  for (const char* part :
       {"Kundennummer", "17 Zeichen", "ersten fünf Zeichen", "10001SONNENTAL001"})
    EXPECT_TRUE(hint.contains(QString::fromUtf8(part))) << part << ": " << hint.toStdString();
  EXPECT_FALSE(field->placeholderText().isEmpty());
  // Typing shows how far the identifier is.
  field->setFocus();
  QTest::keyClicks(field, "10001");
  auto* count = dialog.findChild<QLabel*>("KennungZeichen");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->text(), QStringLiteral("5 von 17 Zeichen"));
}

}  // namespace
}  // namespace karvista::gui
