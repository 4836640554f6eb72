#pragma once

#include <QString>
#include <QStringList>

namespace karvista::generator {

// A plain field text placed into a page, in element content or inside an attribute value:
// "&", '"', "<" and ">" become character references. A vehicle called 18" Alufelgen cannot
// end the attribute, and a name that arrives with markup from the stock import ("<script>",
// "<?php") is shown as text instead of running in the browser or on the web server. Rich
// texts bring their own HTML; raw HTML is what the Script macro is for.
QString Html(const QString& text);
inline QString Attr(const QString& text) { return Html(text); }
// Each line of a plain memo (split at CR LF) as Html().
QStringList HtmlLines(const QString& memo);

// Data-made HTML that goes into a page as it stands (a rich text's fragment, the Script
// macro): "<?" becomes "&lt;?", so no text from the tables ever opens PHP code on the web
// server. The pages' own PHP blocks are written by the generator, never through this.
QString WithoutPhp(const QString& html);

// The extension of a stored file path with its dot (".jpg"), as stored; Windows and
// Unix separators both end the folder part. Empty when the name has none.
QString FileExtension(const QString& path);
// The file name of a stored path without its folders.
QString FileNameOfPath(const QString& path);

// An opening time: a whole number gets two digits ("8" -> "08"), any other text stays.
QString OpeningTime(const QString& text);

// A formatted page text (RTF or plain) as HTML lines, text macros expanded.
QStringList FormattedTextLines(const QString& stored_text, bool mobile = false);

// "http://" in front of an address without scheme.
QString WithScheme(const QString& url);

}  // namespace karvista::generator
