#include "generator/mobile_vehicle_pages.h"

#include <cmath>
#include <vector>

#include "generator/html_text.h"
#include "generator/mobile_content_pages.h"
#include "generator/mobile_page_writer.h"
#include "generator/page_frame.h"
#include "generator/picture_writer.h"
#include "generator/structured_data.h"
#include "generator/vehicle_pages.h"
#include "store/site_fields.h"

namespace karvista::generator {
namespace {

namespace fields = store::fields;

constexpr int kListPictureWidth = 80;

void Line(PageFile& f, const QString& s) { f.WriteLine(s); }

// A data field that the group's table has and that holds a value (0 counts as none for
// the numbers).
QString Value(const SiteRow& row, const QString& field) {
  if (!row.Has(field)) return QString();
  const QString v = row.String(field).trimmed();
  return v == QLatin1String("0") ? QString() : v;
}

struct Price {
  QString label;
  QString text;
};

std::vector<Price> Prices(const SiteRow& row) {
  std::vector<Price> prices;
  const struct {
    const QString& value;
    const QString& label;
  } price_fields[] = {{fields::kPreis, fields::kPreis1Bez},
                      {fields::kPreis2, fields::kPreis2Bez},
                      {fields::kPreis3, fields::kPreis3Bez}};
  for (const auto& p : price_fields) {
    const QString v = Value(row, p.value);
    if (v.isEmpty()) continue;
    QString label = row.String(p.label);
    if (label.isEmpty()) label = QStringLiteral("Preis");
    prices.push_back({Html(label), Html(MobilePriceText(v))});
  }
  return prices;
}

QString VehicleTitle(const SiteRow& row) {
  const QString make = row.String(fields::kHersteller);
  const QString model = row.String(fields::kBezeichnung);
  if (make.isEmpty()) return model;
  return model.isEmpty() ? make : make + QLatin1Char(' ') + model;
}

// The list picture: in preview the local file of 80 pixels width that the desktop writer
// saves as well (the save is done once per run), when publishing the server's thumbnail.
QString ListPicture(GenerationContext& ctx, const QString& table, const SiteRow& row,
                    const QString& stem) {
  if (!HasPicture(row)) return MobileSiteRef(ctx, QString(), QStringLiteral("fix/blank.gif"));
  const QString ext = FileExtension(row.String(fields::kBildPfad));
  const int b = row.Int(fields::kBreite);
  if (!ctx.preview_mode) {
    const int width = b < kListPictureWidth + 1 ? b : kListPictureWidth;
    return MobileSiteRef(ctx, QString(),
                         QStringLiteral("images/showthump.php?b=") + QString::number(width) +
                             QStringLiteral("&amp;ex=l&amp;p=") + stem + ext);
  }
  const QString file = QStringLiteral("images/") + stem + QLatin1Char('l') + ext;
  if (!ctx.WasSaved(file)) {
    const QString saved = SavePicture(ctx, table, row, stem + QLatin1Char('l'),
                                      b < kListPictureWidth + 1 ? 0 : kListPictureWidth, 0);
    if (saved.isEmpty()) return MobileSiteRef(ctx, QString(), QStringLiteral("fix/blank.gif"));
  }
  return MobileSiteRef(ctx, QString(), file);
}

// The size the list shows the picture at (the list picture's width, its height in
// proportion), as img attributes; none when the stored size is unknown.
QString ListPictureSize(const SiteRow& row) {
  const int b = row.Int(fields::kBreite);
  const int h = row.Int(fields::kHoehe);
  if (!HasPicture(row) || b <= 0 || h <= 0) return QString();
  const int width = b < kListPictureWidth + 1 ? b : kListPictureWidth;
  return QStringLiteral(" width=\"") + QString::number(width) + QStringLiteral("\" height=\"") +
         QString::number(ScaledSize(h, width, b)) + QLatin1Char('"');
}

void DataRow(PageFile& f, const QString& label, const QString& value) {
  if (value.isEmpty()) return;
  Line(f, QStringLiteral("<tr><td class=\"label\">") + label +
              QStringLiteral("</td><td class=\"label\">") + value + QStringLiteral("</td></tr>"));
}

void WriteDetailPage(GenerationContext& ctx, const store::VehicleGroup& g, const SiteRow& row,
                     int n) {
  const QString prefix = g.table;
  const QString table = g.table;
  const QString stem = prefix + QLatin1Char('-') + QString::number(n);
  const QString title = VehicleTitle(row);
  const QString desktop_file = prefix + ctx.page_extension;
  PageFile f(
      ctx.OutputPath(QStringLiteral("mobil/") + prefix + QString::number(n) + ctx.page_extension));
  {
    // A shared detail page shows the vehicle's own picture and its price.
    PageShare share;
    const QStringList pictures = VehiclePictures(ctx, g, row, n);
    QStringList urls;
    for (const QString& picture : pictures)
      urls << (ctx.site_url.isEmpty() ? MobileSiteRef(ctx, QString(), picture)
                                      : ctx.AbsoluteUrl(picture));
    if (!pictures.isEmpty()) share.image = pictures.first();
    share.image_alt = title;
    share.type = QStringLiteral("product");
    const QString price = Value(row, fields::kPreis);
    share.description = price.isEmpty() ? title : title + QStringLiteral(": ") + PriceText(price);
    share.url = ctx.AbsoluteUrl(QStringLiteral("mobil/") + prefix + QString::number(n) +
                                ctx.page_extension);
    share.structured_data << JsonLdElement(CarData(ctx, g, row, urls, share.url));
    ctx.share = share;
  }
  MobilePageHead(ctx, f, title, QString(), desktop_file, false);
  Line(f, QStringLiteral("<h1>") + Html(title) + QStringLiteral("</h1>"));
  Line(f, QStringLiteral("<table class=\"autodaten\">"));
  DataRow(f, QStringLiteral("Hersteller:"), row.Html(fields::kHersteller));
  DataRow(f, QStringLiteral("Modell:"), row.Html(fields::kBezeichnung));
  DataRow(f, QStringLiteral("Farbe:"), Html(Value(row, fields::kFarbe)));
  const int kw = row.Int(fields::kKw);
  if (row.Has(fields::kKw) && kw != 0)
    DataRow(f, QStringLiteral("Leistung:"),
            QString::number(kw) + QStringLiteral(" kW / ") + QString::number(Horsepower(kw)) +
                QStringLiteral(" PS"));
  const QString ccm = Value(row, fields::kCcm);
  if (!ccm.isEmpty()) DataRow(f, QStringLiteral("Hubraum:"), Html(ccm) + QStringLiteral(" ccm"));
  for (const auto& [label, field] :
       {std::pair{"Verbrauch:", &fields::kVerbrauch}, std::pair{"CO2:", &fields::kCo2},
        std::pair{"HU:", &fields::kHu}, std::pair{"AU:", &fields::kAu},
        std::pair{"Erstzulassung:", &fields::kErst}, std::pair{"KM-Stand:", &fields::kKm}})
    DataRow(f, QString::fromUtf8(label), Html(Value(row, *field)));
  const std::vector<Price> prices = Prices(row);
  const QString vat = row.Html(fields::kBez);
  for (const Price& p : prices)
    DataRow(f, p.label + QLatin1Char(':'),
            p.text + (vat.isEmpty() ? QString() : QStringLiteral("<br>") + vat));
  Line(f, QStringLiteral("</table>"));
  WriteMobilePicture(ctx, f, table, row, stem, row.String(fields::kBezeichnung), QString());
  WriteMobileFurtherPictures(ctx, f, g.picture_table, row.Int(fields::kId), stem, 1, QString());
  const QString equipment = row.String(fields::kBeschreibung);
  if (!equipment.isEmpty()) {
    Line(f, QStringLiteral("<br><strong>Ausstattung:</strong><br>"));
    for (const QString& line : FormattedTextLines(equipment, true)) Line(f, line);
  }
  const QString co2_class = Value(row, fields::kCo2Eff);
  if (!co2_class.isEmpty() && co2_class != QLatin1String("--")) {
    Line(f, QStringLiteral("<br><strong>CO2-Effizienz:</strong>"));
    Line(f, QStringLiteral("<p>Auf der Grundlage der gemessenen CO2-Emission unter "
                           "Berücksichtigung der Masse des Fahrzeugs ermittelt.</p>"));
    Line(f, QStringLiteral("<img class=\"hauptbild\" style=\"max-width:1291px\" src=\"") +
                MobileSiteRef(ctx, QString(),
                              QStringLiteral("fix/co2") + Attr(co2_class.toLower()) +
                                  QStringLiteral(".gif")) +
                // The size of the kit's label pictures (fix/co2<class>.gif).
                QStringLiteral("\" width=\"640\" height=\"446\"") + f.NextPictureLoading() +
                QStringLiteral(" alt=\"") + Attr(co2_class) + QStringLiteral("\" />"));
  }
  const QString extra = row.String(fields::kPreiszusatz);
  if (!extra.isEmpty()) {
    Line(f, QStringLiteral("<p>"));
    for (const QString& line : MemoLines(extra)) Line(f, line + QStringLiteral("<br>"));
    Line(f, QStringLiteral("</p>"));
  }
  if (row.Bool(fields::kCo2Zusatz)) {
    Line(f, QStringLiteral("<p>"));
    for (const QString& line : ConsumptionNoteLines()) Line(f, line);
    Line(f, QStringLiteral("</p>"));
  }
  MobilePageTail(ctx, f, QString(), desktop_file, false, false);
  f.Close();
}

}  // namespace

QString MobilePriceText(const QString& price) {
  if (price.size() < 4) return price + QStringLiteral(",- Euro");
  return price.left(price.size() - 3) + QLatin1Char('.') + price.right(3) +
         QStringLiteral(",- Euro");
}

void WriteMobileVehiclePages(GenerationContext& ctx, const store::VehicleGroup& g) {
  const QString prefix = g.table;
  const QString header = ctx.allgemein.String(g.header_field);
  const QString desktop_file = prefix + ctx.page_extension;
  const SiteRows rows = ctx.source.Rows(prefix);

  PageFile f(ctx.OutputPath(QStringLiteral("mobil/") + prefix + ctx.page_extension));
  MobilePageHead(ctx, f, header, QString(), desktop_file, false);
  Line(f, QStringLiteral("\t\t\t<h3>") + Html(header) + QStringLiteral("</h3>"));
  Line(f, QStringLiteral("<ul data-role=\"listview\" data-filter=\"true\" "
                         "data-filter-placeholder=\"Suche\">"));
  int n = 0;
  for (const SiteRow& row : rows) {
    ++n;
    if (row.IsParked()) continue;
    const QString stem = prefix + QLatin1Char('-') + QString::number(n);
    Line(f, QStringLiteral("<li><a href=\"") + prefix + QString::number(n) + ctx.page_extension +
                QStringLiteral("\" data-transition=\"slide\">"));
    Line(f, QStringLiteral("<img src=\"") + ListPicture(ctx, prefix, row, stem) +
                QStringLiteral("\"") + ListPictureSize(row) + f.NextPictureLoading() +
                QStringLiteral(" alt=\"") + Attr(VehicleTitle(row)) + QStringLiteral("\" />"));
    Line(f, QStringLiteral("<h3>") + Html(VehicleTitle(row)) + QStringLiteral("</h3>"));
    QStringList facts;
    const int kw = row.Int(fields::kKw);
    if (row.Has(fields::kKw) && kw != 0)
      facts << QString::number(kw) + QStringLiteral(" kW / ") + QString::number(Horsepower(kw)) +
                   QStringLiteral(" PS");
    const QString colour = Value(row, fields::kFarbe);
    if (!colour.isEmpty()) facts << Html(colour);
    const QString first = Value(row, fields::kErst);
    if (!first.isEmpty()) facts << QStringLiteral("EZ ") + Html(first);
    if (!facts.isEmpty())
      Line(f, QStringLiteral("<p>") + facts.join(QStringLiteral(", ")) + QStringLiteral("</p>"));
    const std::vector<Price> prices = Prices(row);
    if (!prices.empty()) {
      QString aside = QStringLiteral("<p class=\"ui-li-aside\"><b>") + prices[0].label +
                      QStringLiteral(": ") + prices[0].text + QStringLiteral("</b><br>");
      for (size_t i = 1; i < prices.size(); ++i)
        aside += prices[i].label + QStringLiteral(": ") + prices[i].text + QStringLiteral("<br>");
      Line(f, aside + QStringLiteral("</p>"));
    }
    Line(f, QStringLiteral("</a></li>"));
  }
  Line(f, QStringLiteral("</ul> <!-- data-role=\"listview\" -->"));
  MobilePageTail(ctx, f, QString(), desktop_file, false, false);
  f.Close();

  // Each vehicle's page stands on its own: they are made side by side.
  std::vector<int> shown;  // positions in rows; the page number is the position + 1
  for (int i = 0; i < int(rows.size()); ++i)
    if (!rows[size_t(i)].IsParked()) shown.push_back(i);
  ctx.ForEachInParallel(int(shown.size()), [&](GenerationContext& worker, int k) {
    const int i = shown[size_t(k)];
    WriteDetailPage(worker, g, rows[size_t(i)], i + 1);
  });
}

}  // namespace karvista::generator
