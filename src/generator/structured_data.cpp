#include "generator/structured_data.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <utility>
#include <vector>

#include "generator/html_text.h"
#include "generator/picture_writer.h"
#include "store/site_fields.h"

namespace karvista::generator {
namespace {

namespace fields = store::fields;

const QString kContext = QStringLiteral("https://schema.org");

void PutText(QJsonObject& o, const QString& key, const QString& value) {
  const QString v = value.trimmed();
  if (!v.isEmpty()) o.insert(key, v);
}

// The first number of a text as the dealer types it ("5,2 l/100 km", "119 g/km").
bool FirstNumber(const QString& text, double* value) {
  static const QRegularExpression number(QStringLiteral("(\\d+(?:[.,]\\d+)?)"));
  const QRegularExpressionMatch m = number.match(text);
  if (!m.hasMatch()) return false;
  bool ok = false;
  *value = m.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  return ok;
}

// The first registration as an ISO date: "03/2021" and "3.2021" give "2021-03",
// "15.03.2021" gives "2021-03-15"; anything else is left out rather than guessed.
QString IsoRegistration(const QString& text) {
  const QString t = text.trimmed();
  static const QRegularExpression month_year(QStringLiteral("^(\\d{1,2})[./-](\\d{4})$"));
  static const QRegularExpression day_month_year(
      QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
  static const QRegularExpression iso(QStringLiteral("^\\d{4}(-\\d{2}(-\\d{2})?)?$"));
  auto two = [](const QString& s) { return s.rightJustified(2, QLatin1Char('0')); };
  QRegularExpressionMatch m = month_year.match(t);
  if (m.hasMatch()) {
    const int month = m.captured(1).toInt();
    if (month < 1 || month > 12) return QString();
    return m.captured(2) + QLatin1Char('-') + two(m.captured(1));
  }
  m = day_month_year.match(t);
  if (m.hasMatch()) {
    const int day = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    if (month < 1 || month > 12 || day < 1 || day > 31) return QString();
    return m.captured(3) + QLatin1Char('-') + two(m.captured(2)) + QLatin1Char('-') +
           two(m.captured(1));
  }
  if (iso.match(t).hasMatch()) return t;
  return QString();
}

// "Mo".."So" and the full German day names, as the opening hours hold them.
int DayIndex(const QString& text) {
  static const char* const kDays[] = {"mo", "di", "mi", "do", "fr", "sa", "so"};
  const QString t = text.trimmed().toLower().left(2);
  for (int i = 0; i < 7; ++i)
    if (t == QLatin1String(kDays[i])) return i;
  return -1;
}

// "8:00", "08.00" or "8" as "08:00"; empty when the text is no time.
QString IsoTime(const QString& text) {
  static const QRegularExpression time(QStringLiteral("^(\\d{1,2})(?:[:.](\\d{2}))?"));
  const QRegularExpressionMatch m = time.match(text.trimmed());
  if (!m.hasMatch()) return QString();
  const int hour = m.captured(1).toInt();
  const int minute = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
  if (hour > 24 || minute > 59) return QString();
  return QStringLiteral("%1:%2")
      .arg(hour, 2, 10, QLatin1Char('0'))
      .arg(minute, 2, 10, QLatin1Char('0'));
}

QJsonArray OpeningHours(const SiteRow& a) {
  static const char* const kSchemaDays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                            "Friday", "Saturday", "Sunday"};
  QJsonArray out;
  for (int i = 1; i <= 6; ++i) {
    const int from = DayIndex(a.String(QStringLiteral("VTag%1").arg(i)));
    if (from < 0) continue;
    const QString to_text = a.String(QStringLiteral("BTag%1").arg(i));
    int to = to_text.trimmed().isEmpty() ? from : DayIndex(to_text);
    if (to < from) to = from;
    const QString opens = IsoTime(a.String(QStringLiteral("VZ%1").arg(i)));
    const QString closes = IsoTime(a.String(QStringLiteral("BZ%1").arg(i)));
    if (opens.isEmpty() || closes.isEmpty()) continue;
    QJsonArray days;
    for (int d = from; d <= to; ++d) days.append(QString::fromLatin1(kSchemaDays[d]));
    out.append(QJsonObject{{QStringLiteral("@type"), QStringLiteral("OpeningHoursSpecification")},
                           {QStringLiteral("dayOfWeek"), days},
                           {QStringLiteral("opens"), opens},
                           {QStringLiteral("closes"), closes}});
  }
  return out;
}

// The telephone number of the header lines T1..T3: the first line that is not a fax, without
// its label ("Telefon 05678 4321-0" gives "05678 4321-0").
QString Telephone(const SiteRow& a) {
  static const QRegularExpression number(QStringLiteral("[+0-9(][0-9 ()/+-]{4,}"));
  for (const char* field : {"T1", "T2", "T3"}) {
    const QString line = a.String(QLatin1String(field));
    if (line.contains(QLatin1String("fax"), Qt::CaseInsensitive)) continue;
    const QRegularExpressionMatch m = number.match(line);
    if (m.hasMatch()) return m.captured(0).trimmed();
  }
  return QString();
}

QJsonObject PostalAddress(const SiteRow& a) {
  QJsonObject address{{QStringLiteral("@type"), QStringLiteral("PostalAddress")},
                      {QStringLiteral("addressCountry"), QStringLiteral("DE")}};
  PutText(address, QStringLiteral("streetAddress"), a.String(QStringLiteral("N2")));
  // "34567 Sonnental": postal code and town on one line.
  static const QRegularExpression town(QStringLiteral("^(\\d{4,5})\\s+(.+)$"));
  const QString line = a.String(QStringLiteral("N3")).trimmed();
  const QRegularExpressionMatch m = town.match(line);
  if (m.hasMatch()) {
    address.insert(QStringLiteral("postalCode"), m.captured(1));
    address.insert(QStringLiteral("addressLocality"), m.captured(2).trimmed());
  } else {
    PutText(address, QStringLiteral("addressLocality"), line);
  }
  return address;
}

QString DealerName(const GenerationContext& ctx) {
  const QString firm = ctx.allgemein.String(QStringLiteral("Firma")).trimmed();
  if (!firm.isEmpty()) return firm;
  return ctx.allgemein.String(QStringLiteral("Fenster")).trimmed();
}

QString DealerId(const GenerationContext& ctx) {
  const QString root = ctx.SiteRoot();
  return root.isEmpty() ? QString() : root + QStringLiteral("/#autohaus");
}

}  // namespace

QString ScriptSafeJson(const QJsonObject& data) {
  const QString json = QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact));
  QString out;
  out.reserve(json.size() + 16);
  for (const QChar c : json) {
    switch (c.unicode()) {
      case '<':
        out += QLatin1String("\\u003c");
        break;
      case '>':
        out += QLatin1String("\\u003e");
        break;
      case '&':
        out += QLatin1String("\\u0026");
        break;
      case 0x2028:
        out += QLatin1String("\\u2028");
        break;
      case 0x2029:
        out += QLatin1String("\\u2029");
        break;
      default:
        out += c;
    }
  }
  return out;
}

QString JsonLdElement(const QJsonObject& data) {
  return QStringLiteral("<script type=\"application/ld+json\">") + ScriptSafeJson(data) +
         QStringLiteral("</script>");
}

QJsonObject AutoDealerData(const GenerationContext& ctx) {
  const SiteRow& a = ctx.allgemein;
  QJsonObject dealer{{QStringLiteral("@context"), kContext},
                     {QStringLiteral("@type"), QStringLiteral("AutoDealer")},
                     {QStringLiteral("name"), DealerName(ctx)},
                     {QStringLiteral("address"), PostalAddress(a)}};
  PutText(dealer, QStringLiteral("@id"), DealerId(ctx));
  PutText(dealer, QStringLiteral("telephone"), Telephone(a));
  PutText(dealer, QStringLiteral("email"), ctx.kontakt.String(QStringLiteral("Email")));
  const QJsonArray hours = OpeningHours(a);
  if (!hours.isEmpty()) dealer.insert(QStringLiteral("openingHoursSpecification"), hours);
  if (!ctx.site_url.isEmpty())
    dealer.insert(QStringLiteral("url"), ctx.SiteRoot() + QLatin1Char('/'));
  if (HasPicture(ctx.lay)) {
    const QString logo =
        ctx.StandaloneUrl(QString(), QStringLiteral("images/logo") +
                                         FileExtension(ctx.lay.String(fields::kBildPfad)));
    dealer.insert(QStringLiteral("logo"), logo);
    dealer.insert(QStringLiteral("image"), logo);
  }
  return dealer;
}

QString VehicleName(const SiteRow& row) {
  const QString make = row.String(fields::kHersteller).trimmed();
  const QString model = row.String(fields::kBezeichnung).trimmed();
  if (make.isEmpty()) return model;
  return model.isEmpty() ? make : make + QLatin1Char(' ') + model;
}

QStringList VehiclePictures(const GenerationContext& ctx, const store::VehicleGroup& group,
                            const SiteRow& row, int n) {
  const QString stem = group.table + QLatin1Char('-') + QString::number(n);
  QStringList pictures;
  if (HasPicture(row))
    pictures << QStringLiteral("images/") + stem + FileExtension(row.String(fields::kBildPfad));
  int m = 0;
  for (const SiteRow& picture : ctx.source.Details(group.picture_table, row.key())) {
    ++m;
    if (HasPicture(picture))
      pictures << QStringLiteral("images/") + stem + QLatin1Char('-') + QString::number(m) +
                      FileExtension(picture.String(fields::kBildPfad));
  }
  return pictures;
}

std::vector<PublishedVehicle> PublishedVehicles(const GenerationContext& ctx,
                                                const store::VehicleGroup& group,
                                                const SiteRows& rows) {
  std::vector<PublishedVehicle> out;
  int n = 0;
  for (const SiteRow& row : rows) {
    ++n;
    if (row.IsParked()) continue;
    PublishedVehicle v;
    v.row = &row;
    v.n = n;
    v.stem = group.table + QLatin1Char('-') + QString::number(n);
    v.pictures = VehiclePictures(ctx, group, row, n);
    out.push_back(v);
  }
  return out;
}

QJsonObject CarData(const GenerationContext& ctx, const store::VehicleGroup& group,
                    const SiteRow& row, const QStringList& picture_urls, const QString& page_url) {
  QJsonObject car{{QStringLiteral("@context"), kContext},
                  {QStringLiteral("@type"), QStringLiteral("Car")},
                  {QStringLiteral("name"), VehicleName(row)},
                  {QStringLiteral("itemCondition"),
                   group.new_vehicles ? QStringLiteral("https://schema.org/NewCondition")
                                      : QStringLiteral("https://schema.org/UsedCondition")}};
  const QString make = row.String(fields::kHersteller).trimmed();
  if (!make.isEmpty())
    car.insert(QStringLiteral("brand"),
               QJsonObject{{QStringLiteral("@type"), QStringLiteral("Brand")},
                           {QStringLiteral("name"), make}});
  PutText(car, QStringLiteral("model"), row.String(fields::kBezeichnung));
  PutText(car, QStringLiteral("url"), page_url);
  if (row.Has(fields::kKm) && row.Int(fields::kKm) > 0)
    car.insert(QStringLiteral("mileageFromOdometer"),
               QJsonObject{{QStringLiteral("@type"), QStringLiteral("QuantitativeValue")},
                           {QStringLiteral("value"), row.Int(fields::kKm)},
                           {QStringLiteral("unitCode"), QStringLiteral("KMT")}});
  QJsonObject engine;
  if (row.Has(fields::kKw) && row.Int(fields::kKw) > 0)
    engine.insert(QStringLiteral("enginePower"),
                  QJsonObject{{QStringLiteral("@type"), QStringLiteral("QuantitativeValue")},
                              {QStringLiteral("value"), row.Int(fields::kKw)},
                              {QStringLiteral("unitCode"), QStringLiteral("KWT")}});
  if (row.Has(fields::kCcm) && row.Int(fields::kCcm) > 0)
    engine.insert(QStringLiteral("engineDisplacement"),
                  QJsonObject{{QStringLiteral("@type"), QStringLiteral("QuantitativeValue")},
                              {QStringLiteral("value"), row.Int(fields::kCcm)},
                              {QStringLiteral("unitCode"), QStringLiteral("CMQ")}});
  if (!engine.isEmpty()) {
    engine.insert(QStringLiteral("@type"), QStringLiteral("EngineSpecification"));
    car.insert(QStringLiteral("vehicleEngine"), engine);
  }
  double value = 0;
  const QString consumption =
      row.Has(fields::kVerbrauch) ? row.String(fields::kVerbrauch) : QString();
  if (FirstNumber(consumption, &value) && value > 0) {
    const bool electric = consumption.contains(QLatin1String("kwh"), Qt::CaseInsensitive);
    car.insert(QStringLiteral("fuelConsumption"),
               QJsonObject{{QStringLiteral("@type"), QStringLiteral("QuantitativeValue")},
                           {QStringLiteral("value"), value},
                           {QStringLiteral("unitText"),
                            electric ? QStringLiteral("kWh/100 km") : QStringLiteral("l/100 km")}});
  }
  if (row.Has(fields::kCo2) && FirstNumber(row.String(fields::kCo2), &value))
    car.insert(QStringLiteral("emissionsCO2"), value);
  if (row.Has(fields::kFarbe)) PutText(car, QStringLiteral("color"), row.String(fields::kFarbe));
  if (row.Has(fields::kErst))
    PutText(car, QStringLiteral("dateVehicleFirstRegistered"),
            IsoRegistration(row.String(fields::kErst)));
  if (picture_urls.size() == 1)
    car.insert(QStringLiteral("image"), picture_urls.first());
  else if (!picture_urls.isEmpty())
    car.insert(QStringLiteral("image"), QJsonArray::fromStringList(picture_urls));

  QJsonObject seller{{QStringLiteral("@type"), QStringLiteral("AutoDealer")},
                     {QStringLiteral("name"), DealerName(ctx)}};
  PutText(seller, QStringLiteral("@id"), DealerId(ctx));
  QJsonObject offer{{QStringLiteral("@type"), QStringLiteral("Offer")},
                    {QStringLiteral("priceCurrency"), QStringLiteral("EUR")},
                    {QStringLiteral("availability"), QStringLiteral("https://schema.org/InStock")},
                    {QStringLiteral("itemCondition"), car.value(QStringLiteral("itemCondition"))},
                    {QStringLiteral("seller"), seller}};
  if (row.Has(fields::kPreis) && row.Int(fields::kPreis) > 0)
    offer.insert(QStringLiteral("price"), row.Int(fields::kPreis));
  PutText(offer, QStringLiteral("url"), page_url);
  car.insert(QStringLiteral("offers"), offer);
  return car;
}

PageShare VehiclePageShare(GenerationContext& ctx, const store::VehicleGroup& group,
                           const std::vector<PublishedVehicle>& vehicles,
                           const QString& page_file) {
  PageShare share;
  const QString page_url = ctx.AbsoluteUrl(page_file);
  for (const PublishedVehicle& v : vehicles) {
    if (!v.pictures.isEmpty()) {
      share.image = v.pictures.first();
      share.image_alt = VehicleName(*v.row);
      break;
    }
  }
  // Each vehicle's element stands on its own: they are made side by side.
  std::vector<QString> elements(vehicles.size());
  ctx.ForEachInParallel(int(vehicles.size()), [&](GenerationContext& worker, int k) {
    const PublishedVehicle& v = vehicles[size_t(k)];
    QStringList urls;
    for (const QString& picture : v.pictures) urls << worker.StandaloneUrl(QString(), picture);
    elements[size_t(k)] = JsonLdElement(CarData(worker, group, *v.row, urls, page_url));
  });
  share.structured_data.reserve(int(elements.size()));
  for (QString& element : elements) share.structured_data << std::move(element);
  return share;
}

}  // namespace karvista::generator
