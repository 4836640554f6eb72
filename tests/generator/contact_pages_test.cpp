#include "generator/contact_pages.h"

#include <gtest/gtest.h>

#include "generator/golden.h"
#include "generator/server_files.h"
#include "generator/site_builders.h"
#include "generator/writer_run.h"

namespace karvista::generator {
namespace {

using testing::WriterRun;

MemorySiteSource ContactSite(bool parts, bool subjects = true) {
  MemorySiteSource s;
  testing::AddDealerRecords(s, QStringLiteral("Modern Normal"));
  testing::AddStandardMenu(s, {0}, false);
  s.SetSingle("allgemein", {{"KontaktHeader", "Kontakt"}});
  s.SetSingle("kontakt", {{"KontaktText", "Wir antworten innerhalb eines Werktags."},
                          {"Anfrage", "Ihre Anfrage an uns"},
                          {"Teile", parts},
                          {"Teileanfrage", "Teileanfrage \"online\""}});
  s.CreateTable("betreff");
  if (subjects) {
    s.Add("betreff", {{"Text", "Probefahrt"}});
    s.Add("betreff", {{"Text", "Inzahlungnahme"}});
  }
  return s;
}

struct GoldenCase {
  const char* name;
  bool preview;
  bool parts;
};

// Shown by gtest in place of the case's bytes.
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << "golden site " << c.name; }

class ContactGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(ContactGoldenTest, WritesTheContactPages) {
  const MemorySiteSource source = ContactSite(GetParam().parts);
  testing::TimeZoneScope zone("Europe/Berlin");
  WriterRun run(source, GetParam().preview);
  WriteSitemapStart(*run.ctx);
  WriteContactPages(*run.ctx);
  WriteSitemapEnd(*run.ctx);
  EXPECT_TRUE(testing::MatchesGoldenSite(run.site(), QString::fromUtf8(GetParam().name)));
}

INSTANTIATE_TEST_SUITE_P(GoldenSites, ContactGoldenTest,
                         ::testing::Values(GoldenCase{"contact_preview", true, false},
                                           GoldenCase{"contact_parts_publish", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContactPagesTest, BothFormsPostToTheStandInPageInPreview) {
  const MemorySiteSource source = ContactSite(true);
  WriterRun run(source, true);
  WriteContactPages(*run.ctx);
  const QString page = run.Text("meinung.htm");
  EXPECT_EQ(page.count("action=\"nomail.htm\""), 2);
  EXPECT_FALSE(page.contains("qv2mail.php"));
  EXPECT_TRUE(run.Exists("nomail.htm"));
  EXPECT_TRUE(run.Exists("mail.htm"));
  // With the parts form the general form has no privacy fieldset; the parts form follows.
  EXPECT_FALSE(page.contains("<LEGEND>Datenschutzerklärung</LEGEND>"));
  EXPECT_LT(page.indexOf("name=\"Form\""), page.indexOf("name=\"FormT\""));
  EXPECT_LT(page.indexOf("</FORM>"), page.indexOf("name=\"FormT\""));
}

TEST(ContactPagesTest, PublishingPostsToTheMailScriptAndWritesNoStandIn) {
  const MemorySiteSource source = ContactSite(false);
  WriterRun run(source, false);
  WriteContactPages(*run.ctx);
  EXPECT_EQ(run.Text("meinung.php").count("action=\"qv2mail.php\""), 1);
  EXPECT_FALSE(run.Text("meinung.php").contains("FormT"));
  EXPECT_TRUE(run.Exists("mail.php"));
  EXPECT_FALSE(run.Exists("nomail.htm"));
}

TEST(ContactPagesTest, WithoutSubjectsOnlyThePromptIsOffered) {
  const MemorySiteSource source = ContactSite(false, false);
  WriterRun run(source, true, QStringLiteral("00000"));
  WriteContactPages(*run.ctx);
  const QString page = run.Text("meinung.htm");
  EXPECT_TRUE(
      page.contains("<select size=\"1\" name=\"betreff\" tabindex=\"1\" id=\"anrede\">\r\n"
                    "<option selected>Bitte wählen Sie den Betreff Ihrer Mail</option>\r\n"
                    "</select>\r\n"));
  EXPECT_TRUE(page.contains("<input type=\"hidden\" name=\"empfaenger\" value=\"00000\">"));
}

}  // namespace
}  // namespace karvista::generator
