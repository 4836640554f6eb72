#include "generator/picture_writer.h"

#include <cmath>

#include "base/error.h"
#include "generator/html_text.h"
#include "generator/picture_output.h"
#include "imaging/picture_info.h"

namespace karvista::generator {
namespace {

const QString kBild = QStringLiteral("Bild");
const QString kBildPfad = QStringLiteral("Bild-Pfad");
constexpr int kFurtherThumbWidth = 120;

QString Num(int v) { return QString::number(v); }

}  // namespace

bool HasPicture(const SiteRow& row) {
  // Tables without a picture slot (the service's right column) have no picture.
  return row.Defines(kBild) && !row.String(kBildPfad).trimmed().isEmpty() &&
         row.BlobSize(kBild) > 0;
}

int ScaledSize(int value, int numerator, int denominator) {
  if (denominator == 0) return 0;
  return int(std::lround(double(value) * numerator / denominator));
}

QString ContentPicture(GenerationContext& ctx, const PictureRequest& request) {
  const SiteRow& row = *request.row;
  if (!HasPicture(row)) return QString();
  const QByteArray bytes = ctx.source.Blob(request.table, row.key(), kBild);
  if (bytes.isEmpty()) return QString();  // a picture that cannot be read is left out
  const QString ext = FileExtension(row.String(kBildPfad));
  const QString file = QStringLiteral("images/") + request.stem + ext;  // within ctx.area
  const int b = row.Int(QStringLiteral("Breite"));
  const int h = row.Int(QStringLiteral("Hoehe"));
  const int w = request.width_limit;
  const bool fits = b <= w || w <= 0;
  const QString heading = Attr(request.heading);
  const QString& c = request.css_class;
  QString line;
  if (!ctx.preview_mode) {
    if (fits) {
      line = QStringLiteral("<img") + c + QStringLiteral(" src=\"") +
             ctx.AreaRef(request.root_prefix, file) + QStringLiteral("\" WIDTH=\"") + Num(b) +
             QStringLiteral("\" HEIGHT=\"") + Num(h) + QStringLiteral("\" alt=\"") + heading +
             QStringLiteral("\" title=\"") + heading + QStringLiteral("\"  />");
    } else {
      // The server thumbnail script reads only the open images/; a protected picture is
      // shown at the reduced size by the browser.
      const QString src =
          ctx.InProtectedArea()
              ? ctx.AreaRef(request.root_prefix, file)
              : ctx.SiteRef(request.root_prefix, QStringLiteral("images/showthump.php?b=") +
                                                     Num(w) + QStringLiteral("&amp;ex=t&amp;p=") +
                                                     request.stem + ext);
      line = QStringLiteral("<a href=\"") + ctx.AreaRef(request.root_prefix, file) +
             QStringLiteral("\" rel=\"QV2box[") + request.group + QStringLiteral("]\"><img") + c +
             QStringLiteral(" title=\"") + heading + QStringLiteral("\" src=\"") + src +
             QStringLiteral("\" width=\"") + Num(w) + QStringLiteral("\" height=\"") +
             Num(ScaledSize(h, w, b)) + QStringLiteral("\" alt=\"") + heading +
             QStringLiteral("\" /></a>");
    }
  } else {
    const QString thumb = QStringLiteral("images/") + request.stem + QLatin1Char('t') + ext;
    if (fits) {
      ctx.SaveSiteFile(ctx.AreaFile(thumb), bytes);
      line = QStringLiteral("<img") + c + QStringLiteral(" src=\"") +
             ctx.AreaRef(request.root_prefix, thumb) + QStringLiteral("\" WIDTH=\"") + Num(b) +
             QStringLiteral("\" HEIGHT=\"") + Num(h) + QStringLiteral("\" alt=\"") + heading +
             QStringLiteral("\" title=\"") + heading + QStringLiteral("\" />");
    } else {
      SaveScaledPictureFile(ctx, ctx.AreaFile(thumb), bytes, w, 0, ext);
      line = QStringLiteral("<a href=\"") + ctx.AreaRef(request.root_prefix, file) +
             QStringLiteral("\" rel=\"QV2box[") + request.group + QStringLiteral("]\"><img") + c +
             QStringLiteral(" src=\"") + ctx.AreaRef(request.root_prefix, thumb) +
             QStringLiteral("\" WIDTH=\"") + Num(w) + QStringLiteral("\" HEIGHT=\"") +
             Num(ScaledSize(h, w, b)) + QStringLiteral("\" alt=\"") + heading +
             QStringLiteral("\" title=\"") + heading + QStringLiteral("\" /></a>");
    }
  }
  ctx.SaveSiteFile(ctx.AreaFile(file), bytes);
  return line;
}

QString SavePicture(GenerationContext& ctx, const QString& table, const SiteRow& row,
                    const QString& stem, int width, int height) {
  if (!HasPicture(row)) return QString();
  const QByteArray bytes = ctx.source.Blob(table, row.key(), kBild);
  if (bytes.isEmpty()) return QString();
  const QString ext = FileExtension(row.String(kBildPfad));
  const QString file = QStringLiteral("images/") + stem + ext;
  if (width > 0 || height > 0)
    SaveScaledPictureFile(ctx, file, bytes, width, height, ext);
  else
    ctx.SaveSiteFile(file, bytes);
  return file;
}

namespace {

// WebP holds at most 16383 pixels a side: a wider picture (a panorama kept at its size)
// is offered as JPEG alone, never by a <source> that would lead nowhere.
bool FitsWebp(const QByteArray& bytes) {
  constexpr int kWebpMaxSide = 16383;
  try {
    const imaging::PictureInfo info = imaging::ReadPictureInfo(bytes);
    return info.width <= kWebpMaxSide && info.height <= kWebpMaxSide;
  } catch (const Error&) {
    return false;
  }
}

}  // namespace

QString SaveWebpCopy(GenerationContext& ctx, const QString& file, const PictureHandle& picture) {
  const QString ext = FileExtension(file).toLower();
  if (!ctx.scaler || !picture || (ext != QLatin1String(".jpg") && ext != QLatin1String(".jpeg")))
    return QString();
  const QString webp = file.left(file.size() - ext.size()) + QStringLiteral(".webp");
  const QString kind = QStringLiteral(".webp");
  if (!ctx.WasSaved(webp)) {
    // A copy made before shows that the picture fits; else its header tells.
    if (!ctx.pictures().HasScaled(picture, 0, 0, kind)) {
      const QByteArray bytes = ctx.pictures().Bytes(picture);
      if (bytes.isEmpty() || !FitsWebp(bytes)) return QString();
    }
    SaveScaledPictureFile(ctx, webp, picture, 0, 0, kind);
  }
  return webp;
}

void WritePictureElement(PageFile& f, const QString& webp_src, const QString& img) {
  if (webp_src.isEmpty()) {
    f.WriteLine(img);
    return;
  }
  f.WriteLine(QStringLiteral("<picture><source type=\"image/webp\" srcset=\"") + webp_src +
              QStringLiteral("\">"));
  f.WriteLine(img);
  f.WriteLine(QStringLiteral("</picture>"));
}

void WriteFurtherPictures(GenerationContext& ctx, PageFile& file, const QString& picture_table,
                          qint64 mid, const QString& stem, const QString& group,
                          const QString& root_prefix, bool with_intro, const QString& alt) {
  const SiteRows rows = ctx.source.Details(picture_table, mid);
  if (rows.empty()) return;
  // A picture that links to its large form names the link: the item's title, else the
  // site's.
  const QString name = Attr(alt.isEmpty() ? ctx.allgemein.String(QStringLiteral("Fenster")) : alt);
  if (with_intro) {
    file.WriteLine(QStringLiteral("<br />"));
    file.WriteLine(
        QStringLiteral("<p class=\"wbilder\">Weitere Bilder, zum Vergrößern bitte anklicken:</p>"));
    file.WriteLine(QStringLiteral("<div class=\"wbilder center\">"));
  }
  int m = 0;
  for (const SiteRow& row : rows) {
    ++m;
    if (!HasPicture(row)) continue;
    const PictureHandle picture = ctx.pictures().Open(picture_table, row, kBild);
    if (!picture) continue;
    const QString ext = FileExtension(row.String(kBildPfad));
    const QString file_stem = stem + QLatin1Char('-') + Num(m);
    const QString full = QStringLiteral("images/") + file_stem + ext;
    const int b = row.Int(QStringLiteral("Breite"));
    const int h = row.Int(QStringLiteral("Hoehe"));
    const bool small = b < kFurtherThumbWidth + 1;
    const int tw = small ? b : kFurtherThumbWidth;
    const int th = small ? h : ScaledSize(h, kFurtherThumbWidth, b);
    QString src;
    if (!ctx.preview_mode) {
      src =
          ctx.InProtectedArea()
              ? ctx.AreaRef(root_prefix, full)
              : ctx.SiteRef(root_prefix, QStringLiteral("images/showthump.php?b=") + Num(tw) +
                                             QStringLiteral("&amp;ex=t&amp;p=") + file_stem + ext);
    } else {
      const QString thumb = QStringLiteral("images/") + file_stem + QLatin1Char('t') + ext;
      if (small)
        SavePictureFile(ctx, ctx.AreaFile(thumb), picture);
      else
        SaveScaledPictureFile(ctx, ctx.AreaFile(thumb), picture, kFurtherThumbWidth, 0, ext);
      src = ctx.AreaRef(root_prefix, thumb);
    }
    const QString img = QStringLiteral("<img class=\"border pic\" src=\"") + src +
                        QStringLiteral("\" width=\"") + Num(tw) + QStringLiteral("\" height=\"") +
                        Num(th) + QStringLiteral("\" alt=\"") + name + QStringLiteral("\" />");
    if (small)
      file.WriteLine(img);
    else
      file.WriteLine(QStringLiteral("<a href=\"") + ctx.AreaRef(root_prefix, full) +
                     QStringLiteral("\" rel=\"QV2box[") + group + QStringLiteral("]\">") + img +
                     QStringLiteral("</a>"));
    SavePictureFile(ctx, ctx.AreaFile(full), picture);
  }
  if (with_intro) {
    file.WriteLine(QStringLiteral("</div>"));
    file.WriteLine(QStringLiteral("<div class=\"clearfloats\"></div>"));
  }
}

}  // namespace karvista::generator
