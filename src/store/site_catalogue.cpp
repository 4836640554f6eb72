#include "store/site_catalogue.h"

#include <algorithm>

#include "store/schema.h"

namespace karvista::store {
namespace {

std::vector<VehicleGroup> BuildGroups() {
  const struct {
    int nr;
    const char* code;
    const char* header;
    const char* caption;
    bool new_vehicles;
    int upload_rank;
  } groups[] = {{page::kNewCars, "Neu", "TopNHeader", "Neuwagen", true, 1},
                {page::kUsedCars, "Geb", "TopGHeader", "Gebrauchtwagen", false, 6},
                {page::kYearCars, "Jahr", "TopJHeader", "Jahreswagen", false, 5},
                {page::kDayRegistrations, "Tz", "TopTzHeader", "Tageszulassungen", false, 2},
                {page::kCommercial, "Nz", "TopNzHeader", "Nutzfahrzeuge", true, 3},
                {page::kAccidentCars, "Uf", "TopUfHeader", "Unfallwagen", false, 4}};
  std::vector<VehicleGroup> out;
  for (const auto& g : groups) {
    const QString code = QString::fromUtf8(g.code);
    const QString table = code.toLower();
    out.push_back({g.nr, code, table, QStringLiteral("w") + table, QString::fromUtf8(g.header),
                   QString::fromUtf8(g.caption), g.new_vehicles, g.upload_rank});
  }
  return out;
}

// The order in which a site run writes the pages that depend on their menu row: the content
// pages, the free pages, the protected page, the gallery, the vehicle groups, the links.
int VehicleRunRank(int nr) {
  static const int kOrder[] = {page::kNewCars,  page::kDayRegistrations, page::kCommercial,
                               page::kUsedCars, page::kAccidentCars,     page::kYearCars};
  for (int i = 0; i < 6; ++i)
    if (kOrder[i] == nr) return 22 + i;
  return 0;
}

SitePage Page(int nr, const char* code, const char* caption, PageKind kind) {
  SitePage p;
  p.nr = nr;
  p.code = QString::fromUtf8(code);
  p.caption = QString::fromUtf8(caption);
  p.kind = kind;
  return p;
}

SitePage Content(int nr, const char* code, const char* caption, PageKind kind, const char* table,
                 const char* file, const char* header, int run_rank = 0) {
  SitePage p = Page(nr, code, caption, kind);
  p.table = QString::fromUtf8(table);
  p.file = QString::fromUtf8(file);
  p.header_field = QString::fromUtf8(header);
  p.run_rank = run_rank;
  if (const TableDef* w = PictureTableOf(p.table)) p.picture_table = w->name;
  if (const TableDef* d = DocumentTableOf(p.table)) p.document_table = d->name;
  return p;
}

SitePage FreePage(int n) {
  static const char* const kCaptions[] = {
      "Topangebote",    "Topangebote2",   "Topangebote3",   "Topangebote4",  "Topangebote5",
      "Topangebote6",   "Topangebote7",   "Topangebote8",   "Topangebote9",  "Topangebote10",
      "Topangebote 11", "Topangebote 12", "Topangebote 13", "Topangebote 14"};
  const QString table = QStringLiteral("top%1").arg(n);
  SitePage p = Page(FreePagePageNumber(n), "", kCaptions[n - 1], PageKind::kFree);
  p.run_rank = 5 + n;
  p.code = QStringLiteral("Top%1").arg(n);
  p.table = p.file = table;
  p.picture_table = QStringLiteral("w") + table;
  p.document_table = QStringLiteral("d") + table;
  p.header_field = QStringLiteral("Top%1Header").arg(n);
  p.free_page = n;
  p.picture_group = 5 + n;
  p.file_group = n - 1;
  return p;
}

std::vector<SitePage> BuildPages() {
  using K = PageKind;
  std::vector<SitePage> p;
  p.push_back(Page(page::kSettings, "Allgemein", "Grundeinstellungen", K::kSettings));
  SitePage menu = Page(page::kMenu, "Menu", "Seiten", K::kSettings);
  menu.table = QStringLiteral("menu");
  p.push_back(menu);
  for (int nr : {page::kLayout, page::kLayout2}) {
    SitePage lay = Page(nr, "Lay", "Layout", K::kSettings);
    lay.table = QStringLiteral("lay");
    p.push_back(lay);
  }
  SitePage actions = Page(page::kActions, "", "QMX-Web Aktionen", K::kSettings);
  actions.table = QStringLiteral("ac");         // "Webseiten"
  actions.second_table = QStringLiteral("ar");  // "Infoboxen"
  p.push_back(actions);
  SitePage boxes = Page(page::kInfoBoxes, "Teaser", "InfoBoxen", K::kSettings);
  boxes.table = QStringLiteral("tl");
  boxes.second_table = QStringLiteral("tr");
  p.push_back(boxes);
  p.push_back(Page(page::kStatistics, "Statistik", "Statistik", K::kSettings));
  SitePage home = Content(page::kHome, "Home", "Startseite", K::kHome, "home", "index", "");
  home.picture_group = 22;
  p.push_back(home);
  p.push_back(Content(page::kDirections, "Anfahrt", "Anfahrtsskizze", K::kContent, "anfahrt",
                      "anfahrt", "AnfahrtHeader", 1));
  p.push_back(Content(page::kWarranty, "Gar", "Garantien", K::kContent, "garantie", "gar",
                      "GarantieHeader", 5));
  p.push_back(Content(page::kHaus, "UH", "Unser Haus", K::kContent, "uh", "haus", "UHHeader", 2));
  p.push_back(
      Content(page::kTeam, "Team", "Das Team", K::kContent, "team", "team", "TeamHeader", 3));
  SitePage service =
      Content(page::kService, "Ser", "Service", K::kContent, "serl", "service", "ServiceHeader", 4);
  service.second_table = QStringLiteral("serr");
  p.push_back(service);
  for (int n = 1; n <= kFreePageCount; ++n) p.push_back(FreePage(n));
  SitePage secured = Content(page::kProtected, "TopSec1", "geschützer Bereich", K::kProtected,
                             "tops1", "gesichert/index", "Topsec1Header", 20);
  secured.picture_group = 20;
  secured.file_group = 14;
  p.push_back(secured);
  SitePage gallery = Content(page::kGallery, "BG1", "Bildergalerie1", K::kGallery, "bg1",
                             "galerie1", "BG1Header", 21);
  gallery.picture_group = 21;
  p.push_back(gallery);
  for (const VehicleGroup& g : VehicleGroups()) {
    SitePage v = Page(g.page_number, "", "", K::kVehicles);
    v.code = g.code;
    v.caption = g.caption;
    v.table = v.file = g.table;
    v.picture_table = g.picture_table;
    v.header_field = g.header_field;
    v.picture_group = int(&g - VehicleGroups().data());
    v.run_rank = VehicleRunRank(g.page_number);
    v.vehicle = &g;
    p.push_back(v);
  }
  p.push_back(Content(page::kLinks, "Link", "Link", K::kLinks, "link", "links", "LHeader", 28));
  SitePage contact = Content(page::kContact, "Kontakt", "EMail", K::kContact, "kontakt", "meinung",
                             "KontaktHeader");
  contact.second_table = QStringLiteral("betreff");
  p.push_back(contact);
  p.push_back(Content(page::kImprint, "Impressum", "Impressum", K::kLegal, "", "impressum", ""));
  p.push_back(
      Content(page::kPrivacy, "DS", "Datenschutzerklärung", K::kLegal, "", "datenschutz", ""));
  return p;
}

}  // namespace

const std::vector<VehicleGroup>& VehicleGroups() {
  static const std::vector<VehicleGroup> groups = BuildGroups();
  return groups;
}

const VehicleGroup* FindVehicleGroup(int page_number) {
  for (const VehicleGroup& g : VehicleGroups())
    if (g.page_number == page_number) return &g;
  return nullptr;
}

const VehicleGroup* FindVehicleGroupOfTable(const QString& table) {
  const QString t = NormalizeTableName(table);
  for (const VehicleGroup& g : VehicleGroups())
    if (g.table == t || g.picture_table == t) return &g;
  return nullptr;
}

std::vector<const VehicleGroup*> VehicleGroupsInUploadOrder() {
  std::vector<const VehicleGroup*> out;
  for (const VehicleGroup& g : VehicleGroups()) out.push_back(&g);
  std::sort(out.begin(), out.end(), [](const VehicleGroup* a, const VehicleGroup* b) {
    return a->upload_rank < b->upload_rank;
  });
  return out;
}

const std::vector<SitePage>& SitePages() {
  static const std::vector<SitePage> pages = BuildPages();
  return pages;
}

const SitePage* FindPage(int nr) {
  for (const SitePage& p : SitePages())
    if (p.nr == nr) return &p;
  return nullptr;
}

const SitePage* FindPageOfTable(const QString& table) {
  const QString t = NormalizeTableName(table);
  if (t.isEmpty()) return nullptr;
  for (const SitePage& p : SitePages())
    if (p.table == t && p.kind != PageKind::kSettings) return &p;
  return nullptr;
}

std::vector<const SitePage*> PagesInRunOrder() {
  std::vector<const SitePage*> out;
  for (const SitePage& p : SitePages())
    if (p.run_rank > 0) out.push_back(&p);
  std::sort(out.begin(), out.end(),
            [](const SitePage* a, const SitePage* b) { return a->run_rank < b->run_rank; });
  return out;
}

QString PageFileBase(int nr) {
  const SitePage* p = FindPage(nr);
  return p ? p->file : QString();
}

int FreePagePageNumber(int n) {
  if (n < 1 || n > kFreePageCount) return 0;
  return n <= 10 ? n + 5 : n + 27;
}

int FreePageIndex(int nr) {
  if (nr >= 6 && nr <= 15) return nr - 5;
  if (nr >= 38 && nr <= 41) return nr - 27;
  return 0;
}

}  // namespace karvista::store
