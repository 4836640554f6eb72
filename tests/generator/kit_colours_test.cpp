// The kit's fixed style sheets may carry no colour of their own that the dealer's generated
// sheet (css/varN.css, loaded after them) does not set for the same selector and property:
// otherwise a dealer's colour scheme shows a stranger's red line or blue button.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <set>
#include <string>
#include <vector>

namespace {

struct Declaration {
  QString selector;
  QString property;
  QString value;
};

QString ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

QString Simplified(const QString& s) { return s.simplified(); }

// Every declaration of every rule, one entry per selector of a selector list. Rules inside
// @media blocks count like top-level ones.
std::vector<Declaration> Declarations(QString css) {
  css.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"),
                                QRegularExpression::DotMatchesEverythingOption));
  std::vector<Declaration> out;
  qsizetype pos = 0;
  while (true) {
    const qsizetype open = css.indexOf(QLatin1Char('{'), pos);
    if (open < 0) break;
    QString prelude = css.mid(pos, open - pos);
    prelude = prelude.mid(prelude.lastIndexOf(QLatin1Char(';')) + 1);
    prelude.remove(QLatin1Char('}'));
    if (prelude.trimmed().startsWith(QLatin1Char('@'))) {  // @media: read its rules
      pos = open + 1;
      continue;
    }
    const qsizetype close = css.indexOf(QLatin1Char('}'), open);
    if (close < 0) break;
    const QStringList selectors = prelude.split(QLatin1Char(','));
    for (const QString& item : css.mid(open + 1, close - open - 1).split(QLatin1Char(';'))) {
      const qsizetype colon = item.indexOf(QLatin1Char(':'));
      if (colon < 0) continue;
      for (const QString& sel : selectors)
        out.push_back({Simplified(sel), item.left(colon).trimmed().toLower(),
                       Simplified(item.mid(colon + 1))});
    }
    pos = close + 1;
  }
  return out;
}

// The colour slots a property sets: "color", "background", or the border sides / outline.
std::set<QString> Slots(const QString& p) {
  if (p == QLatin1String("color")) return {p};
  if (p == QLatin1String("background") || p == QLatin1String("background-color"))
    return {QStringLiteral("background")};
  if (p == QLatin1String("border") || p == QLatin1String("border-color"))
    return {QStringLiteral("border-top"), QStringLiteral("border-right"),
            QStringLiteral("border-bottom"), QStringLiteral("border-left")};
  static const QRegularExpression side(
      QStringLiteral("^(border-(top|right|bottom|left))(-color)?$"));
  const QRegularExpressionMatch m = side.match(p);
  if (m.hasMatch()) return {m.captured(1)};
  if (p.startsWith(QLatin1String("outline"))) return {QStringLiteral("outline")};
  if (p == QLatin1String("box-shadow")) return {p};
  return {};
}

// A fixed colour in a value. Neutral and so allowed: no colour at all, transparent, inherit,
// currentColor (and mixtures of these), and a translucent pure black shadow, which darkens any
// dealer's background alike.
bool HasFixedColour(const QString& property, const QString& value) {
  QString v = value.toLower();
  if (property == QLatin1String("box-shadow"))
    v.remove(QRegularExpression(QStringLiteral("rgba\\(\\s*0\\s*,\\s*0\\s*,\\s*0\\s*,[^)]*\\)")));
  static const QRegularExpression colour(QStringLiteral(
      "#[0-9a-f]{3,8}\\b|\\b(rgba?|hsla?|hwb|lab|lch|oklab|oklch)\\(|\\b(white|black|red|green|"
      "blue|gray|grey|silver|navy|maroon|orange|yellow|purple|teal|olive|lime|aqua|fuchsia)\\b"));
  return colour.match(v).hasMatch();
}

struct Layout {
  int number;
  const char* golden;  // the generated sheet of a golden site
  std::vector<const char*> kit;
};

TEST(KitColours, EveryKitColourIsSetByTheDealersSheet) {
  const QString css = QStringLiteral(TEST_DATA_DIR "/../../share/webspace/css/");
  const std::vector<Layout> layouts = {
      {2,
       "stylesheet_normal",
       {"layout2.css", "layout-common.css", "text2.css", "text-common.css", "menu2.css"}},
      {3,
       "stylesheet_untermenu",
       {"layout3.css", "layout-common.css", "text3.css", "text-common.css", "menu3.css"}},
      {4,
       "stylesheet_quer",
       {"layout4.css", "layout-common.css", "text4.css", "text-common.css", "menu4.css"}},
  };
  for (const Layout& layout : layouts) {
    const QString var_path = QStringLiteral(TEST_DATA_DIR "/sites/%1/site/css/var%2.css")
                                 .arg(QLatin1String(layout.golden))
                                 .arg(layout.number);
    const QString var_text = ReadFile(var_path);
    ASSERT_FALSE(var_text.isEmpty()) << var_path.toStdString();
    std::set<std::pair<QString, QString>> dealer;  // selector, slot
    for (const Declaration& d : Declarations(var_text))
      for (const QString& slot : Slots(d.property)) dealer.insert({d.selector, slot});
    for (const char* name : layout.kit) {
      const QString text = ReadFile(css + QLatin1String(name));
      ASSERT_FALSE(text.isEmpty()) << name;
      for (const Declaration& d : Declarations(text)) {
        if (!HasFixedColour(d.property, d.value)) continue;
        for (const QString& slot : Slots(d.property))
          EXPECT_TRUE(dealer.count({d.selector, slot}))
              << name << ": \"" << d.selector.toStdString() << " {" << d.property.toStdString()
              << ": " << d.value.toStdString() << "}\" is not set by var" << layout.number
              << ".css";
      }
    }
  }
}

// The reader itself: a colour hidden in a list, a shorthand or a media block is found, and
// neutral values pass.
TEST(KitColours, ReaderFindsColoursInListsAndMediaBlocks) {
  const std::vector<Declaration> d = Declarations(QStringLiteral(
      "@charset \"utf-8\";\n@import url(\"x.css\");\n/* a {color:red} */\n"
      "a, b  c {border-left: 1px solid #abc}\n@media print { body { background: #fff; } }"));
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[1].selector, QStringLiteral("b c"));
  EXPECT_EQ(d[2].selector, QStringLiteral("body"));
  EXPECT_EQ(Slots(QStringLiteral("border-left-color")),
            std::set<QString>{QStringLiteral("border-left")});
  EXPECT_TRUE(
      HasFixedColour(QStringLiteral("border"), QStringLiteral("1px solid rgba(255,255,255,0.4)")));
  EXPECT_TRUE(
      HasFixedColour(QStringLiteral("outline"), QStringLiteral("2px solid rgba(0,0,0,0.2)")));
  EXPECT_FALSE(HasFixedColour(QStringLiteral("box-shadow"),
                              QStringLiteral("0 4px 12px rgba(0, 0, 0, 0.2)")));
  EXPECT_FALSE(HasFixedColour(QStringLiteral("border"), QStringLiteral("3px solid transparent")));
  EXPECT_FALSE(HasFixedColour(QStringLiteral("border-color"),
                              QStringLiteral("color-mix(in srgb, currentColor 25%, transparent)")));
  EXPECT_FALSE(HasFixedColour(QStringLiteral("border"), QStringLiteral("0 none")));
}

}  // namespace
