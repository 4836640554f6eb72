#include "publish/qr_pages.h"

#include "base/error.h"
#include "store/connection.h"
#include "store/site_catalogue.h"
#include "store/site_data_module.h"

namespace karvista::publish {
namespace {

// Menu row kinds (`Typ` of menu.adt).
constexpr int kGroupHeadingTyp = 0;
constexpr int kAlwaysPublishedTyp = 2;
constexpr int kLinkTyp = 3;

const QString kPageExtension = QStringLiteral(".php");

}  // namespace

// The address of a page below the site's address, from the site's catalogue. Page 42 has a
// menu row but no page is ever written for it, and 43 exists only on the mobile site: the
// catalogue gives neither a file, so neither gets a code.
std::optional<QString> PublishedPagePath(int nr) {
  const QString base = store::PageFileBase(nr);
  if (base.isEmpty()) return std::nullopt;
  if (nr == store::page::kHome) return QString();
  // The protected area is addressed as its folder, whose index page the server shows.
  if (base.endsWith(QStringLiteral("/index"))) return base.chopped(5);
  return base + kPageExtension;
}

std::vector<MenuRow> ReadMenuRows(store::SiteDataModule& data) {
  std::vector<MenuRow> rows;
  // Read from the file, not through the editor's record set: the window must not move the
  // cursor of the menu editor's table.
  for (const store::Row& row : data.connection().Query(
           QStringLiteral("SELECT nr, Neu, aktiv, Typ FROM menu ORDER BY rowid"))) {
    MenuRow r;
    r.nr = static_cast<int>(row.Int(QStringLiteral("nr")));
    r.label = row.String(QStringLiteral("Neu")).trimmed();
    r.active = row.Bool(QStringLiteral("aktiv"));
    r.typ = static_cast<int>(row.Int(QStringLiteral("Typ")));
    rows.push_back(r);
  }
  return rows;
}

QList<QrPageChoice> QrPageChoices(const std::vector<MenuRow>& rows) {
  QList<QrPageChoice> choices;
  for (const MenuRow& row : rows) {
    if (row.typ == kLinkTyp) continue;
    // The imprint is published in every case, so it is listed in every case, whatever kind
    // its row carries.
    const bool always = row.typ == kAlwaysPublishedTyp || row.nr == store::page::kImprint;
    if (!always && !(row.active && row.typ != kGroupHeadingTyp)) continue;
    if (!PublishedPagePath(row.nr)) continue;
    choices.append({row.nr, row.label});
  }
  return choices;
}

std::optional<QString> QrPageAddress(const QString& site_url, int nr) {
  QString site = site_url.trimmed();
  const std::optional<QString> path = PublishedPagePath(nr);
  if (!path) return std::nullopt;
  QString scheme = QStringLiteral("http://");
  for (const QString& known : {QStringLiteral("http://"), QStringLiteral("https://")}) {
    if (site.startsWith(known, Qt::CaseInsensitive)) {
      scheme = known;
      site = site.mid(known.size());
    }
  }
  while (site.endsWith(QLatin1Char('/'))) site.chop(1);
  if (site.isEmpty()) return std::nullopt;
  // A phone camera opens the code as a link only when it carries its scheme.
  if (path->isEmpty()) return scheme + site;
  return scheme + site + QLatin1Char('/') + *path;
}

QString QrSiteUrl(const QString& site_url, bool https) {
  if (!https) return site_url;
  QString site = site_url.trimmed();
  for (const QString& known : {QStringLiteral("http://"), QStringLiteral("https://")})
    if (site.startsWith(known, Qt::CaseInsensitive)) site = site.mid(known.size());
  if (site.isEmpty()) return QString();
  return QStringLiteral("https://") + site;
}

QString ProposedQrFileName(const QString& address) {
  QString text = address;
  for (const QString& scheme : {QStringLiteral("http://"), QStringLiteral("https://")})
    if (text.startsWith(scheme, Qt::CaseInsensitive)) text = text.mid(scheme.size());
  text.replace(QLatin1Char('/'), QLatin1Char('-'));
  text.replace(QLatin1Char('.'), QLatin1Char('-'));
  return QStringLiteral("QRCode-") + text + QStringLiteral(".png");
}

QString NoSiteAddressMessage() {
  return QStringLiteral(
      "Für diese Filiale ist noch keine Internetadresse eingetragen, deshalb kann kein QR-Code "
      "erzeugt werden. Die Adresse wird beim ersten Senden vom Kontodienst übernommen oder in "
      "den Optionen beim eigenen FTP-Konto eingetragen.");
}

}  // namespace karvista::publish
