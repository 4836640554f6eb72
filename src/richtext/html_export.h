#pragma once

#include <QString>

namespace karvista::richtext {

struct Document;

// The two sites a page text is written into; they differ only in a few text macros.
enum class HtmlVariant { kDesktop, kMobile };

// Converts the stored content of a rich-text memo field (RTF, or plain text as the stock
// import writes it) into an HTML body fragment: one line per paragraph, lines separated by
// CR LF, text macros expanded (grey ones first), legacy font sizes rewritten to em sizes.
QString RichTextToHtml(const QString& stored_text, HtmlVariant variant);

// The export alone, before macros and size rewriting: character sizes appear as
// <font size="1"> .. <font size="7">, colours as <font color="#rrggbb">, "<", ">" and "&"
// of the text as references; macro texts in double braces pass through unchanged.
QString DocumentToHtmlFragment(const Document& document);

// The classic HTML size (1..7) of a character size given in half points.
int HtmlFontSize(int half_points);

// Rewrites every <font size="N" of a fragment to the em size the site's style sheets expect.
QString RewriteLegacyFontSizes(const QString& html);

}  // namespace karvista::richtext
