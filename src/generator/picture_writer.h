#pragma once

#include <QString>

#include "generator/generation_context.h"
#include "generator/picture_output.h"

namespace karvista::generator {

// True when a record holds a picture: `Bild-Pfad` and `Bild` are both set.
bool HasPicture(const SiteRow& row);

// round(value * numerator / denominator), 0 when the denominator is 0.
int ScaledSize(int value, int numerator, int denominator);

// One picture of a content page, written by the rule all content pages share.
struct PictureRequest {
  QString table;  // the table holding the blob
  const SiteRow* row = nullptr;
  QString stem;         // the file name without extension below images/ ("haus-1")
  QString group;        // the lightbox group
  QString heading;      // alt and title text (as typed; escaped here)
  QString css_class;    // ' class="center border pic"', or empty
  int width_limit = 0;  // W
  QString root_prefix;  // "" or "../"
};

// The element of the picture (empty when the record has none). Saves the picture's bytes
// unchanged as images/<stem><ext> and, in preview, the local thumbnail images/<stem>t<ext>.
QString ContentPicture(GenerationContext& ctx, const PictureRequest& request);

// Saves a record's picture under images/<stem><ext>, scaled to the given size when
// width > 0 (0 height keeps the proportion). Returns the relative file name.
QString SavePicture(GenerationContext& ctx, const QString& table, const SiteRow& row,
                    const QString& stem, int width = 0, int height = 0);

// The WebP copy of a JPEG picture file of the site (same name, ".webp"), saved from the
// picture unless the run saved it already; returns its relative name, or empty when the run
// writes no WebP copy for it (another format, a picture that cannot be read or is too large
// for WebP, or a run without a scaler).
QString SaveWebpCopy(GenerationContext& ctx, const QString& file, const PictureHandle& picture);

// The lines of a picture offered as WebP where there is a copy (src is the WebP file's
// address, empty for none), the img element as the browser's fallback.
void WritePictureElement(PageFile& f, const QString& webp_src, const QString& img);

// The further pictures of one item (detail rows MID = mid of picture_table), each as a
// 120-pixel thumbnail in the item's lightbox group, files images/<stem>-<m><ext>.
// with_intro writes the heading line and the "wbilder center" box around them, as the
// vehicle, home and free pages do; the gallery writes only the pictures.
void WriteFurtherPictures(GenerationContext& ctx, PageFile& file, const QString& picture_table,
                          qint64 mid, const QString& stem, const QString& group,
                          const QString& root_prefix, bool with_intro,
                          const QString& alt = QString());

}  // namespace karvista::generator
