#include "generator/vehicle_pages.h"

#include <cmath>
#include <utility>
#include <vector>

#include "base/text_helpers.h"
#include "generator/html_text.h"
#include "generator/page_frame.h"
#include "generator/picture_output.h"
#include "generator/picture_writer.h"
#include "generator/server_files.h"
#include "generator/structured_data.h"
#include "store/site_fields.h"

namespace karvista::generator {
namespace {

const QString kLabel = QStringLiteral("<span style=\"width:200px;float:left\">");
constexpr int kMobileListWidth = 80;

QString Num(int v) { return QString::number(v); }

// Step 3: the main picture of vehicle n, and the files it needs.
void WriteMainPicture(GenerationContext& ctx, PageFile& f, const store::VehicleGroup& g,
                      const SiteRow& car, const QString& name) {
  if (!HasPicture(car)) return;
  // Read only when a file needs it; a picture that cannot be read is left out.
  const PictureHandle picture = ctx.pictures().Open(g.table, car, store::fields::kBild);
  if (!picture) return;
  const QString ext = FileExtension(car.String(store::fields::kBildPfad));
  const QString title = Attr(car.String(store::fields::kBezeichnung));
  const QString full = QStringLiteral("images/") + name + ext;
  const int b = car.Int(store::fields::kBreite);
  const int h = car.Int(store::fields::kHoehe);
  const int w = ctx.CentreWidth();
  // Without a centre width there is nothing to fit into: the picture goes in as it is.
  const bool fits = b <= w || w <= 0;
  const QString lightbox = QStringLiteral("\" rel=\"QV2box[") + name + QStringLiteral("]\">");
  if (!ctx.preview_mode) {
    if (fits) {
      f.WriteLine(QStringLiteral("<img class=\"center border pic\" title=\"") + title +
                  QStringLiteral("\" alt=\"") + title + QStringLiteral("\" src=\"") +
                  ctx.link_prefix + full + QStringLiteral("\" width=\"") + Num(b) +
                  QStringLiteral("\" height=\"") + Num(h) + QStringLiteral("\" />"));
    } else {
      f.WriteLine(QStringLiteral("<a href=\"") + ctx.link_prefix + full + lightbox +
                  QStringLiteral("<img class=\"center border pic\" title=\"") + title +
                  QStringLiteral("\" alt=\"") + title + QStringLiteral("\" src=\"") +
                  ctx.link_prefix + QStringLiteral("images/showthump.php?b=") + Num(w) +
                  QStringLiteral("&amp;ex=t&amp;p=") + name + ext + QStringLiteral("\" width=\"") +
                  Num(w) + QStringLiteral("\" height=\"") + Num(ScaledSize(h, w, b)) +
                  QStringLiteral("\" /></a>"));
    }
  } else {
    const QString thumb = QStringLiteral("images/") + name + QLatin1Char('t') + ext;
    const QString img_end = QStringLiteral("\" alt=\"") + title + QStringLiteral("\" title=\"") +
                            title + QStringLiteral("\" />");
    if (fits) {
      SavePictureFile(ctx, thumb, picture);
      f.WriteLine(QStringLiteral("<img class=\"center border pic\" src=\"") + ctx.link_prefix +
                  thumb + QStringLiteral("\" WIDTH=\"") + Num(b) + QStringLiteral("\" HEIGHT=\"") +
                  Num(h) + img_end);
    } else {
      SaveScaledPictureFile(ctx, thumb, picture, w, 0, ext);
      f.WriteLine(QStringLiteral("<a href=\"") + ctx.link_prefix + full + lightbox +
                  QStringLiteral("<img class=\"center border pic\" src=\"") + ctx.link_prefix +
                  thumb + QStringLiteral("\" WIDTH=\"") + Num(w) + QStringLiteral("\" HEIGHT=\"") +
                  Num(ScaledSize(h, w, b)) + img_end + QStringLiteral("</a>"));
    }
  }
  SavePictureFile(ctx, full, picture);
  f.WriteLine(QStringLiteral("<br />"));
  if (ctx.preview_mode) {
    // The list picture of the mobile vehicle page, which the mobile preview shows locally.
    const QString list = QStringLiteral("images/") + name + QLatin1Char('l') + ext;
    if (b < kMobileListWidth + 1)
      SavePictureFile(ctx, list, picture);
    else
      SaveScaledPictureFile(ctx, list, picture, kMobileListWidth, 0, ext);
  }
}

void DataRow(PageFile& f, const QString& label, const QString& value) {
  f.WriteLine(kLabel + label + QStringLiteral("</span><span>") + Html(value) +
              QStringLiteral("</span><br />"));
}

// Step 4: the technical data.
void WriteDataRows(PageFile& f, const SiteRow& car) {
  f.WriteLine(QStringLiteral("<p>"));
  for (const auto& [label, value] : VehicleDataRows(car)) DataRow(f, label, value);
  f.WriteLine(QStringLiteral("</p>"));
}

// Step 5: the equipment text, its fragment on one line.
void WriteEquipment(PageFile& f, const SiteRow& car) {
  const QString text = car.String(store::fields::kBeschreibung);
  if (text.isEmpty()) return;
  f.WriteLine(QStringLiteral("<br />"));
  f.WriteLine(QStringLiteral("<p class=\"bold\">Ausstattung:</p>"));
  f.WriteLine(QStringLiteral("<br />"));
  f.WriteLine(QStringLiteral("<p>"));
  f.WriteLine(FormattedTextLines(text).join(QString()));
  f.WriteLine(QStringLiteral("</p>"));
  f.WriteLine(QStringLiteral("<p>"));
  f.WriteLine(QStringLiteral("<br />"));
}

// Steps 6 and 7: up to three prices with their remarks, then the price footnote.
void WritePrices(PageFile& f, const SiteRow& car) {
  const struct {
    const QString& price;
    const QString& remark;
  } prices[] = {{store::fields::kPreis, store::fields::kPreis1Bez},
                {store::fields::kPreis2, store::fields::kPreis2Bez},
                {store::fields::kPreis3, store::fields::kPreis3Bez}};
  const QString bez = car.Html(store::fields::kBez);
  bool any = false;
  for (const auto& p : prices) {
    if (car.IsNull(p.price)) continue;
    any = true;
    f.WriteLine(kLabel + Html(PriceText(car.String(p.price))) + QStringLiteral("</span>"));
    f.WriteLine(QStringLiteral("<span>") + car.Html(p.remark) + QStringLiteral("<br />") + kLabel +
                QStringLiteral("&nbsp;</span>") + bez + QStringLiteral("<br /></span><br />"));
  }
  if (!any) return;
  const QString note = car.String(store::fields::kPreiszusatz);
  if (!note.isEmpty()) {
    for (const QString& line : HtmlLines(note)) {
      f.WriteLine(line);
      f.WriteLine(QStringLiteral("<br />"));
    }
  }
  f.WriteLine(QStringLiteral("</p>"));
}

// Step 9: the efficiency label, the small picture linking to the large one.
void WriteCo2Label(GenerationContext& ctx, PageFile& f, const SiteRow& car, const QString& name) {
  const QString cls = car.String(store::fields::kCo2Eff).trimmed();
  if (cls.isEmpty() || cls == QLatin1String("--")) return;
  const QString lower = Attr(cls.toLower());
  f.WriteLine(QStringLiteral("<p class=\"bold\">CO2-Effizienz:</p>"));
  f.WriteLine(QStringLiteral(
      "<p style=\"float:left;width:50%\">Auf der Grundlage der gemessenen CO2-Emission unter "
      "Berücksichtigung der Masse des Fahrzeugs ermittelt.</p>"));
  f.WriteLine(QStringLiteral("<p><a href=\"") + ctx.link_prefix + QStringLiteral("fix/co2") +
              lower + QStringLiteral("800.gif\" rel=\"QV2box[") + name +
              QStringLiteral("]\"><img class=\"pic\" alt=\"") + Attr(cls) +
              QStringLiteral("\" longdesc=\"") + Attr(cls) + QStringLiteral("\" src=\"") +
              ctx.link_prefix + QStringLiteral("fix/co2") + lower +
              QStringLiteral("215.gif\" style=\"border:1px solid LightGray\" height=\"150\" "
                             "width=\"215\"></a></p>"));
}

// Step 10: the legal note on the official consumption and emission figures (Pkw-EnVKV).
void WriteConsumptionNote(PageFile& f) {
  f.WriteLine(QStringLiteral("<p>"));
  for (const QString& line : ConsumptionNoteLines()) f.WriteLine(line);
  f.WriteLine(QStringLiteral("</p>"));
}

}  // namespace

QStringList ConsumptionNoteLines() {
  return {QStringLiteral("Weitere Informationen zum offiziellen Kraftstoffverbrauch und den "
                         "offiziellen spezifischen CO2-Emissionen neuer Personenkraftwagen"),
          QStringLiteral("können dem \"Leitfaden über den Kraftstoffverbrauch und die "
                         "CO2-Emissionen neuer Personenkraftwagen\" entnommen werden,"),
          QStringLiteral("der an allen Verkaufsstellen und bei der Deutschen Automobil "
                         "Treuhand GmbH unentgeltlich erhältlich ist.")};
}

std::vector<std::pair<QString, QString>> VehicleDataRows(const SiteRow& car) {
  namespace f = store::fields;
  enum class Format { kText, kNumber, kPower, kCapacity };
  static const struct {
    const QString& field;
    const char* label;
    Format format;
  } kRows[] = {{f::kKw, "KW (PS)", Format::kPower},
               {f::kErst, "Erstzulassung", Format::kText},
               {f::kKm, "KM-Stand", Format::kNumber},
               {f::kFarbe, "Farbe", Format::kText},
               {f::kCcm, "Hubraum", Format::kCapacity},
               {f::kVerbrauch, "Verbrauch", Format::kText},
               {f::kCo2, "CO2", Format::kText},
               {f::kHu, "HU", Format::kText},
               {f::kAu, "AU", Format::kText}};
  std::vector<std::pair<QString, QString>> rows;
  for (const auto& r : kRows) {
    if (!car.Has(r.field)) continue;
    const QString label = QString::fromUtf8(r.label);
    if (r.format == Format::kText) {
      const QString value = car.String(r.field);
      if (!value.isEmpty()) rows.emplace_back(label, value);
      continue;
    }
    const int number = car.Int(r.field);
    if (number == 0) continue;
    if (r.format == Format::kPower)
      rows.emplace_back(
          label, Num(number) + QStringLiteral(" (") + Num(Horsepower(number)) + QLatin1Char(')'));
    else if (r.format == Format::kCapacity)
      rows.emplace_back(label, car.String(r.field) + QStringLiteral(" ccm"));
    else
      rows.emplace_back(label, car.String(r.field));
  }
  return rows;
}

QString PriceText(const QString& price) {
  const QString text = price.trimmed();
  QString digits = text;
  QString sign;
  if (digits.startsWith(QLatin1Char('-'))) {
    sign = QStringLiteral("-");
    digits.remove(0, 1);
  }
  bool all_digits = !digits.isEmpty();
  for (const QChar c : digits)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) all_digits = false;
  if (!all_digits) {
    // Not a number: the old one-separator rule, so the text is at least shown.
    if (text.size() < 4) return text + QStringLiteral(",- Euro");
    return text.left(text.size() - 3) + QLatin1Char('.') + text.right(3) +
           QStringLiteral(",- Euro");
  }
  // Every group of three gets its point: a single separator would print a price of a
  // million as "1000.000,- Euro".
  for (int i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char('.'));
  return sign + digits + QStringLiteral(",- Euro");
}

int Horsepower(int kw) { return int(std::lround(kw * 1.36)); }

void WriteVehiclePage(GenerationContext& ctx, const store::VehicleGroup& g) {
  namespace f = store::fields;
  const QString page_file = g.table + ctx.page_extension;
  const SiteRows cars = ctx.source.Rows(g.table);

  PageFile file(ctx.OutputPath(page_file));
  const std::vector<PublishedVehicle> vehicles = PublishedVehicles(ctx, g, cars);
  if (!ctx.preview_mode) {
    // The sitemap names every picture of the page's vehicles (image sitemap).
    QStringList pictures;
    for (const PublishedVehicle& v : vehicles) pictures << v.pictures;
    AddSitemapEntry(ctx, page_file, QStringLiteral("0.8"), pictures);
  }
  const QString header = ctx.allgemein.String(g.header_field);
  ctx.keywords.clear();
  for (const SiteRow& car : cars) {
    // A parked vehicle is not on the site, so its name is not among the keywords either.
    if (car.IsParked()) continue;
    const QString make = car.String(f::kHersteller);
    if (make.isEmpty()) continue;
    ctx.keywords << make + QLatin1Char(' ') + car.String(f::kBezeichnung);
  }
  ctx.share = VehiclePageShare(ctx, g, vehicles, page_file);
  PageHeadWriter(ctx, file, header, page_file, g.page_number, true, QString());
  file.WriteLine(QStringLiteral("<div class=\"inhalt\">"));
  if (!header.isEmpty())
    file.WriteLine(QStringLiteral("<h1 class=\"u1\">") + Html(header) + QStringLiteral("</h1>"));

  // Parked vehicles keep their number, so picture names stay stable. Each vehicle's
  // section stands on its own: they are made side by side and joined in their order.
  std::vector<int> shown;  // positions in cars; the vehicle's number is the position + 1
  for (int i = 0; i < int(cars.size()); ++i)
    if (!cars[size_t(i)].IsParked()) shown.push_back(i);
  std::vector<QByteArray> sections(shown.size());
  ctx.ForEachInParallel(int(shown.size()), [&](GenerationContext& worker, int k) {
    const SiteRow& car = cars[size_t(shown[size_t(k)])];
    PageFile part(PageFile::Part{}, file.encoding());
    if (k > 0) part.WriteLine(QStringLiteral("<hr />"));
    const QString name = g.table + QLatin1Char('-') + Num(shown[size_t(k)] + 1);
    part.WriteLine(QStringLiteral("<h2 class=\"u2\">") + car.Html(f::kHersteller) +
                   QLatin1Char(' ') + car.Html(f::kBezeichnung) + QStringLiteral("</h2>"));
    WriteMainPicture(worker, part, g, car, name);
    WriteDataRows(part, car);
    WriteEquipment(part, car);
    WritePrices(part, car);
    WriteFurtherPictures(
        worker, part, g.picture_table, car.key(), name, name, QString(), true,
        car.String(f::kHersteller) + QLatin1Char(' ') + car.String(f::kBezeichnung));
    WriteCo2Label(worker, part, car, name);
    if (car.Bool(f::kCo2Zusatz)) WriteConsumptionNote(part);
    sections[size_t(k)] = part.TakePart();
  });
  for (QByteArray& section : sections) file.AppendPart(std::exchange(section, QByteArray()));
  file.WriteLine(QStringLiteral("</div>"));
  PageTailWriter(ctx, file, QString(), page_file);
  file.Close();
}

}  // namespace karvista::generator
