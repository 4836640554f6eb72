#include "assist/help_assistant.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>

namespace karvista::assist {
namespace {

struct TopicCase {
  int topic;
  const char* caption;
  const char* prefix;
  int steps;
  QSize size;
};
void PrintTo(const TopicCase& c, std::ostream* os) { *os << "topic " << c.topic; }

class HelpTopicTest : public ::testing::TestWithParam<TopicCase> {};

TEST_P(HelpTopicTest, CaptionPrefixStepsAndPictures) {
  const TopicCase& c = GetParam();
  const HelpTopic topic = HelpAssistantTopic(c.topic);
  EXPECT_EQ(topic.caption, QString::fromUtf8(c.caption));
  EXPECT_EQ(topic.picture_prefix, QString::fromUtf8(c.prefix));
  EXPECT_EQ(topic.window_size, c.size);
  ASSERT_EQ(topic.steps.size(), c.steps);
  for (int n = 1; n <= c.steps; ++n) {
    const HelpStep& step = topic.steps.at(n - 1);
    EXPECT_EQ(step.title, QStringLiteral("Schritt %1").arg(n));
    EXPECT_EQ(step.picture_file, QString::fromUtf8(c.prefix) + QString::number(n) + ".jpg");
    EXPECT_GT(step.text.size(), 60);
    // Every guide picture is delivered with the program and is a real JPEG.
    const QString path = HelpPictureDirectory() + step.picture_file;
    EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_FALSE(QImage(path, "JPEG").isNull()) << path.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Topics, HelpTopicTest,
    ::testing::Values(TopicCase{0, "Assistent-Ungen\xC3\xBCgende Rechte", "QVAdmin", 3, QSize()},
                      TopicCase{1, "Google-Maps-Assistent", "QMXGoogle", 4, QSize(950, 800)},
                      TopicCase{7, "Assistent-Ungen\xC3\xBCgende Rechte", "QVAdmin", 3, QSize()}));

TEST(HelpTopicTest, InstructionsNameWhatTheUserClicks) {
  const HelpTopic admin = HelpAssistantTopic(HelpTopicId::kAdministratorRights);
  const QString all = admin.steps.at(0).text + admin.steps.at(1).text + admin.steps.at(2).text;
  for (const char* word : {"Eigenschaften", "Kompatibilit\xC3\xA4t",
                           "Programm als Administrator ausf\xC3\xBChren", "OK", "Fertig"}) {
    EXPECT_TRUE(all.contains(QString::fromUtf8(word))) << word;
  }
  const HelpTopic maps = HelpAssistantTopic(HelpTopicId::kGoogleMaps);
  QString map_text;
  for (const HelpStep& s : maps.steps) map_text += s.text;
  EXPECT_TRUE(map_text.contains("Eingebettete Karte anpassen und Vorschau anzeigen"));
  EXPECT_TRUE(map_text.contains("440"));
}

TEST(HelpAssistantNavigationTest, ButtonsMoveByOneAndStopAtTheEnds) {
  HelpAssistantNavigation nav(HelpAssistantTopic(1));
  EXPECT_EQ(nav.step(), 1);
  EXPECT_FALSE(nav.can_go_back());
  EXPECT_TRUE(nav.can_go_forward());
  nav.Move(-1);
  EXPECT_EQ(nav.step(), 1);
  nav.Move(+1);
  nav.Move(+1);
  nav.Move(+1);
  EXPECT_EQ(nav.step(), 4);
  EXPECT_EQ(nav.current().title, QStringLiteral("Schritt 4"));
  EXPECT_TRUE(nav.current_picture_path().endsWith("help/QMXGoogle4.jpg"));
  EXPECT_TRUE(nav.can_go_back());
  EXPECT_FALSE(nav.can_go_forward());
  nav.Move(+1);
  EXPECT_EQ(nav.step(), 4);
  nav.Move(-1);
  EXPECT_EQ(nav.step(), 3);
}

}  // namespace
}  // namespace karvista::assist
