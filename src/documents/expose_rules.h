#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "store/site_catalogue.h"

namespace karvista::base {
class IniFile;
}

namespace karvista::documents {

// The vehicle groups as the exposé command numbers them.
// The vehicle groups as the sheets tell them apart, by their page numbers in the catalogue.
enum class ExposeGroup {
  kGeb = store::page::kUsedCars,
  kNeu = store::page::kNewCars,
  kJahr = store::page::kYearCars,
  kTz = store::page::kDayRegistrations,
  kNz = store::page::kCommercial,
  kUf = store::page::kAccidentCars
};

// The group of a vehicle table ("neu", "geb", ...); nullopt for any other table.
std::optional<ExposeGroup> ExposeGroupOfTable(const QString& table);
QString TableOfExposeGroup(ExposeGroup group);

// The remembered options of the vehicle exposé (section "Expose").
struct ExposeOptions {
  bool logo = true;
  bool photo = true;
  bool prices[3] = {true, true, true};
  bool large_price = false;  // "Groß-Preis": true = "Ja" (the stored 0)
  bool landscape = false;    // "Format": "Quer"
};

// The remembered options of the free-page exposé (section "TopExpose").
struct FreeExposeOptions {
  bool logo = true;
  bool photo = true;
  bool landscape = false;
};

ExposeOptions ReadExposeOptions(const base::IniFile& settings);
void WriteExposeOptions(base::IniFile& settings, const ExposeOptions& options);
FreeExposeOptions ReadFreeExposeOptions(const base::IniFile& settings);
void WriteFreeExposeOptions(base::IniFile& settings, const FreeExposeOptions& options);

// The rules between the controls of the option dialog, applied after each change: "Quer"
// forces "Groß-Preis" to "Nein"; "Groß-Preis" = "Ja" ticks price 1 only.
struct ExposeControlState {
  bool large_price_enabled = true;
  bool price_boxes_enabled = true;
};
ExposeControlState ApplyExposeRules(ExposeOptions& options);
// "Quer" forces "Foto" to "Nein"; returns whether "Foto" can be changed.
bool ApplyFreeExposeRules(FreeExposeOptions& options);

// A price as the exposé prints it: every three digits grouped, ",- €" after it. Empty for an
// empty value and for one that is negative, so neither is printed as a price; a text that is
// no whole number is printed as it is with ",- €".
QString ExposePriceText(const QString& value);
// "85 kW (116 PS)"; the raw text when it is no whole number, empty for an empty value.
QString ExposePowerText(const QString& kw);

// The inspection and emission lines of a group: label and value per line, only lines whose
// value is not empty.
struct ExposeLine {
  QString label;
  QString value;
};
struct VehicleValues;
std::vector<ExposeLine> InspectionLines(ExposeGroup group, const VehicleValues& values);

// What a vehicle exposé reads of its record.
struct VehicleValues {
  QString hersteller, bezeichnung, km, erst, kw, ccm, farbe, hu, au, co2, verbrauch;
  QString preis[3];
  QString preis_bez[3];
  QString bez;           // the VAT remark
  QString preiszusatz;   // stored rich text
  QString beschreibung;  // stored rich text
  QByteArray picture;    // `Bild`
};

// What a free-page exposé reads of its record.
struct FreePageValues {
  QString titel;
  QString text;  // stored rich text
  QString footer;
  int hoehe = 0;
  QByteArray picture;
};

// The dealer's lines of the header and the contact band.
struct DealerValues {
  QString n1l, n1r, n2, n3, t1, t2, t3, email, site_url;
  QByteArray logo;  // `Bild` of lay.adt

  QString Name() const;         // N1L + " " + N1R
  QString AddressLine() const;  // N2 + " - " + N3
  QString PhoneLine() const;    // T1 + " * " + T2 + " * " + T3
  QString MailLine() const;     // "eMail: " + Email
  QString UrlLine() const;      // "URL: " + address without scheme; empty without one
};

// The site address without its scheme ("www.autohaus.de").
QString SiteAddressWithoutScheme(const QString& url);

// The three lines of the consumption notice.
QStringList ConsumptionNotice();

// The file name proposed for the PDF of an exposé: maker, model and price, with what a file
// name cannot hold replaced ("VW Golf 19990.pdf"); "Expose.pdf" when all are empty.
QString ProposedPdfName(const VehicleValues& values);
QString ProposedPdfName(const FreePageValues& values);

// The caption of the option dialog's box for price `price` (0..2): the record's caption,
// or "Preis 1" .. "Preis 3" where the record has none, so that no box stands there nameless.
QString PriceBoxCaption(const QString& record_caption, int price);

// The price slots: which price (0..2) each of the three slots shows, -1 for an empty slot.
// A price whose value is empty is skipped, with its caption.
std::vector<int> PriceSlots(const ExposeOptions& options, const VehicleValues& values);

}  // namespace karvista::documents
