#pragma once

#include <QString>

// The field names of the site's tables that the record rules and the page writers name.
// The schema declares its fields with them, so a writer and the table it reads agree on one
// spelling; the engine and the site source match names without regard to case, but a name
// that no table has fails loudly in the site source instead of reading as empty.
// The constants are initialised at start-up like any QString: read them (and the catalogue)
// at run time, never from the initialiser of another namespace-scope object.
namespace karvista::store::fields {

// Keys and the picture slot of a record.
inline const QString kId = QStringLiteral("ID");
inline const QString kMid = QStringLiteral("MID");  // a detail row's master key
inline const QString kBild = QStringLiteral("Bild");
inline const QString kBildPfad = QStringLiteral("Bild-Pfad");
inline const QString kBreite = QStringLiteral("Breite");
inline const QString kHoehe = QStringLiteral("Hoehe");
// A parked record stays in its table but is not on the site.
inline const QString kGeparkt = QStringLiteral("Geparkt");
// Marks a record for the next upload.
inline const QString kDirty = QStringLiteral("dirty");

// Documents of the free pages.
inline const QString kDatei = QStringLiteral("Datei");
inline const QString kDateiPfad = QStringLiteral("Datei-Pfad");

// Texts most content tables share.
inline const QString kText = QStringLiteral("Text");
inline const QString kTitel = QStringLiteral("Titel");
inline const QString kBl = QStringLiteral("bl");  // picture placement of a free page / home

// A vehicle offer.
inline const QString kBezeichnung = QStringLiteral("Bezeichnung");
inline const QString kHersteller = QStringLiteral("Hersteller");
inline const QString kFarbe = QStringLiteral("Farbe");
inline const QString kKw = QStringLiteral("KW");
inline const QString kCcm = QStringLiteral("ccm");
inline const QString kKm = QStringLiteral("KM");
inline const QString kErst = QStringLiteral("Erst");  // first registration
inline const QString kHu = QStringLiteral("HU");
inline const QString kAu = QStringLiteral("AU");
inline const QString kVerbrauch = QStringLiteral("verbrauch");
inline const QString kCo2 = QStringLiteral("co2");
inline const QString kCo2Eff = QStringLiteral("co2Eff");        // efficiency class, "--" for none
inline const QString kCo2Zusatz = QStringLiteral("CO2Zusatz");  // the consumption note
inline const QString kPreis = QStringLiteral("Preis");
inline const QString kPreis2 = QStringLiteral("Preis2");
inline const QString kPreis3 = QStringLiteral("Preis3");
inline const QString kPreis1Bez = QStringLiteral("Preis1Bez");
inline const QString kPreis2Bez = QStringLiteral("Preis2Bez");
inline const QString kPreis3Bez = QStringLiteral("Preis3Bez");
inline const QString kWaehrung = QStringLiteral("Waehrung");
inline const QString kBez = QStringLiteral("bez");  // the VAT note under the prices
inline const QString kPreiszusatz = QStringLiteral("preiszusatz");
inline const QString kBeschreibung = QStringLiteral("Beschreibung");  // the equipment
inline const QString kRepdoc = QStringLiteral("repdoc");

// A row of menu.adt.
inline const QString kNr = QStringLiteral("nr");  // the PageNumber
inline const QString kOrg = QStringLiteral("Org");
inline const QString kNeu = QStringLiteral("Neu");  // the label the dealer gave the entry
inline const QString kAktiv = QStringLiteral("aktiv");
inline const QString kTyp = QStringLiteral("typ");
inline const QString kLtyp = QStringLiteral("ltyp");
inline const QString kLurl = QStringLiteral("lurl");
inline const QString kLkdnr = QStringLiteral("lkdnr");

// lay.adt and presets.adt.
inline const QString kLayout = QStringLiteral("layout");
inline const QString kKg = QStringLiteral("kg");

}  // namespace karvista::store::fields
