#include "documents/expose_rules.h"

#include <QRegularExpression>
#include <cmath>

#include "base/ini_file.h"

namespace karvista::documents {
namespace {

const QString kSection = QStringLiteral("Expose");
const QString kFreeSection = QStringLiteral("TopExpose");

bool IsWholeNumber(const QString& text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

}  // namespace

std::optional<ExposeGroup> ExposeGroupOfTable(const QString& table) {
  const store::VehicleGroup* group = store::FindVehicleGroupOfTable(table.toLower());
  if (!group || group->table != table.toLower()) return std::nullopt;
  return ExposeGroup(group->page_number);
}

QString TableOfExposeGroup(ExposeGroup group) {
  const store::VehicleGroup* g = store::FindVehicleGroup(static_cast<int>(group));
  return g ? g->table : QString();
}

ExposeOptions ReadExposeOptions(const base::IniFile& settings) {
  ExposeOptions o;
  o.logo = settings.ReadInteger(kSection, QStringLiteral("Logo"), 0) == 0;
  o.photo = settings.ReadInteger(kSection, QStringLiteral("Foto"), 0) == 0;
  o.prices[0] = settings.ReadBool(kSection, QStringLiteral("Preis1"), true);
  o.prices[1] = settings.ReadBool(kSection, QStringLiteral("Preis2"), true);
  o.prices[2] = settings.ReadBool(kSection, QStringLiteral("Preis3"), true);
  o.large_price = settings.ReadInteger(kSection, QStringLiteral("GPreis"), 0) == 0;
  o.landscape = settings.ReadInteger(kSection, QStringLiteral("Format"), 0) == 1;
  return o;
}

void WriteExposeOptions(base::IniFile& settings, const ExposeOptions& o) {
  settings.WriteInteger(kSection, QStringLiteral("Logo"), o.logo ? 0 : 1);
  settings.WriteInteger(kSection, QStringLiteral("Foto"), o.photo ? 0 : 1);
  settings.WriteBool(kSection, QStringLiteral("Preis1"), o.prices[0]);
  settings.WriteBool(kSection, QStringLiteral("Preis2"), o.prices[1]);
  settings.WriteBool(kSection, QStringLiteral("Preis3"), o.prices[2]);
  settings.WriteInteger(kSection, QStringLiteral("GPreis"), o.large_price ? 0 : 1);
  settings.WriteInteger(kSection, QStringLiteral("Format"), o.landscape ? 1 : 0);
}

FreeExposeOptions ReadFreeExposeOptions(const base::IniFile& settings) {
  FreeExposeOptions o;
  o.logo = settings.ReadInteger(kFreeSection, QStringLiteral("Logo"), 0) == 0;
  o.photo = settings.ReadInteger(kFreeSection, QStringLiteral("Foto"), 0) == 0;
  o.landscape = settings.ReadInteger(kFreeSection, QStringLiteral("Format"), 0) == 1;
  return o;
}

void WriteFreeExposeOptions(base::IniFile& settings, const FreeExposeOptions& o) {
  settings.WriteInteger(kFreeSection, QStringLiteral("Logo"), o.logo ? 0 : 1);
  settings.WriteInteger(kFreeSection, QStringLiteral("Foto"), o.photo ? 0 : 1);
  settings.WriteInteger(kFreeSection, QStringLiteral("Format"), o.landscape ? 1 : 0);
}

ExposeControlState ApplyExposeRules(ExposeOptions& o) {
  ExposeControlState state;
  if (o.landscape) {
    o.large_price = false;
    state.large_price_enabled = false;
  }
  if (o.large_price) {
    o.prices[0] = true;
    o.prices[1] = false;
    o.prices[2] = false;
    state.price_boxes_enabled = false;
  }
  return state;
}

bool ApplyFreeExposeRules(FreeExposeOptions& o) {
  if (!o.landscape) return true;
  o.photo = false;
  return false;
}

QString ExposePriceText(const QString& value) {
  const QString text = value.trimmed();
  if (text.isEmpty() || text.startsWith(QLatin1Char('-'))) return {};
  if (!IsWholeNumber(text)) return text + QStringLiteral(",- €");
  QString digits = text;
  // A point between every group of three, as the offer pages print it: one point only
  // would make a million "1000.000".
  for (int i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char('.'));
  return digits + QStringLiteral(",- €");
}

QString ExposePowerText(const QString& kw) {
  const QString text = kw.trimmed();
  if (text.isEmpty()) return {};
  bool ok = false;
  const int value = text.toInt(&ok);
  if (!ok) return text;  // printed as entered rather than as a wrong horsepower
  const int ps = int(std::floor(value * 1.36 + 0.5));
  return QStringLiteral("%1 kW (%2 PS)").arg(value).arg(ps);
}

std::vector<ExposeLine> InspectionLines(ExposeGroup group, const VehicleValues& v) {
  std::vector<ExposeLine> all;
  const ExposeLine hu{QStringLiteral("HU:"), v.hu}, au{QStringLiteral("AU:"), v.au};
  const ExposeLine co2{QStringLiteral("CO2:"), v.co2};
  const ExposeLine verbrauch{QStringLiteral("Verbrauch:"), v.verbrauch};
  switch (group) {
    case ExposeGroup::kGeb:
    case ExposeGroup::kUf:
      all = {hu, au};
      break;
    case ExposeGroup::kNeu:
    case ExposeGroup::kTz:
      all = {co2, verbrauch};
      break;
    case ExposeGroup::kNz:
      all = {co2, verbrauch, hu, au};
      break;
    case ExposeGroup::kJahr:
      break;
  }
  std::vector<ExposeLine> lines;
  for (const ExposeLine& l : all)
    if (!l.value.trimmed().isEmpty()) lines.push_back(l);
  return lines;
}

QString DealerValues::Name() const { return n1l + QLatin1Char(' ') + n1r; }
QString DealerValues::AddressLine() const { return n2 + QStringLiteral(" - ") + n3; }
QString DealerValues::PhoneLine() const {
  return t1 + QStringLiteral(" * ") + t2 + QStringLiteral(" * ") + t3;
}
QString DealerValues::MailLine() const { return QStringLiteral("eMail: ") + email; }
QString DealerValues::UrlLine() const {
  const QString address = SiteAddressWithoutScheme(site_url);
  return address.isEmpty() ? QString() : QStringLiteral("URL: ") + address;
}

QString SiteAddressWithoutScheme(const QString& url) {
  QString address = url.trimmed();
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
  address.remove(scheme);
  return address;
}

QStringList ConsumptionNotice() {
  return {QStringLiteral("Weitere Informationen zum offiziellen Kraftstoffverbrauch und den "
                         "offiziellen spezifischen CO2-Emissionen neuer Personenkraftwagen"),
          QStringLiteral("können dem \"Leitfaden über den Kraftstoffverbrauch und die "
                         "CO2-Emissionen neuer Personenkraftwagen\" entnommen werden,"),
          QStringLiteral("der an allen Verkaufsstellen und bei der Deutschen Automobil Treuhand "
                         "GmbH unentgeltlich erhältlich ist.")};
}

namespace {
QString SafeFileName(const QString& text) {
  QString name = text;
  static const QRegularExpression bad(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
  name.replace(bad, QStringLiteral("_"));
  name = name.simplified();
  while (name.startsWith(QLatin1Char('.'))) name.remove(0, 1);
  if (name.isEmpty()) name = QStringLiteral("Expose");
  return name.left(120) + QStringLiteral(".pdf");
}
}  // namespace

QString ProposedPdfName(const VehicleValues& v) {
  QStringList parts;
  for (const QString& p : {v.hersteller, v.bezeichnung, v.preis[0]})
    if (!p.trimmed().isEmpty()) parts << p.trimmed();
  return SafeFileName(parts.join(QLatin1Char(' ')));
}

QString ProposedPdfName(const FreePageValues& v) { return SafeFileName(v.titel); }

QString PriceBoxCaption(const QString& record_caption, int price) {
  const QString caption = record_caption.trimmed();
  return caption.isEmpty() ? QStringLiteral("Preis %1").arg(price + 1) : caption;
}

std::vector<int> PriceSlots(const ExposeOptions& o, const VehicleValues& v) {
  std::vector<int> slots(3, -1);
  auto printable = [&](int i) { return !ExposePriceText(v.preis[i]).isEmpty(); };
  if (o.large_price && !o.landscape) {
    if (printable(0)) slots[0] = 0;
    return slots;
  }
  int next = 0;
  for (int i = 0; i < 3; ++i)
    if (o.prices[i] && printable(i)) slots[next++] = i;
  return slots;
}

}  // namespace karvista::documents
