#include "editor/embed_wizard.h"

#include <gtest/gtest.h>

namespace karvista::editor {
namespace {

struct YouTubeCase {
  const char* in;
  const char* out;
};

class YouTubeTest : public ::testing::TestWithParam<YouTubeCase> {};

TEST_P(YouTubeTest, Normalises) {
  EXPECT_EQ(NormaliseYouTubeUrl(QString::fromUtf8(GetParam().in)),
            QString::fromUtf8(GetParam().out));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, YouTubeTest,
    ::testing::Values(
        YouTubeCase{"https://www.youtube.com/embed/abc123?rel=0",
                    "https://www.youtube.com/embed/abc123"},
        YouTubeCase{"http://www.youtube.com/embed/abc123", "http://www.youtube.com/embed/abc123"},
        YouTubeCase{"http://www.youtube.com/watch?v=abc123&feature=share&t=10",
                    "https://www.youtube.com/embed/abc123"},
        YouTubeCase{"http://www.youtube.com/watch?v=abc123",
                    "https://www.youtube.com/embed/abc123"},
        YouTubeCase{"http://www.youtube.com/v/abc123?version=3",
                    "https://www.youtube.com/embed/abc123"},
        YouTubeCase{"http://youtu.be/abc123", "https://www.youtube.com/embed/abc123"}));

struct MarkerCase {
  EmbedInput in;
  QString marker;
  QStringList errors;
};

EmbedInput In(EmbedKind kind, const char* url, const char* w = "", const char* h = "") {
  EmbedInput in;
  in.kind = kind;
  in.url = QString::fromUtf8(url);
  in.width = QString::fromUtf8(w);
  in.height = QString::fromUtf8(h);
  return in;
}

class MarkerTest : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(MarkerTest, ChecksAndBuilds) {
  const EmbedResult r = BuildEmbedMarker(GetParam().in);
  EXPECT_EQ(r.errors, GetParam().errors);
  EXPECT_EQ(r.marker, GetParam().marker);
}

const QString kWidth = "Bitte geben Sie eine Zahl in das Feld Breite ein";
const QString kHeight = "Bitte geben Sie eine Zahl in das Feld Höhe ein";

MarkerCase Box() {
  EmbedInput in = In(EmbedKind::kFacebookBox, "https://facebook.com/autohaus", "300", "400");
  in.faces = true;
  return {in, "{{FBBox,https://facebook.com/autohaus,300,400,1,0}}", {}};
}
MarkerCase Like() {
  EmbedInput in = In(EmbedKind::kFacebookLike, "facebook.com/autohaus", "450");
  in.like_action = 1;
  return {in, "{{FBLike,http://facebook.com/autohaus,450,1}}", {}};
}
MarkerCase Script() {
  EmbedInput in = In(EmbedKind::kScript, "");
  in.script = QStringList{"<script>", "a();", "</script>"};
  return {in, "{{Script,<script>a();</script>}}", {}};
}
MarkerCase EmptyScript() {
  EmbedInput in = In(EmbedKind::kScript, "");
  in.script = QStringList{"  ", ""};
  return {in, "", {"Bitte geben Sie ein Spript ein"}};
}
MarkerCase Mail(const char* address, const char* marker, QStringList errors) {
  EmbedInput in = In(EmbedKind::kMail, address);
  in.text = "Schreiben Sie uns";
  return {in, QString::fromUtf8(marker), errors};
}
MarkerCase Link(const char* url, const char* marker, QStringList errors) {
  EmbedInput in = In(EmbedKind::kLink, url);
  in.text = "Hersteller";
  return {in, QString::fromUtf8(marker), errors};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkerTest,
    ::testing::Values(
        Like(), Box(),
        MarkerCase{In(EmbedKind::kFacebookLike, "facebook.com/a", "abc"), "", {kWidth}},
        MarkerCase{
            In(EmbedKind::kFacebookBox, "facebook.com/a", "abc", "x"), "", {kWidth, kHeight}},
        MarkerCase{In(EmbedKind::kYouTube, "www.youtube.com/watch?v=xyz&t=1", "560", "315"),
                   "{{YouTube,https://www.youtube.com/embed/xyz,560,315}}",
                   {}},
        MarkerCase{In(EmbedKind::kYouTube, "https://youtu.be/xyz", "Breite", "315"), "", {kWidth}},
        Script(), EmptyScript(),
        Mail("info@autohaus.de", "{{Mail,info@autohaus.de,Schreiben Sie uns}}", {}),
        Mail("Bitte geben Sie hier die Mailadresse ein", "",
             {"Bitte geben Sie eine Mailadresse ein"}),
        Link("http://hersteller.de", "{{Link,http://hersteller.de,Hersteller}}", {}),
        Link("Bitte geben Sie hier die URL ein", "", {"Bitte geben Sie eine URL ein"})));

TEST(EmbedWizard, ChoicesInDialogOrder) {
  EXPECT_EQ(EmbedKindChoices(), (QStringList{"Facebook Like", "Facebook Box", "Youtube",
                                             "eigenes Script", "Mail", "Link"}));
}

}  // namespace
}  // namespace karvista::editor
