#pragma once

#include <QString>
#include <vector>

// The site's pages and vehicle groups, named once. The editor's tabs, the generator's page
// files, the previews and the transfer read them here; the tables themselves and their roles
// are in store/schema.h, their field names in store/site_fields.h.
namespace karvista::store {

// Page numbers: `nr` of menu.adt, the `PageNumber` of the generator; the editor's settings
// tabs have negative ones.
namespace page {
inline constexpr int kSettings = -7;  // "Grundeinstellungen"
inline constexpr int kActions = -6;
inline constexpr int kLayout2 = -5;
inline constexpr int kLayout = -4;
inline constexpr int kMenu = -3;       // "Seiten": the menu editor
inline constexpr int kInfoBoxes = -2;  // the teaser columns left and right
inline constexpr int kStatistics = -1;
inline constexpr int kHome = 0;
inline constexpr int kDirections = 1;
inline constexpr int kWarranty = 2;
inline constexpr int kHaus = 3;
inline constexpr int kTeam = 4;
inline constexpr int kService = 5;
inline constexpr int kNewCars = 16;
inline constexpr int kUsedCars = 17;
inline constexpr int kYearCars = 18;
inline constexpr int kDayRegistrations = 19;
inline constexpr int kAccidentCars = 20;
inline constexpr int kLinks = 21;
inline constexpr int kProtected = 22;  // the protected area, written as gesichert/index
inline constexpr int kContact = 23;
inline constexpr int kGallery = 34;
inline constexpr int kCommercial = 35;
inline constexpr int kImprint = 36;
inline constexpr int kPrivacy = 37;
inline constexpr int kDrivers = 42;      // "Autofahrer": a menu row without a page
inline constexpr int kAppointment = 43;  // "Termin": a page of the mobile site only
// Menu rows from this number on are group headings, no pages: a link to one goes nowhere.
inline constexpr int kFirstHeading = 48;
}  // namespace page

// The free pages top1..top14.
inline constexpr int kFreePageCount = 14;

enum class PageKind {
  kSettings,  // a tab of the editor without a page on the site
  kHome,
  kContent,  // directions, warranty, house, team, service
  kFree,
  kProtected,
  kGallery,
  kVehicles,
  kLinks,
  kContact,
  kLegal,  // imprint, privacy statement
};

// One vehicle group: its offer page and its tables.
struct VehicleGroup {
  int page_number = 0;    // 17
  QString code;           // "Geb": table objects "TableGeb", "TablewGeb"
  QString table;          // "geb": also the page's file base name and its picture prefix
  QString picture_table;  // "wgeb"
  QString header_field;   // field of allgemein with the page heading: "TopGHeader"
  QString caption;        // "Gebrauchtwagen"
  // New vehicles (new cars, commercial vehicles) start with the consumption note switched on.
  bool new_vehicles = false;
  // The order in which marks and transfers walk the groups: neu, tz, nz, uf, jahr, geb.
  int upload_rank = 0;
};

// One page of the site or settings tab of the editor.
struct SitePage {
  int nr = 0;
  QString code;     // the page's code in table and handler names: "Neu", "Top3", "Gar"
  QString caption;  // the editor tab's caption before the menu editor names it
  PageKind kind = PageKind::kSettings;
  QString table;           // main table ("neu"), empty when none
  QString second_table;    // the second record list of a two-list page ("serr", "tr")
  QString picture_table;   // further pictures ("wneu"), empty when none
  QString document_table;  // files ("dtop3"), empty when none
  QString file;            // file base name of the desktop page ("neu", "gesichert/index")
  QString header_field;    // field of allgemein with the page heading, empty when none
  int free_page = 0;       // kFree: 1..14
  int picture_group = -1;  // the picture manager's group, -1 none
  int file_group = -1;     // the document manager's group, -1 none
  // > 0: the page is written only when its menu row is active, in this order (desktop,
  // classic and mobile runs alike), and each such page is a step of the run's progress.
  int run_rank = 0;
  const VehicleGroup* vehicle = nullptr;  // kVehicles
};

// The vehicle groups in the editor's order (neu, geb, jahr, tz, nz, uf), which is also the
// order of their tables in the table set.
const std::vector<VehicleGroup>& VehicleGroups();
const VehicleGroup* FindVehicleGroup(int page_number);              // nullptr when none
const VehicleGroup* FindVehicleGroupOfTable(const QString& table);  // "geb", "wgeb"
std::vector<const VehicleGroup*> VehicleGroupsInUploadOrder();

// Every page and settings tab in the editor's order.
const std::vector<SitePage>& SitePages();
const SitePage* FindPage(int nr);  // nullptr for numbers without a page or tab
// The page whose main table this is ("top3", "neu"); nullptr when none.
const SitePage* FindPageOfTable(const QString& table);
// The pages with a run_rank, in that order.
std::vector<const SitePage*> PagesInRunOrder();
// The file base name of a page ("index", "gesichert/index"); empty without a page of its own.
QString PageFileBase(int nr);

// Free page n (1..14) <-> its page number (6..15, 38..41); 0 when none.
int FreePagePageNumber(int n);
int FreePageIndex(int nr);

}  // namespace karvista::store
