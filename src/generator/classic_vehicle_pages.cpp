#include <QRegularExpression>

#include "base/text_helpers.h"
#include "generator/classic_pages.h"
#include "generator/html_text.h"
#include "generator/picture_output.h"
#include "generator/picture_writer.h"
#include "generator/server_files.h"
#include "generator/structured_data.h"
#include "generator/vehicle_pages.h"
#include "store/site_fields.h"

namespace karvista::generator {
namespace {

constexpr int kMobileListWidth = 80;

QString Num(int v) { return QString::number(v); }

QString SmallCell(const QString& text) {
  return QStringLiteral("<td valign=\"top\"><font face=\"Arial\" size=\"2\">") + text +
         QStringLiteral("</font></td>");
}

// The technical data rows of the offer pages, as table rows.
QStringList DataRows(const SiteRow& car) {
  QStringList rows;
  for (const auto& [label, value] : VehicleDataRows(car))
    rows << QStringLiteral("<tr>") + SmallCell(label) + SmallCell(Html(value)) +
                QStringLiteral("</tr>");
  return rows;
}

// The main picture by the rule of the offer pages; in preview also the list picture of the
// mobile vehicle page.
QString MainPicture(ClassicRun& run, const store::VehicleGroup& g, const SiteRow& car,
                    const QString& name) {
  GenerationContext& ctx = run.ctx;
  const QString picture =
      ClassicPicture(run, {g.table, &car, name, car.String(store::fields::kBezeichnung),
                           ctx.CentreWidth() / 2, QString()});
  if (picture.isEmpty() || !ctx.preview_mode) return picture;
  const QByteArray bytes = ctx.source.Blob(g.table, car.key(), store::fields::kBild);
  const QString ext = FileExtension(car.String(store::fields::kBildPfad));
  const QString list = QStringLiteral("images/") + name + QLatin1Char('l') + ext;
  if (car.Int(store::fields::kBreite) >= kMobileListWidth + 1)
    SaveScaledPictureFile(ctx, list, bytes, kMobileListWidth, 0, ext);
  else
    ctx.SaveSiteFile(list, bytes);
  return picture;
}

void WritePrices(PageFile& f, const SiteRow& car) {
  const struct {
    const QString& price;
    const QString& remark;
  } prices[] = {{store::fields::kPreis, store::fields::kPreis1Bez},
                {store::fields::kPreis2, store::fields::kPreis2Bez},
                {store::fields::kPreis3, store::fields::kPreis3Bez}};
  const QString bez = car.Html(store::fields::kBez);
  QStringList rows;
  for (const auto& p : prices) {
    if (car.IsNull(p.price)) continue;
    rows << QStringLiteral("<tr><td valign=\"top\"><font face=\"Arial\"><b>") +
                Html(PriceText(car.String(p.price))) + QStringLiteral("</b></font></td>") +
                SmallCell(QStringList({car.Html(p.remark), bez})
                              .filter(QRegularExpression(QStringLiteral("\\S")))
                              .join(QStringLiteral("<br>"))) +
                QStringLiteral("</tr>");
  }
  if (rows.isEmpty()) return;  // no price: no price block and no footnote
  f.WriteLine(QStringLiteral("<table border=\"0\" cellpadding=\"2\" cellspacing=\"0\">"));
  for (const QString& row : rows) f.WriteLine(row);
  f.WriteLine(QStringLiteral("</table>"));
  const QString note = car.String(store::fields::kPreiszusatz);
  if (!note.isEmpty()) {
    f.WriteLine(QStringLiteral("<p><font face=\"Arial\" size=\"1\">"));
    for (const QString& line : HtmlLines(note)) f.WriteLine(line + QStringLiteral("<br>"));
    f.WriteLine(QStringLiteral("</font></p>"));
  }
}

void WriteCo2Label(const GenerationContext& ctx, PageFile& f, const SiteRow& car) {
  const QString cls = car.String(store::fields::kCo2Eff).trimmed();
  if (cls.isEmpty() || cls == QLatin1String("--")) return;
  const QString lower = Attr(cls.toLower());
  f.WriteLine(
      QStringLiteral("<p><font face=\"Arial\" size=\"2\"><b>CO2-Effizienz:</b></font></p>"));
  f.WriteLine(
      QStringLiteral("<table border=\"0\" cellpadding=\"0\" cellspacing=\"10\" "
                     "width=\"100%\">"));
  f.WriteLine(QStringLiteral("<tr>"));
  f.WriteLine(QStringLiteral(
      "<td width=\"50%\" valign=\"top\"><font face=\"Arial\" size=\"2\">Auf der Grundlage der "
      "gemessenen CO2-Emission unter Berücksichtigung der Masse des Fahrzeugs ermittelt."
      "</font></td>"));
  f.WriteLine(
      QStringLiteral("<td width=\"50%\" valign=\"top\"><a href=\"") +
      ctx.SiteRef(QString(), QStringLiteral("fix/co2") + lower + QStringLiteral("800.gif")) +
      QStringLiteral("\" target=\"_blank\"><img src=\"") +
      ctx.SiteRef(QString(), QStringLiteral("fix/co2") + lower + QStringLiteral("215.gif")) +
      QStringLiteral("\" alt=\"") + Attr(cls) +
      QStringLiteral("\" width=\"215\" height=\"150\" border=\"1\"></a></td>"));
  f.WriteLine(QStringLiteral("</tr>"));
  f.WriteLine(QStringLiteral("</table>"));
}

void WriteConsumptionNote(PageFile& f) {
  f.WriteLine(QStringLiteral("<p><font face=\"Arial\" size=\"1\">"));
  for (const QString& line : ConsumptionNoteLines()) f.WriteLine(line);
  f.WriteLine(QStringLiteral("</font></p>"));
}

}  // namespace

void WriteClassicVehiclePage(ClassicRun& run, const store::VehicleGroup& g) {
  namespace fields = store::fields;
  GenerationContext& ctx = run.ctx;
  const QString page_file = g.table + ctx.page_extension;
  const SiteRows cars = ctx.source.Rows(g.table);
  const std::vector<PublishedVehicle> vehicles = PublishedVehicles(ctx, g, cars);
  if (!ctx.preview_mode) {
    QStringList pictures;
    for (const PublishedVehicle& v : vehicles) pictures << v.pictures;
    AddSitemapEntry(ctx, page_file, QStringLiteral("0.8"), pictures);
  }
  const QString header = ctx.allgemein.String(g.header_field);
  ctx.share = VehiclePageShare(ctx, g, vehicles, page_file);
  ClassicPage page(run, page_file, header, header);
  PageFile& f = page.file();
  ClassicHeading(f, header);
  int n = 0;
  bool first = true;
  for (const SiteRow& car : cars) {
    ++n;  // parked vehicles keep their number, so picture names stay stable
    if (car.IsParked()) continue;
    if (!first) f.WriteLine(QStringLiteral("<hr>"));
    first = false;
    const QString name = g.table + QLatin1Char('-') + Num(n);
    f.WriteLine(QStringLiteral("<p><font face=\"Arial\"><big><strong>") +
                car.Html(fields::kHersteller) + QLatin1Char(' ') + car.Html(fields::kBezeichnung) +
                QStringLiteral("</strong></big></font></p>"));
    // Picture and technical data side by side: the picture first, as on the modern page.
    const QString picture = MainPicture(run, g, car, name);
    const QStringList data = DataRows(car);
    if (!picture.isEmpty() || !data.isEmpty()) {
      f.WriteLine(
          QStringLiteral("<table border=\"0\" cellpadding=\"0\" cellspacing=\"10\" "
                         "width=\"100%\">"));
      f.WriteLine(QStringLiteral("<tr>"));
      if (!picture.isEmpty())
        f.WriteLine(QStringLiteral("<td width=\"50%\" valign=\"top\" align=\"center\">") + picture +
                    QStringLiteral("</td>"));
      f.WriteLine(QStringLiteral("<td valign=\"top\">"));
      if (!data.isEmpty()) {
        f.WriteLine(QStringLiteral("<table border=\"0\" cellpadding=\"2\" cellspacing=\"0\">"));
        for (const QString& row : data) f.WriteLine(row);
        f.WriteLine(QStringLiteral("</table>"));
      }
      f.WriteLine(QStringLiteral("</td>"));
      f.WriteLine(QStringLiteral("</tr>"));
      f.WriteLine(QStringLiteral("</table>"));
    }
    const QString equipment = car.String(fields::kBeschreibung);
    if (!equipment.isEmpty()) {
      f.WriteLine(QStringLiteral("<p><font face=\"Arial\" size=\"2\"><b>Ausstattung:</b><br>"));
      f.WriteLine(ClassicTextLines(equipment).join(QString()));
      f.WriteLine(QStringLiteral("</font></p>"));
    }
    WritePrices(f, car);
    WriteClassicFurtherPictures(run, f, {{g.picture_table, car.key(), name}}, QString());
    WriteCo2Label(ctx, f, car);
    if (car.Bool(fields::kCo2Zusatz)) WriteConsumptionNote(f);
  }
  page.Finish();
}

}  // namespace karvista::generator
