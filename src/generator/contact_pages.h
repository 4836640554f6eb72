#pragma once

#include <QStringList>

#include "generator/generation_context.h"
#include "generator/page_file.h"

namespace karvista::generator {

// meinung + PageExtension, mail + PageExtension and, in preview, nomail.htm.
void WriteContactPages(GenerationContext& ctx);

// The script with Form_Validator (general form) and Form_Validator2 (parts form) that the
// contact pages of every layout share: each names the first required field left empty.
void WriteContactFormValidators(PageFile& file);

// The three sentences of the privacy note under a contact form, without markup: for the
// parts order (order) or for the general enquiry.
QStringList ContactPrivacySentences(bool order);

}  // namespace karvista::generator
