#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace karvista::store {
class SiteDataModule;
}

namespace karvista::publish {

// One row of menu.adt as the page choice reads it, in table (grid) order.
struct MenuRow {
  int nr = 0;
  QString label;  // `Neu`
  bool active = false;
  int typ = 0;
};

// One entry of the page choice ("Auswahl des Links für den QR-Code").
struct QrPageChoice {
  int nr = 0;
  QString label;
};

// The rows of menu.adt of the data module's branch, in table order. Throws karvista::Error
// when the table cannot be read.
std::vector<MenuRow> ReadMenuRows(store::SiteDataModule& data);

// The pages a code can be made for: ticked rows that are no group heading, and the rows that
// are always published (`Typ` 2, and the imprint whatever its row says); never link rows, and
// never a page number that has no page of its own on the published site.
QList<QrPageChoice> QrPageChoices(const std::vector<MenuRow>& rows);

// The path of the page below the site's address ("neu.php", "gesichert/", "" for the start
// page); nullopt for a number that names no published page.
std::optional<QString> PublishedPagePath(int nr);

// The address a phone opens for page nr of the site at site_url (CurrentSiteUrl, as a rule
// without scheme): "http://" + site_url + "/" + the page's path. A site_url that carries
// "http://" or "https://" keeps it. nullopt when the site has no address yet or the page has
// none.
std::optional<QString> QrPageAddress(const QString& site_url, int nr);

// The site address the codes start from: with "Webseite über HTTPS" (the branch's HTTPS<i>)
// "https://" in front of the address, whatever scheme it was stored with; else as stored.
QString QrSiteUrl(const QString& site_url, bool https);

// "QRCode-" + the address without its scheme, each "/" and "." turned into "-", + ".png".
QString ProposedQrFileName(const QString& address);

// Said when the branch has no site address, so no page has one either.
QString NoSiteAddressMessage();

}  // namespace karvista::publish
