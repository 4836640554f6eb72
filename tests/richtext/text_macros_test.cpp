#include "richtext/text_macros.h"

#include <gtest/gtest.h>

#include "richtext/embed_hosts.h"

namespace karvista::richtext {
namespace {

struct MacroCase {
  const char* name;
  QString html;
  HtmlVariant variant;
  QString expected;
};

const QString kLikeQuery = QStringLiteral(
    "?href=http://www.facebook.com/autohaus&amp;send=false&amp;layout=standard"
    "&amp;width=450&amp;show_faces=false&amp;action=recommend"
    "&amp;colorscheme=light&amp;font=arial&amp;height=35\"");
const QString kLikeFrame =
    QStringLiteral("<iframe src=\"") + kSocialLikeButtonUrl + kLikeQuery +
    QStringLiteral(
        " scrolling=\"no\" frameborder=\"0\" style=\"border:none; overflow:hidden; "
        "width:450px; height:35px;\"");

QString BoxFrame(const QString& style_width) {
  return QStringLiteral("<iframe src=\"") + kSocialLikeBoxUrl +
         QStringLiteral(
             "?href=http://fb.com/a&amp;width=300&amp;height=500&amp;show_faces=true"
             "&amp;border_color&amp;stream=false&amp;header=false\"") +
         QStringLiteral(
             " scrolling=\"no\" frameborder=\"0\" style=\"border:none; "
             "overflow:hidden; ") +
         style_width + QStringLiteral(" height:500px;\"");
}

QString TwoBranches(const QString& frame) {
  return QStringLiteral("<!--[if IE]>") + frame +
         QStringLiteral(" allowTransparency=\"true\"></iframe><![endif]--><!--[if !IE]>-->") +
         frame + QStringLiteral("></iframe><!--<![endif]-->");
}

class MacroTest : public ::testing::TestWithParam<MacroCase> {};

TEST_P(MacroTest, Expands) {
  EXPECT_EQ(ExpandTextMacros(GetParam().html, GetParam().variant), GetParam().expected);
}

const auto kD = HtmlVariant::kDesktop;
const auto kM = HtmlVariant::kMobile;

INSTANTIATE_TEST_SUITE_P(
    Cases, MacroTest,
    ::testing::Values(
        MacroCase{"mail_with_text", "x {{Mail,info@a.de,Schreiben}} y", kD,
                  "x <a href=\"mailto:info@a.de\">Schreiben</a> y"},
        MacroCase{"mail_address_only", "{{Mail,info@a.de}}", kD,
                  "<a href=\"mailto:info@a.de\">info@a.de</a>"},
        MacroCase{"mail_empty_text", "{{Mail,info@a.de,}}", kD,
                  "<a href=\"mailto:info@a.de\">info@a.de</a>"},
        MacroCase{"link_without_scheme", "{{Link,www.a.de,Start}}", kD,
                  "<a href=\"http://www.a.de\" target=\"_blank\">Start</a>"},
        MacroCase{"link_with_scheme", "{{Link,http://www.a.de/x?y=1,Start}}", kD,
                  "<a href=\"http://www.a.de/x?y=1\" target=\"_blank\">Start</a>"},
        MacroCase{"link_https", "{{Link,https://www.a.de,Start}}", kD,
                  "<a href=\"https://www.a.de\" target=\"_blank\">Start</a>"},
        MacroCase{"link_without_text", "{{Link,www.a.de}}", kD,
                  "<a href=\"http://www.a.de\" target=\"_blank\"></a>"},
        MacroCase{"like_button", "{{FBLike,http://www.facebook.com/autohaus,450,1}}", kD,
                  TwoBranches(kLikeFrame)},
        MacroCase{"like_box_desktop", "{{FBBox,http://fb.com/a,300,500,1,0}}", kD,
                  TwoBranches(BoxFrame("width:300px;"))},
        MacroCase{"like_box_mobile", "{{FBBox,http://fb.com/a,300,500,1,0}}", kM,
                  TwoBranches(BoxFrame("width:100%;"))},
        MacroCase{"video", "{{YouTube,https://www.youtube.com/embed/xyz,420,315}}", kD,
                  "<iframe width=\"420\" height=\"315\" "
                  "src=\"https://www.youtube.com/embed/xyz?rel=0&autoplay=1\" frameborder=\"0\" "
                  "allowfullscreen></iframe>"},
        MacroCase{
            "video_with_rel", "{{YouTube,https://y.com/embed/xyz?rel=0,1,2}}", kD,
            "<iframe width=\"1\" height=\"2\" src=\"https://y.com/embed/xyz?rel=0&autoplay=1\" "
            "frameborder=\"0\" allowfullscreen></iframe>"},
        MacroCase{"video_with_both", "{{YouTube,https://y.com/e/x?rel=0&autoplay=1,1,2}}", kD,
                  "<iframe width=\"1\" height=\"2\" src=\"https://y.com/e/x?rel=0&autoplay=1\" "
                  "frameborder=\"0\" allowfullscreen></iframe>"},
        MacroCase{"video_mobile", "{{YouTube,https://y.com/e/x,1,2}}", kM,
                  "\t<div class=\"responsive-video\"><iframe width=\"1\" height=\"2\" "
                  "src=\"https://y.com/e/x?rel=0&autoplay=1\" frameborder=\"0\" "
                  "allowfullscreen></iframe></div>"},
        MacroCase{"script_keeps_commas", "{{Script,<script>f(1,2);</script>}}", kD,
                  "<script>f(1,2);</script>"},
        MacroCase{"grey_marker", "a<font color=\"#808080\">{{Mail,x@y.de}}</font>b", kD,
                  "a<a href=\"mailto:x@y.de\">x@y.de</a>b"},
        MacroCase{"grey_text_around_macro", "<font color=\"#808080\">{{Mail,x@y.de}} mehr</font>",
                  kD, "<font color=\"#808080\"><a href=\"mailto:x@y.de\">x@y.de</a> mehr</font>"},
        MacroCase{"unknown_kind", "a {{Unbekannt,1,2}} b", kD, "a Unbekannt,1,2 b"},
        MacroCase{"kind_without_comma", "{{Mail}}", kD, "Mail"},
        MacroCase{"empty_macro", "{{}}", kD, ""},
        MacroCase{"kind_any_case", "{{mail,a@b.de}}", kD, "<a href=\"mailto:a@b.de\">a@b.de</a>"},
        MacroCase{"unclosed", "a {{Mail,x@y.de", kD, "a {{Mail,x@y.de"},
        MacroCase{"script_writing_braces", "{{Script,{{Mail,a}}}} z", kD, "{{Mail,a}} z"},
        MacroCase{"two_in_a_row", "{{Mail,a@b.de}}{{Link,c.de,C}}", kD,
                  "<a href=\"mailto:a@b.de\">a@b.de</a><a href=\"http://c.de\" "
                  "target=\"_blank\">C</a>"},
        MacroCase{"no_macro", "Preis {nur} heute", kD, "Preis {nur} heute"}),
    [](const ::testing::TestParamInfo<MacroCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace karvista::richtext
