#include "publish/site_publish_hooks.h"

#include <QHash>

#include "base/error.h"
#include "base/ini_file.h"
#include "base/paths.h"
#include "generator/picture_output.h"
#include "generator/site_generator.h"
#include "generator/store_site_source.h"
#include "publish/account.h"
#include "publish/kept_site.h"
#include "store/schema.h"
#include "store/site_catalogue.h"
#include "store/site_data_module.h"
#include "store/site_fields.h"

namespace karvista::publish {
namespace {

// res.txt and the usage report carry the version the tables are brought to.

const QString& kDirty = store::fields::kDirty;
const QString& kParked = store::fields::kGeparkt;

bool HasField(const QString& table, const QString& field) {
  const store::TableDef* def = store::FindTableDef(table);
  return def && def->Field(field);
}

// One picture (or file) slot of a table: the path field and the blob beside it.
struct SlotFields {
  QString path;
  QString blob;
};

struct SlotRow {
  qint64 key = 0;  // ID, or the engine's row number
  qint64 rowid = 0;
  qint64 mid = 0;
  bool dirty = false;
  bool parked = false;
  std::vector<std::pair<QString, bool>> slots;  // path, blob present
};

// The rows of a table in the order the generator walks them: by ID where there is one
// (the site's order), detail tables in stored order.
std::vector<SlotRow> ReadSlots(store::Connection& connection, const QString& table,
                               const std::vector<SlotFields>& fields) {
  std::vector<SlotRow> out;
  if (!connection.TableExists(table)) return out;
  const bool has_id = HasField(table, store::fields::kId);
  const bool has_mid = HasField(table, store::fields::kMid);
  const bool has_dirty = HasField(table, kDirty);
  const bool has_parked = HasField(table, kParked);
  QStringList select{has_id ? QStringLiteral("\"ID\" AS k") : QStringLiteral("rowid AS k")};
  select << QStringLiteral("rowid AS r");
  select << (has_mid ? QStringLiteral("\"MID\" AS m") : QStringLiteral("0 AS m"));
  select << (has_dirty ? store::QuoteIdentifier(kDirty) + QStringLiteral(" AS d")
                       : QStringLiteral("0 AS d"));
  select << (has_parked ? store::QuoteIdentifier(kParked) + QStringLiteral(" AS g")
                        : QStringLiteral("0 AS g"));
  int i = 0;
  for (const SlotFields& f : fields) {
    select << QStringLiteral("%1 AS p%2").arg(store::QuoteIdentifier(f.path)).arg(i);
    // The length only: walking a table never loads its pictures.
    select << QStringLiteral("length(%1) AS b%2").arg(store::QuoteIdentifier(f.blob)).arg(i);
    ++i;
  }
  const QString order = has_id && !has_mid ? QStringLiteral("\"ID\"") : QStringLiteral("rowid");
  const store::Rows rows = connection.Query(
      QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
          .arg(select.join(QStringLiteral(", ")), store::QuoteIdentifier(table), order));
  out.reserve(rows.size());
  for (const store::Row& row : rows) {
    SlotRow r;
    r.key = row.Int(QStringLiteral("k"));
    r.rowid = row.Int(QStringLiteral("r"));
    r.mid = row.Int(QStringLiteral("m"));
    r.dirty = row.Bool(QStringLiteral("d"));
    r.parked = row.Bool(QStringLiteral("g"));
    for (int j = 0; j < int(fields.size()); ++j) {
      r.slots.emplace_back(row.String(QStringLiteral("p%1").arg(j)).trimmed(),
                           row.Int(QStringLiteral("b%1").arg(j)) > 0);
    }
    out.push_back(std::move(r));
  }
  return out;
}

PictureSlot SlotOf(const QString& table, const SlotRow& row, int index, bool shown) {
  PictureSlot slot;
  slot.dirty = row.dirty && shown;
  slot.row_dirty = row.dirty;
  slot.row = {table, row.rowid};
  slot.path = row.slots[size_t(index)].first;
  slot.has_picture = row.slots[size_t(index)].second;
  return slot;
}

const SlotFields kPicture{QStringLiteral("Bild-Pfad"), QStringLiteral("Bild")};

// A list table with its numbered pictures and, when named, the further pictures of its
// picture table. Parked records keep their number but send nothing: the site does not show
// them, so the generator wrote no files for them.
PictureTable ListTable(store::Connection& connection, const QString& table, const QString& prefix,
                       const QString& picture_table, bool has_main, bool protected_area) {
  PictureTable out;
  out.prefix = prefix;
  out.numbered = true;
  out.has_main = has_main;
  out.protected_area = protected_area;
  QHash<qint64, std::vector<PictureSlot>> further;
  std::vector<SlotRow> masters =
      ReadSlots(connection, table, has_main ? std::vector{kPicture} : std::vector<SlotFields>{});
  QHash<qint64, bool> parked;
  for (const SlotRow& m : masters) parked.insert(m.key, m.parked);
  if (!picture_table.isEmpty()) {
    for (const SlotRow& row : ReadSlots(connection, picture_table, {kPicture})) {
      further[row.mid].push_back(SlotOf(picture_table, row, 0, !parked.value(row.mid, false)));
    }
  }
  for (const SlotRow& m : masters) {
    PictureRecord record;
    if (has_main) record.main = SlotOf(table, m, 0, !m.parked);
    record.further = further.value(m.key);
    out.records.push_back(std::move(record));
  }
  return out;
}

// The one picture of a single table (its first record), under a name without number.
PictureTable SingleTable(store::Connection& connection, const QString& table, const QString& prefix,
                         const SlotFields& fields) {
  PictureTable out;
  out.prefix = prefix;
  out.numbered = false;
  const std::vector<SlotRow> rows = ReadSlots(connection, table, {fields});
  if (!rows.empty()) out.records.push_back({SlotOf(table, rows.front(), 0, true), {}});
  return out;
}

QString FirstValue(store::Connection& connection, const QString& table, const QString& field) {
  if (!connection.IsConnected() || !connection.TableExists(table) || !HasField(table, field))
    return QString();
  const store::Rows rows =
      connection.Query(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                           .arg(store::QuoteIdentifier(field), store::QuoteIdentifier(table)));
  return rows.empty() ? QString() : rows.front().String(field);
}

// The value the editor shows: the current record of the open table object, else the stored
// first record.
QString CurrentValue(store::SiteDataModule& data, const QString& object, const QString& table,
                     const QString& field) {
  const store::RecordSet* set = data.FindTable(object);
  if (set && set->IsOpen() && !set->IsEmpty() && set->HasField(field)) return set->AsString(field);
  return FirstValue(data.connection(), table, field);
}

}  // namespace

// ---- generation ----

int DataModuleGenerationHost::PostPendingEdits() { return data_.PostPendingEditsResult(); }
void DataModuleGenerationHost::SweepEmptyRecords() { data_.SweepEmptyRecords(); }
void DataModuleGenerationHost::SuspendDisplay() { data_.SuspendDisplay(); }
void DataModuleGenerationHost::ResumeDisplay() { data_.ResumeDisplay(); }
void DataModuleGenerationHost::BeginRun() { data_.SetGenerating(true); }
void DataModuleGenerationHost::EndRun() { data_.SetGenerating(false); }

GeneratorSiteGeneration::GeneratorSiteGeneration(store::SiteDataModule& data,
                                                 generator::GenerationHost& host,
                                                 base::Progress& progress,
                                                 generator::PictureScaler* scaler)
    : data_(data), host_(host), progress_(progress), scaler_(scaler) {}

void GeneratorSiteGeneration::ClearSiteDirectory() {
  generator::ClearSiteDirectory(base::SiteDirectory());
}

namespace {

QString KeptSiteDirectory(const QString& customer_number) {
  if (customer_number.isEmpty()) return QString();
  return base::ProgramDirectory() + QStringLiteral("temp/veroeffentlicht-") + customer_number;
}

}  // namespace

void GeneratorSiteGeneration::PutSiteAside() {
  publish::PutSiteAside(base::SiteDirectory(), KeptSiteDirectory(data_.CustomerNumber()));
}

void GeneratorSiteGeneration::TakeSiteBack() {
  publish::TakeSiteBack(KeptSiteDirectory(data_.CustomerNumber()), base::SiteDirectory());
}

void GeneratorSiteGeneration::GenerateSite(const QString& start_page) {
  const base::IniFile& settings = data_.settings();
  generator::SiteRunSettings run;
  run.preview_mode = false;
  run.site_directory = base::SiteDirectory();
  run.current_site_url = SiteAddressOf(settings, data_.CurrentSiteUrl());
  generated_address_ = run.current_site_url;
  // A published site names its address in its redirects, canonical links and sitemap.
  if (run.current_site_url.isEmpty())
    throw Error(QStringLiteral(
        "Für diese Filiale ist keine Internetadresse eingetragen. Bitte tragen Sie die Adresse "
        "der Internetseite (z. B. www.autohaus.de) in der Einstellung „URL“ des eigenen Kontos "
        "ein und veröffentlichen Sie dann erneut."));
  run.https = store::BranchHttps(settings, data_.current_branch().number);
  run.customer_number = data_.CustomerNumber();
  run.map_location = data_.current_branch().map;
  generator::ReadRunOptions(settings, run);  // map service, test account
  run.link_templates_path =
      base::WithTrailingSeparator(data_.program_directory()) + QStringLiteral("ablink.dat");
  written_.clear();
  // Its own read-only connection, closed again before the transfer closes the tables for
  // the backup.
  const generator::StoreSiteSource source(data_.BranchDirectory(),
                                          base::TableRowCopyDirectory(data_.CustomerNumber()));
  written_ =
      generator::GenerateSite(source, host_, progress_, scaler_, run, start_page).written_files;
}

bool GeneratorSiteGeneration::AddressChangedSinceGenerated() const {
  // An account without an address leaves the pages with the one they have.
  const QString now = SiteAddressOf(data_.settings(), data_.CurrentSiteUrl());
  return !now.isEmpty() && now != generated_address_;
}

void GeneratorSiteGeneration::KeepPicturesAcross(const std::function<void()>& change) {
  // An edit still pending is posted first: it may change a picture.
  data_.PostPendingEditsResult();
  const generator::StoreSiteSource source(data_.BranchDirectory());
  generator::KeepPictureIndexAcross(source, scaler_, change);
}

// ---- tables ----

std::vector<PictureTable> DataModuleSiteTables::PictureTables() {
  store::Connection& c = data_.connection();
  std::vector<PictureTable> out;
  out.push_back(SingleTable(c, QStringLiteral("lay"), QStringLiteral("logo"), kPicture));
  // The layout's background pictures; "G" is the page background the style sheets also use.
  for (const char* key : {"A", "K", "I", "G"}) {
    const QString k = QLatin1String(key);
    out.push_back(SingleTable(c, QStringLiteral("lay"), QStringLiteral("bg") + k.toLower(),
                              {QStringLiteral("Bild-PfadBG") + k, QStringLiteral("BildBG") + k}));
  }
  out.push_back(SingleTable(c, QStringLiteral("anfahrt"), QStringLiteral("anfahrt"), kPicture));
  out.push_back(ListTable(c, QStringLiteral("home"), QStringLiteral("home-"),
                          QStringLiteral("whome"), true, false));
  const struct {
    const char* table;
    const char* prefix;
  } plain[] = {{"uh", "haus-"},     {"team", "team-"},   {"serl", "service-"},
               {"tl", "teaser-l-"}, {"tr", "teaser-r-"}, {"link", "link-"}};
  for (const auto& t : plain) {
    out.push_back(
        ListTable(c, QLatin1String(t.table), QLatin1String(t.prefix), QString(), true, false));
  }
  for (const store::VehicleGroup* g : store::VehicleGroupsInUploadOrder()) {
    out.push_back(
        ListTable(c, g->table, g->table + QLatin1Char('-'), g->picture_table, true, false));
  }
  for (int i = 1; i <= store::kFreePageCount; ++i) {
    const store::SitePage& p = *store::FindPage(store::FreePagePageNumber(i));
    out.push_back(ListTable(c, p.table, p.table + QLatin1Char('-'), p.picture_table, true, false));
  }
  // The gallery's pictures are named "bg" + item number + "-" + picture number, as its page
  // refers to them.
  out.push_back(ListTable(c, QStringLiteral("bg1"), QStringLiteral("bg"), QStringLiteral("wbg1"),
                          false, false));
  out.push_back(ListTable(c, QStringLiteral("tops1"), QStringLiteral("topsec1-"),
                          QStringLiteral("wtops1"), true, true));
  return out;
}

std::vector<FileRow> DataModuleSiteTables::FileRows() {
  store::Connection& c = data_.connection();
  std::vector<FileRow> out;
  const SlotFields file{QStringLiteral("Datei-Pfad"), QStringLiteral("Datei")};
  auto add = [&](const QString& documents, const QString& master, bool protected_area) {
    QHash<qint64, bool> parked;
    for (const SlotRow& m : ReadSlots(c, master, {})) parked.insert(m.key, m.parked);
    for (const SlotRow& row : ReadSlots(c, documents, {file})) {
      FileRow r;
      r.dirty = row.dirty && !parked.value(row.mid, false);
      r.path = row.slots[0].first;
      r.has_file = row.slots[0].second;
      r.protected_area = protected_area;
      r.row_dirty = row.dirty;
      r.row = {documents, row.rowid};
      out.push_back(std::move(r));
    }
  };
  for (int i = 1; i <= store::kFreePageCount; ++i) {
    const store::SitePage& p = *store::FindPage(store::FreePagePageNumber(i));
    add(p.document_table, p.table, false);
  }
  const store::SitePage& secured = *store::FindPage(store::page::kProtected);
  add(secured.document_table, secured.table, true);
  return out;
}

void DataModuleSiteTables::ClearAllDirty() { data_.ClearAllDirty(); }
void DataModuleSiteTables::KeepDirty(const std::vector<RowRef>& rows) {
  // Only the flag changes: a table object that shows the row writes back the fields that
  // were edited, and every post marks its record dirty anyway.
  for (const RowRef& row : rows) store::MarkRowDirty(data_.connection(), row.table, row.rowid);
}
void DataModuleSiteTables::CloseAllTables() { data_.CloseAllTables(); }
void DataModuleSiteTables::OpenAllTables() { data_.OpenAllTables(); }
QString DataModuleSiteTables::BranchDirectory() { return data_.BranchDirectory(); }

// ---- the branch ----

BranchIdentity BranchIdentityOf(const store::SiteDataModule& data) {
  BranchIdentity branch;
  branch.identifier = data.CurrentBranchIdentifier();
  branch.customer_number = data.CustomerNumber();
  branch.site_url = data.CurrentSiteUrl();
  branch.ping = data.current_branch().ping;
  branch.https = store::BranchHttps(data.settings(), data.current_branch().number);
  return branch;
}

ReportEnvironment ReportEnvironmentOf(store::SiteDataModule& data) {
  ReportEnvironment env = ReportEnvironment::OfThisMachine();
  env.contact_mail =
      FirstValue(data.connection(), QStringLiteral("kontakt"), QStringLiteral("Email")).trimmed();
  env.owner_name =
      FirstValue(data.connection(), QStringLiteral("allgemein"), QStringLiteral("N1L"));
  return env;
}

PublishCheckResult CheckBeforePublishing(store::SiteDataModule& data) {
  const QString mail = CurrentValue(data, QStringLiteral("TableKontakt"), QStringLiteral("kontakt"),
                                    QStringLiteral("Email"));
  const PublishCheckResult by_mail = CheckBeforePublishing(mail, QString());
  if (by_mail.check != PublishCheck::kOk) return by_mail;
  // The general settings are posted before their privacy text is looked at.
  if (store::RecordSet* general = data.FindTable(QStringLiteral("TableAllgemein"))) {
    if (general->state() == store::RecordSet::State::kEdit ||
        general->state() == store::RecordSet::State::kInsert) {
      general->Post();
    }
  }
  const QString privacy = CurrentValue(data, QStringLiteral("TableAllgemein"),
                                       QStringLiteral("allgemein"), QStringLiteral("ds"));
  return CheckBeforePublishing(mail, privacy);
}

}  // namespace karvista::publish
