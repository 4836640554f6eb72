#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "base/ini_file.h"
#include "base/progress.h"
#include "generator/link_templates.h"
#include "generator/page_file.h"
#include "generator/site_source.h"
#include "store/site_catalogue.h"

namespace karvista::generator {

class PictureOutput;
class PictureScaler;
class SitemapWriter;  // the XML sitemap of a publishing run (server_files.h)

// The web root of the vendor's test account, which the access files name while the branch
// has no customer number of its own ("00000").
inline const QString kDefaultTestAccountPath = QStringLiteral("/var/customers/webs/testkonto");

// What the caller decides about a run; everything else comes from the tables.
struct SiteRunSettings {
  bool preview_mode = true;
  QString site_directory;    // the run's SiteDirectory, ending in '/'
  QString current_site_url;  // url<i> of the branch, without scheme
  // HTTPS<i> of the branch ("Webseite über HTTPS"): every absolute address of the site
  // (canonical and alternate links, redirects, sitemap, structured data) starts "https://".
  bool https = false;
  QString customer_number = QStringLiteral("00000");
  QString map_location;  // Karte<i>: the dealer's location number at the map service
  QString map_service_url = QStringLiteral("http://www.stadtplandienst.de/jump.asp");
  QString map_account = QStringLiteral("karvista");
  QString link_templates_path;  // ablink.dat; a missing file has no templates
  QString test_account_path = kDefaultTestAccountPath;  // without a trailing '/'
  QDateTime now;  // the run's clock (footer year, sitemap time); null = now
};

// The site address of SiteRunSettings::current_site_url as the pages use it: without scheme
// and trailing "/"; empty when it holds characters that no address has.
QString SiteAddress(const QString& stored);

// What a run needs of the editor around it. The desktop program implements it with the
// data module and the main window; the command line and the tests use the defaults.
// Takes the program-wide options of a run from the settings file (section Optionen): the map
// service and its account (KartenDienst, KartenKonto) and the test account's web root
// (TestkontoPfad). A missing or empty value keeps the default.
void ReadRunOptions(const base::IniFile& settings, SiteRunSettings& run);

class GenerationHost {
 public:
  virtual ~GenerationHost() = default;
  // Writes the menu editor's pending rows into menu.adt (step 1 of GenerateSite).
  virtual void FlushMenuEditor() {}
  // Posts every table being edited; the run goes on only when this answers yes (6).
  virtual int PostPendingEdits() { return 6; }
  // Deletes empty records, so that they produce no page entries.
  virtual void SweepEmptyRecords() {}
  virtual void SuspendDisplay() {}
  virtual void ResumeDisplay() {}
  // Disables the page control (remembering page and focus) / restores it.
  virtual void BeginRun() {}
  virtual void EndRun() {}
  // Enables the publishing button and menu command after a modern run.
  virtual void EnablePublishing() {}
};

// What a page tells about itself for sharing and search engines beyond its title. A page
// writer fills it before it writes its head; the head takes it and leaves it empty again.
struct PageShare {
  QString image;        // a site path ("images/neu-1.jpg"); empty: the site's logo
  QString image_alt;    // what the picture shows; empty: the site's name (the logo)
  QString description;  // for sharing; empty: the page's description
  QString url;          // og:url; empty: the page's canonical address
  QString type = QStringLiteral("website");  // og:type
  QStringList structured_data;               // JSON-LD script elements (structured_data.h)
};

struct MenuLinkInfo {
  int ltyp = 0;
  QString lurl;
  QString lkdnr;
};

// The state of one generation run. Writers read the site only through `source` and write
// only through PageFile into `site_directory`.
class GenerationContext {
 public:
  GenerationContext(const SiteSource& source, const SiteRunSettings& settings,
                    base::Progress& progress, PictureScaler* scaler);
  ~GenerationContext();

  const SiteSource& source;
  const SiteRunSettings settings;
  base::Progress& progress;
  PictureScaler* scaler;  // may be null: pictures are then saved unchanged only

  bool preview_mode = true;
  bool generating = false;
  // The site's address without scheme ("www.autohaus.example"), as the absolute links,
  // the redirects and the sitemap use it; empty when the branch has none (a new branch, an
  // own account before its first publication) or it holds anything an address cannot.
  QString site_url;
  // The page being written has a page of the same name on the mobile site (404 and the
  // sitemap page have none): only then does it name one.
  bool mobile_counterpart = true;
  QString site_directory;
  QString page_extension = QStringLiteral(".htm");
  QString link_prefix;
  QString mobile_link_prefix;
  QStringList keywords;  // the page keyword list
  std::shared_ptr<SitemapWriter> sitemap;
  PageShare share;  // of the page whose head is written next

  // The single records every page reads, and the menu in table order.
  SiteRow allgemein;
  SiteRow lay;
  SiteRow kontakt;
  SiteRows menu;
  LinkTemplates link_templates;

  // 2 "Modern Normal", 3 "Modern Untermenu", 4 "Modern Quer", 0 "Classic".
  int layout_number = 2;
  bool IsClassic() const { return layout_number == 0; }
  // Pages that the web server runs as PHP: a publishing run's ".php" pages. A classic run
  // can write ".htm" pages when publishing, which must carry no PHP.
  bool WritesPhp() const { return !preview_mode && page_extension == QLatin1String(".php"); }
  // The scheme of the site's addresses: "https://" or "http://" (SiteRunSettings::https).
  QString Scheme() const;
  // Scheme + site_url, without a trailing "/"; empty without an address.
  QString SiteRoot() const;
  // SiteRoot + "/" + path; empty without an address.
  QString AbsoluteUrl(const QString& path) const;
  // The address of a file of the site for a reference that must stand on its own (sharing
  // pictures, structured data): AbsoluteUrl when the site has an address, else the page's
  // own reference to the file (root_prefix + relative, "file:///" in preview).
  QString StandaloneUrl(const QString& root_prefix, const QString& relative) const;

  // Reads the single records and the menu again (the start of every run).
  void LoadSiteRecords();

  // IsPageActive over the menu rows read by LoadSiteRecords: a missing row is inactive.
  bool IsPageActive(int nr, MenuLinkInfo* info = nullptr) const;
  QString MenuLabel(int nr) const;
  const SiteRow* MenuRow(int nr) const;

  // A reference from a page to a file of the site: in preview the absolute "file:///"
  // address (LinkPrefix), when publishing the path relative to the page (rootPrefix).
  QString SiteRef(const QString& root_prefix, const QString& relative) const;

  // The folder below the site directory that holds the pictures and files of the page being
  // written: "" for the open pages, "gesichert/" while the protected page is written. Its
  // pictures and downloads lie in gesichert/images/ and gesichert/data/, behind the same
  // password as the page itself; in the open images/ and data/ anyone could fetch them.
  QString area;
  // relative ("images/x.png", "data/y.pdf") inside the current area.
  QString AreaFile(const QString& relative) const { return area + relative; }
  // The reference from a desktop page of the current area to a file of that area: the
  // protected page lies in its own folder, so "images/x.png" when publishing.
  QString AreaRef(const QString& root_prefix, const QString& relative) const;
  // True while the protected page is written; its pictures then have no server thumbnail
  // (images/showthump.php serves only the open folder).
  bool InProtectedArea() const { return !area.isEmpty(); }

  // The absolute path of a file of the site; the file is noted as generated, so that
  // ClearSiteDirectory removes it again.
  QString OutputPath(const QString& relative);
  // Saves bytes as a file of the site (on the picture output's pool: a failure ends the run
  // at the next file or at FinishPictures).
  void SaveSiteFile(const QString& relative, const QByteArray& bytes);
  // Notes relative as a file of the run like OutputPath and gives its absolute path, or an
  // empty text when the run has it already: of two pages that want the same file at once,
  // one writes it.
  QString ClaimOutputPath(const QString& relative);
  // The picture files of the run (picture_output.h).
  PictureOutput& pictures();
  // Waits until every picture file is written; throws the first failure.
  void FinishPictures();
  // The files of the run in the order they were first noted.
  const QStringList& written_files() const;
  bool WasSaved(const QString& relative) const;
  // The published file of each document of the run (document_files.h), by area, table and
  // key.
  QHash<QString, QString> document_files;

  // The logo of lay.adt, worked out once per run (the page header writes it on every page).
  struct Logo {
    bool computed = false;
    bool present = false;
    QString ext;
    int width = 0;
    int height = 0;
    bool scaled = false;
    // The larger form for screens of a higher pixel density (mobile pages): the stored
    // picture up to twice the shown size, written once when the stored one is larger.
    bool large_computed = false;
    QString large_file;  // "images/logo-2x.jpg", empty when there is none
    int large_width = 0;
  } logo;

  // Step of the WaitWindow for each page head.
  void PageHeadWritten();

  // Lets pending events of the program run between two pages (not on a worker's copy,
  // which runs beside the program's thread).
  void LetEventsRun();

  int CentreWidth() const;  // lay.adt BreiteMitteInnen
  int Year() const;
  QDateTime Now() const;

  // Runs item(worker, i) for i in [0, count) on a few threads at once, each on a copy of
  // this context that shares its output (the files noted, the picture output) and nothing
  // else: what a worker changes in its copy (the page's share, the area, the logo worked out)
  // stays in it. For parts of a run whose items depend on nothing an earlier item changes.
  // The files the items note are noted here in the order of the items, as a run one item
  // after the other would note them. Throws the failure of the first failing item, once
  // every item under way has ended.
  void ForEachInParallel(int count, const std::function<void(GenerationContext&, int)>& item);

 private:
  struct Output;
  GenerationContext(const GenerationContext&) = default;  // a worker's copy
  // Notes relative as a file of the run; false when it was noted already.
  bool Note(const QString& relative);

  std::shared_ptr<Output> output_;
  bool worker_ = false;
  // On a worker's copy: the files the current item asked for, in its order.
  QStringList* item_files_ = nullptr;
  QHash<int, int> menu_index_;  // nr -> position in menu
};

// Sets the area of a context for one page and restores it however the page ends.
class AreaScope {
 public:
  AreaScope(GenerationContext& ctx, const QString& area) : ctx_(ctx), previous_(ctx.area) {
    ctx_.area = area;
  }
  ~AreaScope() { ctx_.area = previous_; }
  AreaScope(const AreaScope&) = delete;
  AreaScope& operator=(const AreaScope&) = delete;

 private:
  GenerationContext& ctx_;
  QString previous_;
};

// The folder of the protected page ("gesichert/"), which also holds its pictures and files.
inline const QString& ProtectedArea() {
  static const QString area = QStringLiteral("gesichert/");
  return area;
}

// The pages a run writes only when their menu row is active, in the order of the catalogue's
// run ranks, which both runs and the mobile run follow.
struct OptionalPage {
  enum class Kind {
    kDirections,
    kHaus,
    kTeam,
    kService,
    kWarranty,
    kFree,
    kGallery,
    kVehicles,
    kLinks
  };
  Kind kind;
  int nr;
  QString number;                                // kFree: "1" to "14" or "sec1"; kGallery: "1"
  const store::VehicleGroup* vehicle = nullptr;  // kVehicles
};
std::vector<OptionalPage> ActiveOptionalPages(const GenerationContext& ctx);

// "file:///" + the directory: the LinkPrefix of a preview run.
QString FileLinkPrefix(const QString& directory);

// The file base name of a page number ("index", "gesichert/index", ...); empty for numbers
// without a page of their own.
inline QString PageBaseName(int nr) { return store::PageFileBase(nr); }

// The modern layout number of a `layout` value: 2, 3, 4, or 0 for "Classic" and unknown values.
int LayoutNumber(const QString& layout);

}  // namespace karvista::generator
