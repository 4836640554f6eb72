#pragma once

#include <QString>
#include <QStringList>

#include "generator/generation_context.h"

namespace karvista::generator {

// The content pages; each opens its file, fills the page keyword list, writes the frame
// around its centre column and closes the file. The driver calls the optional ones only
// for active pages.
void WriteHomePage(GenerationContext& ctx);
void WriteHausPage(GenerationContext& ctx);
void WriteTeamPage(GenerationContext& ctx);
void WriteServicePage(GenerationContext& ctx);
void WriteWarrantyPage(GenerationContext& ctx);
void WriteDirectionsPage(GenerationContext& ctx);
void WriteLinksPage(GenerationContext& ctx);
void WriteFreePage(GenerationContext& ctx, const QString& number);     // "1".."14" or "sec1"
void WriteGalleryPage(GenerationContext& ctx, const QString& number);  // "1"
void WriteImprintPage(GenerationContext& ctx);
void WritePrivacyPage(GenerationContext& ctx);
void WriteErrorPage(GenerationContext& ctx);
void WriteSitemapPage(GenerationContext& ctx);

// The legal-form suffix the imprint puts after the company name ("" when none).
QString LegalFormSuffix(const QString& legal_form);
// The lines of the imprint text, from the company name to the liability note; each line
// but the last ends in line_break ("<br />" on the desktop pages, "<br>" on the mobile ones).
QStringList ImprintLines(const GenerationContext& ctx, const QString& line_break);
// The privacy statement `ds` of allgemein as escaped lines: a plain memo, though an older
// editor stored it as RTF, which is read as its text, so the page never shows RTF code.
QStringList PrivacyLines(const GenerationContext& ctx);

// The class attribute of a picture by its position `bl`, and the width available to it.
QString PositionClass(const QString& bl);
int PictureWidthFor(const GenerationContext& ctx, const QString& bl);

// Writes the lines of a formatted text.
void WriteFormattedText(PageFile& file, const QString& stored_text);

}  // namespace karvista::generator
