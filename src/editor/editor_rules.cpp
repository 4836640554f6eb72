#include "editor/editor_rules.h"

#include <QFileInfo>
#include <QPainter>

#include "base/interaction.h"
#include "store/record_set.h"
#include "store/site_catalogue.h"
#include "store/site_fields.h"

namespace karvista::editor {

bool MayClearTeaserAutomatik(store::RecordSet& left, store::RecordSet& right,
                             base::Interaction& interaction, bool filling) {
  if (filling) return true;
  int boxes = 0;
  for (store::RecordSet* s : {&left, &right}) {
    if (!s->IsOpen()) continue;
    s->CheckBrowseMode();
    boxes += s->RecordCount();
  }
  if (boxes > 0) return true;
  interaction.Warning(kTeaserAutomatikCaption, kTeaserAutomatikRefused);
  return false;
}

QString ImprintNote() {
  return QStringLiteral("\n(Ausgeschriebener Vor- und Nachname bei Personen)");
}

const QStringList& ImprintLineFields() {
  static const QStringList kFields{QStringLiteral("Z2"), QStringLiteral("z3"), QStringLiteral("Z4"),
                                   QStringLiteral("Z5"), QStringLiteral("Z6")};
  return kFields;
}

ImprintLines ImprintLinesFor(const QString& legal_form) {
  // A label ending in '*' carries the note.
  auto make = [](std::initializer_list<const char*> labels) {
    ImprintLines lines;
    int i = 0;
    for (const char* l : labels) {
      QString label = QString::fromUtf8(l);
      if (label.endsWith(QLatin1Char('*'))) {
        label.chop(1);
        label += ImprintNote();
      }
      lines[i].visible = true;
      lines[i].label = label;
      ++i;
    }
    return lines;
  };
  const QString& f = legal_form;
  auto is = [&f](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (f == QString::fromUtf8(n)) return true;
    return false;
  };
  if (is({"freie Berufe", "Einzelunternehmer", "Einzelkaufmann"})) {
    ImprintLines lines;
    lines[2] = {true, QStringLiteral("Inhaber:") + ImprintNote()};
    return lines;
  }
  if (is({"Einzelkaufmann (eingetragen im Register)"}))
    return make({"Registergericht:", "Registernummer:", "Inhaber:*"});
  if (is({"GbR (ohne Pflichtmitgliedschaft)"}))
    return make({"Vertretungsberechtigte Gesellschafter:*"});
  if (is({"GbR im Handelsregister"}))
    return make({"Vertretungsberechtigte Gesellschafter:*", "Registergericht:", "Registernummer:"});
  if (is({"OHG (ohne Pflichtmitgliedschaft)", "GmbH (ohne reglementierte Berufe)",
          "UG (haftungsbeschränkt) (ohne reglementierte Berufe)"}))
    return make(
        {"Vertretungsberechtigte Geschäftsführer:*", "Registergericht:", "Registernummer:"});
  if (is({"KG"}))
    return make(
        {"Vertretungsberechtigter Gesellschafter:*", "Registergericht:", "Registernummer:"});
  if (is({"GmbH & Co. KG"}))
    return make(
        {"Persönlich haftende Gesellschafterin:", "Vertretungsberechtigter Geschäftsführer:*",
         "Registergericht:", "Registernummer:"});
  if (is({"Handwerker mit Meisterbrief als Einzelperson"}))
    return make({"Zuständige Kammer:", "Berufsbezeichnung:", "Inhaber:*"});
  if (is({"Handwerker mit Meisterbrief in GbR", "Handwerker mit Meisterbrief in OHG"}))
    return make(
        {"Vertretungsberechtigte Gesellschafter:*", "Zuständige Kammer:", "Berufsbezeichnung:"});
  if (is({"Handwerker mit Meisterbrief in GmbH",
          "Handwerker mit Meisterbrief in UG (haftungsbeschränkt)",
          "Handwerker mit Meisterbrief in Ltd."}))
    return make({"Vertretungsberechtigte Geschäftsführer:*", "Registergericht:", "Registernummer:",
                 "Zuständige Kammer:", "Berufsbezeichnung:"});
  return {};  // "sonstige Rechtsform" and anything unknown
}

bool IsDealerSystemRecord(const store::RecordSet& vehicles) {
  if (!vehicles.IsOpen() || vehicles.RecNo() <= 0 || !vehicles.HasField(QStringLiteral("repdoc")))
    return false;
  const QString value = vehicles.AsString(QStringLiteral("repdoc")).trimmed();
  return !value.isEmpty() && value != QStringLiteral("0");
}

QImage DrawRepdocBackground() {
  QImage image(240, 160, QImage::Format_RGB32);
  image.fill(QColor(192, 192, 192));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(178, 178, 178), 1));
  for (int x = -image.height(); x < image.width(); x += 12)
    p.drawLine(x, image.height(), x + image.height(), 0);
  QFont font = p.font();
  font.setPixelSize(13);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(150, 150, 150));
  p.drawText(image.rect(), Qt::AlignCenter,
             QStringLiteral("Aus dem Händlersystem\n(schreibgeschützt)"));
  return image;
}

QImage RepdocBackground(const QString& program_directory) {
  const QString path = program_directory + QStringLiteral("repdoc.bmp");
  if (QFileInfo::exists(path)) {
    QImage stored(path);
    if (!stored.isNull()) return stored;
  }
  QImage drawn = DrawRepdocBackground();
  // Kept beside the tables so that the dealer may replace it with a picture of his own.
  if (!program_directory.isEmpty()) drawn.save(path, "BMP");
  return drawn;
}

QStringList VehicleFieldsShown(int page_number) {
  namespace f = store::fields;
  namespace page = store::page;
  static const QStringList kAll{f::kHersteller, f::kBezeichnung, f::kKw,          f::kCcm,
                                f::kFarbe,      f::kErst,        f::kKm,          f::kHu,
                                f::kAu,         f::kPreis,       f::kPreis1Bez,   f::kPreis2,
                                f::kPreis2Bez,  f::kPreis3,      f::kPreis3Bez,   f::kPreiszusatz,
                                f::kBez,        f::kVerbrauch,   f::kCo2,         f::kCo2Zusatz,
                                f::kCo2Eff,     f::kGeparkt,     f::kBeschreibung};
  QStringList hidden;
  switch (page_number) {
    case page::kNewCars:
      hidden = {f::kKm, f::kErst, f::kHu, f::kAu};
      break;
    case page::kUsedCars:
    case page::kAccidentCars:
      hidden = {f::kVerbrauch, f::kCo2, f::kCo2Eff, f::kCo2Zusatz};
      break;
    case page::kYearCars:
      hidden = {f::kVerbrauch, f::kCo2, f::kCo2Eff};
      break;
    case page::kDayRegistrations:
      hidden = {f::kKm, f::kErst, f::kGeparkt};
      break;
    case page::kCommercial:
      hidden = {f::kCo2Eff};
      break;
    default:
      return {};
  }
  QStringList shown;
  for (const QString& f : kAll)
    if (!hidden.contains(f, Qt::CaseInsensitive)) shown << f;
  return shown;
}

bool VehicleShowsField(int page_number, const QString& field) {
  return VehicleFieldsShown(page_number).contains(field, Qt::CaseInsensitive);
}

}  // namespace karvista::editor
