#include "store/site_data_module.h"

#include <QDir>
#include <QSet>

#include "base/paths.h"
#include "store/schema.h"
#include "store/site_catalogue.h"
#include "store/site_fields.h"

namespace karvista::store {

namespace {

const QString kSection = QStringLiteral("Allgemein");

// The object name of each table file, as the rest of the program addresses them.
QString ObjectNameFor(const QString& file) {
  const TableDef* def = FindTableDef(file);
  return def ? def->object_name : QStringLiteral("Table") + file;
}

bool HasRole(const QString& file, TableRole role) {
  const TableDef* def = FindTableDef(file);
  return def && def->Is(role);
}

// Fields that receive defaults, so their value does not make a record "not empty".
const QSet<QString>& SweepExempt() {
  static const QSet<QString> k = [] {
    namespace f = fields;
    QSet<QString> names;
    for (const QString& n : {f::kId, f::kMid, f::kHoehe, f::kBreite, f::kKw, f::kCcm, f::kKm,
                             f::kBez, f::kWaehrung, QStringLiteral("fett"), f::kBl, f::kGeparkt,
                             f::kDirty, f::kPreiszusatz, f::kCo2Zusatz, f::kCo2Eff})
      names.insert(n.toLower());
    return names;
  }();
  return k;
}

// The values a new record of a table starts with, besides false for its logical fields. A
// record that holds nothing but these is still empty for the sweep.
QList<QPair<QString, QVariant>> NewRecordDefaults(const QString& file) {
  if (const VehicleGroup* group = FindVehicleGroupOfTable(file); group && group->table == file)
    return {{fields::kWaehrung, QStringLiteral("EUR")},
            {fields::kBez, QStringLiteral("gemäß § 25a USTG")},
            {fields::kCo2Eff, QStringLiteral("--")},
            {fields::kPreiszusatz,
             QStringLiteral("Zzgl. evtl. Frachtkosten, inkl. deutschem Brief.\r\nDie Angebote "
                            "sind freibleibend,\r\nIrrtum und Zwischenverkauf vorbehalten.")},
            {fields::kCo2Zusatz, group->new_vehicles}};
  if (HasRole(file, kFreePage)) return {{fields::kBl, QStringLiteral("Links")}};
  if (file == QStringLiteral("home")) return {{fields::kBl, QStringLiteral("Mitte")}};
  if (file == QStringLiteral("tl") || file == QStringLiteral("tr"))
    return {{QStringLiteral("Ziel"), -1}};
  if (HasRole(file, kDocumentTable)) return {{fields::kText, QStringLiteral("Download")}};
  return {};
}

QList<QPair<QString, QVariant>> NewRecordDefaults(const QString& file, const RecordSet&) {
  return NewRecordDefaults(file);
}

// The default of a field, null when it has none.
QVariant DefaultOf(const QList<QPair<QString, QVariant>>& defaults, const QString& field) {
  for (const auto& [name, value] : defaults)
    if (name.compare(field, Qt::CaseInsensitive) == 0) return value;
  return {};
}

bool ValueIsEmpty(const QVariant& v) {
  if (v.isNull()) return true;
  if (v.typeId() == QMetaType::QString) return v.toString().isEmpty();
  if (v.typeId() == QMetaType::QByteArray) return v.toByteArray().isEmpty();
  return false;
}

}  // namespace

QList<QPair<QString, QVariant>> NewRecordValues(const QString& table) {
  return NewRecordDefaults(NormalizeTableName(table));
}

int StoredSchemaVersion(const base::IniFile& settings) {
  return settings.ReadInteger(kSection, QStringLiteral("Version"), 154);
}

SiteDataModule::SiteDataModule(base::IniFile& settings, Options options)
    : settings_(settings), options_(std::move(options)) {
  program_directory_ = base::WithTrailingSeparator(
      options_.program_directory.isEmpty() ? base::ProgramDirectory() : options_.program_directory);
  CreateTableObjects();

  // An older table set is raised before any table is opened, inside the WaitWindow.
  if (StoredSchemaVersion(settings_) < kSchemaVersion) {
    std::unique_ptr<base::Progress> wait = options_.wait_window ? options_.wait_window() : nullptr;
    base::NullProgress none;
    if (options_.schema_upgrade)
      options_.schema_upgrade(wait ? *wait : none);
    else
      settings_.WriteInteger(kSection, QStringLiteral("Version"), kSchemaVersion);
  } else if (options_.schema_upgrade) {
    // Nothing to raise, but a newer release's data is refused and what a killed process
    // left half done is put right before any table opens.
    base::NullProgress none;
    options_.schema_upgrade(none);
  }

  opening_ = true;
  try {
    SetBranch(LastBranch(settings_));
    OpenAllTables();
  } catch (...) {
    opening_ = false;
    throw;
  }
  opening_ = false;
  RecordSet& presets = Table(QStringLiteral("TablePreset"));
  presets.SetFilter(QStringLiteral("kg = 7"));
  presets.SetFiltered(true);
}

SiteDataModule::~SiteDataModule() {
  // Record sets go before the connection they were opened on.
  for (auto& t : tables_) {
    if (t->set->IsOpen()) t->set->Close();
    t->set->ClearMaster();
  }
  tables_.clear();
}

void SiteDataModule::CreateTableObjects() {
  for (const TableDef& def : SiteTables()) {
    auto t = std::make_unique<TableObject>();
    t->file = def.name;
    t->object = ObjectNameFor(def.name);
    // The protected page counts as free page 1 here, as the picture manager numbers them.
    if (def.Is(kFreePage))
      if (const SitePage* p = FindPageOfTable(def.name)) t->page = qMax(p->free_page, 1);
    t->set = std::make_unique<RecordSet>(connection_, def.name);
    if (def.kind == TableKind::kDetail) t->set->SetIndexName(QStringLiteral("MIDKey"));
    by_name_.insert(t->object.toLower(), t.get());
    by_name_.insert(t->file, t.get());
    tables_.push_back(std::move(t));
  }
  for (auto& t : tables_) InstallRules(*t);
}

RecordSet* SiteDataModule::FindTable(const QString& name) {
  auto it = by_name_.constFind(name.toLower());
  if (it == by_name_.constEnd()) it = by_name_.constFind(NormalizeTableName(name));
  return it == by_name_.constEnd() ? nullptr : (*it)->set.get();
}

RecordSet& SiteDataModule::Table(const QString& name) {
  RecordSet* set = FindTable(name);
  if (!set) throw Error(QStringLiteral("Die Tabelle „%1“ gibt es nicht.").arg(name));
  return *set;
}

const RecordSet& SiteDataModule::Table(const QString& name) const {
  return const_cast<SiteDataModule*>(this)->Table(name);
}

QStringList SiteDataModule::TableObjectNames() const {
  QStringList names;
  for (const QString& f : OpenOrder()) names << ObjectNameFor(f);
  for (const TableDef* def : TablesWith(kNotOpened)) names << def->object_name;
  return names;
}

QString SiteDataModule::ObjectNameOf(const QString& file_name) const {
  return ObjectNameFor(NormalizeTableName(file_name));
}

int SiteDataModule::PageNumberOf(const QString& object_name) const {
  auto it = by_name_.constFind(object_name.toLower());
  return it == by_name_.constEnd() ? 0 : (*it)->page;
}

QStringList SiteDataModule::OpenOrder() const {
  // Masters come before their detail tables in the catalogue, so each detail finds its
  // master open.
  QStringList o;
  for (const TableDef& def : SiteTables())
    if (!def.Is(kNotOpened)) o << def.name;
  return o;
}

QStringList SiteDataModule::PostOrder() const {
  QStringList o = {QStringLiteral("allgemein"), QStringLiteral("allgemeina"),
                   QStringLiteral("key"),       QStringLiteral("tops1key"),
                   QStringLiteral("home"),      QStringLiteral("whome")};
  for (const QString& t : OpenOrder())
    if (!o.contains(t)) o << t;
  return o;
}

QString SiteDataModule::PictureTableOf(const QString& file) const {
  if (!HasRole(file, kCascaded)) return QString();
  const TableDef* w = store::PictureTableOf(file);
  return w ? w->name : QString();
}

QString SiteDataModule::DocumentTableOf(const QString& file) const {
  if (!HasRole(file, kFreePage)) return QString();
  const TableDef* d = store::DocumentTableOf(file);
  return d ? d->name : QString();
}

// ---- record rules ----

void SiteDataModule::InstallRules(TableObject& t) {
  RecordSet::Events& e = t.set->events();
  const TableDef* def = FindTableDef(t.file);
  e.after_insert = [this, &t](RecordSet&) { OnNewRecord(t); };
  e.before_post = [this, &t](RecordSet&) { OnBeforePost(t); };
  if (def && def->Is(kCascaded)) e.before_delete = [this, &t](RecordSet&) { OnBeforeDelete(t); };
  if (def && def->kind == TableKind::kDetail) {
    e.before_insert = [this, &t](RecordSet&) { OnBeforeDetailInsert(t); };
    // The master's "+Bilder (n)" follows a picture that comes or goes.
    const QString master = def->master;
    auto recount = [this, master](RecordSet&) {
      auto it = by_name_.constFind(master);
      if (it != by_name_.constEnd() && (*it)->set->IsOpen()) OnAfterScroll(**it);
    };
    e.after_post = recount;
    e.after_delete = recount;
  }
  if (def && def->kind == TableKind::kList)
    e.after_scroll = [this, &t](RecordSet&) { OnAfterScroll(t); };
}

void SiteDataModule::OnNewRecord(TableObject& t) {
  RecordSet& s = *t.set;
  // Logical fields start as false, never as "unknown"; the defaults below may override.
  for (const FieldDef& f : s.fields())
    if (f.type == FieldType::kLogical && s.IsNull(f.name)) s.SetValue(f.name, false);
  for (const auto& [field, value] : NewRecordDefaults(t.file, s)) s.SetValue(field, value);
}

void SiteDataModule::OnBeforePost(TableObject& t) {
  RecordSet& s = *t.set;
  if (s.HasField(fields::kDateiPfad) && s.AsString(fields::kDateiPfad).isEmpty())
    s.SetValue(fields::kText, QStringLiteral("Download"));
  if (t.file == QStringLiteral("kontakt"))
    s.SetValue(QStringLiteral("Email"), s.AsString(QStringLiteral("Email")).trimmed());
  if (t.file == QStringLiteral("presets")) s.SetValue(fields::kKg, 7);
  if (HasRole(t.file, kUploaded)) s.SetValue(fields::kDirty, true);
}

void SiteDataModule::OnBeforeDelete(TableObject& t) {
  RecordSet& s = *t.set;
  const qint64 k = s.AsInteger(fields::kId);
  const QString w = PictureTableOf(t.file);
  const QString d = DocumentTableOf(t.file);
  const Params p{{QStringLiteral("k"), k}};
  if (sweep_in_progress_) {
    for (const QString& detail : {w, d}) {
      if (detail.isEmpty()) continue;
      if (!connection_
               .Query(
                   QStringLiteral("SELECT MID FROM %1 WHERE MID = :k").arg(QuoteIdentifier(detail)),
                   p)
               .empty())
        throw Abort{};
    }
  }
  // One script, one transaction: the record itself goes with its pictures, so a failure
  // anywhere leaves every table as it was. The record set's own delete then finds nothing
  // left to delete.
  QStringList sql;
  for (const QString& detail : {w, d})
    if (!detail.isEmpty())
      sql << QStringLiteral("DELETE FROM %1 WHERE MID = :k").arg(QuoteIdentifier(detail));
  sql << QStringLiteral("UPDATE %1 SET dirty = 1 WHERE ID > :k").arg(QuoteIdentifier(t.file));
  for (const QString& detail : {w, d})
    if (!detail.isEmpty())
      sql << QStringLiteral("UPDATE %1 SET dirty = 1 WHERE MID > :k").arg(QuoteIdentifier(detail));
  sql << QStringLiteral("DELETE FROM %1 WHERE ID = :k").arg(QuoteIdentifier(t.file));
  connection_.Execute(sql.join(QStringLiteral(";\n")), p);
}

void SiteDataModule::OnBeforeDetailInsert(TableObject& t) {
  RecordSet* master = t.set->master();
  if (!master || !master->IsOpen()) return;
  // A master record still being entered is posted first, so the picture gets its key.
  master->CheckBrowseMode();
  if (!master->IsEmpty()) return;
  // Every picture and document needs a master record to belong to.
  master->Append();
  master->Post();
}

void SiteDataModule::OnAfterScroll(TableObject& t) {
  if (generating_) return;
  RecordSet& s = *t.set;
  ScrollState st;
  const int count = s.RecordCount();
  const int rec = s.RecNo();
  st.parked = s.HasField(fields::kGeparkt) && rec > 0 && s.AsBoolean(fields::kGeparkt);
  if (count >= 2) {
    st.move_up = rec != 1;
    st.move_down = rec != count;
  }
  auto details = [&](const QString& file) {
    if (file.isEmpty()) return 0;
    auto it = by_name_.constFind(file);
    if (it == by_name_.constEnd() || !(*it)->set->IsOpen() || rec <= 0) return 0;
    return (*it)->set->RecordCount();
  };
  const TableDef* w = store::PictureTableOf(t.file);
  st.pictures = w ? details(w->name) : 0;
  st.documents = details(DocumentTableOf(t.file));
  st.pictures_caption = QStringLiteral("+Bilder (%1)").arg(st.pictures);
  st.documents_caption = QStringLiteral("+Dateien (%1)").arg(st.documents);
  scroll_[t.object] = st;
  if (scroll_listener_) scroll_listener_(t.object, st);
}

ScrollState SiteDataModule::scroll_state(const QString& object_name) const {
  auto it = by_name_.constFind(object_name.toLower());
  const QString key = it == by_name_.constEnd() ? object_name : (*it)->object;
  auto found = scroll_.find(key);
  return found == scroll_.end() ? ScrollState{} : found->second;
}

// ---- whole table set ----

void SiteDataModule::OpenAllTables() {
  const bool was_opening = opening_;
  opening_ = true;
  if (!connection_.IsConnected()) connection_.Connect();
  try {
    for (const QString& file : OpenOrder()) {
      TableObject* t = by_name_.value(file);
      t->set->Open();
      const TableDef* def = FindTableDef(file);
      if (def && def->kind == TableKind::kDetail)
        t->set->SetMaster(by_name_.value(def->master)->set.get());
    }
  } catch (...) {
    opening_ = was_opening;
    throw;
  }
  ResumeDisplay();
  for (auto& t : tables_)
    if (t->set->IsOpen() && FindTableDef(t->file)->kind == TableKind::kList) OnAfterScroll(*t);
  if (options_.view) options_.view->SetDisplayEnabled(true);
  opening_ = was_opening;
}

void SiteDataModule::CloseAllTables() {
  if (options_.view) options_.view->SetDisplayEnabled(false);
  SuspendDisplay();
  auto close = [](RecordSet& s) {
    if (s.IsOpen()) s.Close();
  };
  for (auto& t : tables_)
    if (FindTableDef(t->file)->kind == TableKind::kDetail) {
      close(*t->set);
      t->set->ClearMaster();
    }
  for (auto& t : tables_) close(*t->set);
  connection_.Disconnect();
}

void SiteDataModule::PackAllTables(base::Progress& progress) {
  for (auto& t : tables_) {
    if (t->set->IsOpen()) t->set->Close();
    t->set->ClearMaster();
  }
  if (!connection_.IsConnected()) connection_.Connect();
  for (auto& t : tables_) {
    RecordSet& s = *t->set;
    if (!RecordSet::FileMayHaveFreePages(connection_.TablePath(t->file))) {
      progress.Step(1);
      progress.ProcessEvents();
      continue;
    }
    s.SetExclusive(true);
    try {
      s.Open();
      // Rewriting a whole table that lost nothing would only make closing slow.
      if (s.HasSomethingToPack()) s.Pack();
    } catch (const Error&) {
      // A table that cannot be opened exclusively now is simply not packed this time.
    }
    if (s.IsOpen()) s.Close();
    s.SetExclusive(false);
    progress.Step(1);
    progress.ProcessEvents();
  }
}

int SiteDataModule::PostPendingEditsResult() {
  for (const QString& f : PostOrder()) {
    RecordSet& s = *by_name_.value(f)->set;
    if (s.state() == RecordSet::State::kEdit || s.state() == RecordSet::State::kInsert) s.Post();
  }
  return 6;
}

void SiteDataModule::SuspendDisplay() {
  if (display_suspended_) return;
  display_suspended_ = true;
  for (auto& t : tables_) t->set->DisableControls();
}

void SiteDataModule::ResumeDisplay() {
  if (!display_suspended_) return;
  display_suspended_ = false;
  for (auto& t : tables_) t->set->EnableControls();
}

bool SiteDataModule::IsRecordEmpty(const TableObject& t) const {
  const RecordSet& set = *t.set;
  const auto defaults = NewRecordDefaults(t.file, set);
  for (const FieldDef& f : set.fields()) {
    if (f.type == FieldType::kLogical || f.type == FieldType::kAutoInc) continue;
    if (SweepExempt().contains(f.name.toLower())) continue;
    const QVariant value = set.Value(f.name);
    if (ValueIsEmpty(value)) continue;
    const QVariant preset = DefaultOf(defaults, f.name);
    if (!preset.isNull() && value.toString() == preset.toString()) continue;
    return false;
  }
  return true;
}

void SiteDataModule::SweepEmptyRecords() {
  sweep_in_progress_ = true;
  try {
    for (auto& t : tables_) {
      RecordSet& s = *t->set;
      if (!s.IsOpen()) continue;
      s.CheckBrowseMode();
      if (s.HasField(fields::kId)) {
        // Find the empty records by one query, so that no picture is read for the test.
        QStringList conditions;
        Params params;
        const auto defaults = NewRecordDefaults(t->file, s);
        for (const FieldDef& f : s.fields()) {
          if (f.type == FieldType::kLogical || f.type == FieldType::kAutoInc) continue;
          if (SweepExempt().contains(f.name.toLower())) continue;
          const QString q = QuoteIdentifier(f.name);
          QString empty = f.type == FieldType::kInteger || f.type == FieldType::kSmallInt
                              ? q + QStringLiteral(" IS NULL")
                              : QStringLiteral("COALESCE(length(%1), 0) = 0").arg(q);
          // A field that still holds its default counts as empty.
          const QVariant preset = DefaultOf(defaults, f.name);
          if (!preset.isNull()) {
            const QString name = QStringLiteral("d%1").arg(params.size());
            params.insert(name, preset);
            empty = QStringLiteral("(%1 OR %2 = :%3)").arg(empty, q, name);
          }
          conditions << empty;
        }
        const QString where =
            conditions.isEmpty() ? QStringLiteral("1") : conditions.join(QStringLiteral(" AND "));
        const Rows rows = connection_.Query(QStringLiteral("SELECT ID FROM %1 WHERE %2 ORDER BY ID")
                                                .arg(QuoteIdentifier(t->file), where),
                                            params);
        for (const Row& r : rows)
          if (s.Locate(fields::kId, r.Int(fields::kId))) s.Delete();
        s.First();
      } else {
        s.First();
        const int n = s.RecordCount();
        for (int examined = 0; examined < n && !s.IsEmpty(); ++examined) {
          const int before = s.RecordCount();
          const bool last = s.RecNo() == before;
          if (IsRecordEmpty(*t) && s.Delete() && s.RecordCount() < before) {
            if (last) break;
            continue;  // the next record moved into this place
          }
          if (last) break;
          s.Next();
        }
        s.First();
      }
    }
  } catch (...) {
    sweep_in_progress_ = false;
    throw;
  }
  sweep_in_progress_ = false;
}

void SiteDataModule::MarkAllDirty(bool all_directories) {
  QStringList dirs{connection_.directory()};
  if (all_directories) {
    dirs = {program_directory_};
    const int n = settings_.ReadInteger(kSection, QStringLiteral("Anzahl"), 1);
    for (int i = 1; i <= n; ++i) {
      const QString sn = settings_.ReadString(kSection, QStringLiteral("SN%1").arg(i), QString());
      try {
        CheckBranchIdentifier(sn);
      } catch (const Error&) {
        continue;  // never a path out of an identifier that is no identifier
      }
      dirs << BranchDirectoryOf(program_directory_, sn);
    }
  }
  PostPendingEditsResult();
  for (const QString& dir : dirs) {
    const bool current = QDir(dir) == QDir(connection_.directory());
    std::unique_ptr<Connection> other;
    Connection* c = &connection_;
    if (!current) {
      other = std::make_unique<Connection>(dir);
      other->Connect();
      c = other.get();
    }
    for (const TableDef* t : TablesWith(kUploaded))
      if (c->TableExists(t->name))
        c->Execute(QStringLiteral("UPDATE %1 SET dirty = 1").arg(QuoteIdentifier(t->name)));
  }
  RefreshOpenTables();
}

void ClearDirtyFlags(Connection& connection) {
  for (const TableDef* t : TablesWith(kUploaded))
    if (connection.TableExists(t->name))
      // Only the rows that change: a row rewritten to the same value still rewrites its pages
      // (pictures and all) and makes an unchanged table look changed to the backup.
      connection.Execute(QStringLiteral("UPDATE %1 SET dirty = 0 WHERE dirty IS NOT 0")
                             .arg(QuoteIdentifier(t->name)));
}

void MarkRowDirty(Connection& connection, const QString& table, qint64 rowid) {
  connection.Execute(
      QStringLiteral("UPDATE %1 SET dirty = 1 WHERE rowid = :r").arg(QuoteIdentifier(table)),
      {{QStringLiteral("r"), rowid}});
}

QString SiteDataModule::CurrentSiteUrl() const { return ReadBranch(settings_, branch_.number).url; }

void SiteDataModule::ClearAllDirty() {
  PostPendingEditsResult();
  ClearDirtyFlags(connection_);
  RefreshOpenTables();
}

void SiteDataModule::RefreshOpenTables() {
  for (auto& t : tables_)
    if (t->set->IsOpen() && !t->set->master()) t->set->Refresh();
  for (auto& t : tables_)
    if (t->set->IsOpen() && t->set->master()) t->set->Refresh();
}

PageActivity SiteDataModule::IsPageActive(int nr) const {
  PageActivity a;
  const RecordSet& menu = Table(QStringLiteral("TableMenu"));
  if (!menu.IsOpen()) return a;
  const auto row =
      menu.Lookup(fields::kNr, nr,
                  {fields::kAktiv + QLatin1Char(';') + fields::kLtyp + QLatin1Char(';') +
                   fields::kLurl + QLatin1Char(';') + fields::kLkdnr});
  if (!row) return a;
  a.found = true;
  a.active = row->Bool(fields::kAktiv);
  a.ltyp = static_cast<int>(row->Int(fields::kLtyp));
  a.lurl = row->String(fields::kLurl);
  a.lkdnr = row->String(fields::kLkdnr);
  return a;
}

QString SiteDataModule::MenuLabelBy(const QString& field, const QVariant& key) const {
  const RecordSet& menu = Table(QStringLiteral("TableMenu"));
  if (menu.IsOpen()) {
    const auto row = menu.Lookup(field, key, {fields::kNeu});
    return row ? row->String(fields::kNeu) : QString();
  }
  // The labels are also read at exit, when packing may already have closed the table.
  if (!connection_.IsConnected() || !connection_.TableExists(QStringLiteral("menu")))
    return QString();
  const Rows rows = const_cast<Connection&>(connection_)
                        .Query(QStringLiteral("SELECT Neu FROM menu WHERE %1 = :key ORDER BY rowid")
                                   .arg(QuoteIdentifier(field)),
                               {{QStringLiteral("key"), key}});
  return rows.empty() ? QString() : rows.front().String(fields::kNeu);
}

QString SiteDataModule::MenuLabel(int nr) const { return MenuLabelBy(fields::kNr, nr); }

QString SiteDataModule::MenuLabelByOrg(const QString& org) const {
  return MenuLabelBy(fields::kOrg, org);
}

std::vector<std::pair<int, QString>> SiteDataModule::LinkableMenuEntries() {
  std::vector<std::pair<int, QString>> entries;
  RecordSet* menu = FindTable(QStringLiteral("TableMenu"));
  if (!menu || !menu->IsOpen()) return entries;
  try {
    for (const Row& row : connection().Query(
             QStringLiteral("SELECT nr, Neu FROM menu WHERE typ <> 0 ORDER BY rowid")))
      entries.emplace_back(int(row.Int(fields::kNr)), row.String(fields::kNeu));
  } catch (const Error&) {
    entries.clear();
  }
  return entries;
}

// ---- branches ----

QString SiteDataModule::CustomerNumber() const {
  return branch_.identifier.isEmpty() || branch_.identifier == QStringLiteral("ERROR")
             ? QStringLiteral("00000")
             : branch_.CustomerNumber();
}

QString SiteDataModule::BranchDirectory() const {
  return BranchDirectoryOf(program_directory_, branch_.identifier);
}

void SiteDataModule::SetBranch(int number) {
  BranchInfo info = ReadBranch(settings_, number);
  const QString directory = CheckedBranchDirectory(program_directory_, info);
  connection_.Disconnect();
  connection_.SetPath(directory);
  connection_.Connect();
  branch_ = info;
  caption_ = BranchWindowCaption(info.identifier, info.name);
  checked_name_ = info.name;
  if (options_.view) {
    options_.view->SetBranchCaption(info.identifier, info.name);
    options_.view->CheckBranchMenuItem(info.name);
  }
}

QString SiteDataModule::CurrentLayoutName() const {
  const RecordSet& lay = Table(QStringLiteral("TableLay"));
  return lay.IsOpen() && !lay.IsEmpty() ? lay.AsString(fields::kLayout) : QString();
}

void SiteDataModule::ApplyMenuFilter() {
  const QString layout = CurrentLayoutName();
  RecordSet& menu = Table(QStringLiteral("TableMenu"));
  const bool normal =
      layout == QStringLiteral("Classic") || layout == QStringLiteral("Modern Normal Links") ||
      layout == QStringLiteral("Modern Normal Rechts") || layout == QStringLiteral("Modern Normal");
  menu.SetFilter(normal ? QStringLiteral("typ <> 0") : QString());
  menu.SetFiltered(true);
}

void SiteDataModule::SwitchBranch(const QString& menu_caption) {
  if (options_.view) options_.view->WriteMenuEditor();
  PostPendingEditsResult();
  const int i = FindBranchByName(settings_, menu_caption);
  if (i == 0) return;
  const int previous = branch_.number;
  CloseAllTables();
  try {
    SetBranch(i);
    OpenAllTables();
  } catch (const Error&) {
    // A branch whose tables cannot be opened is not worked on half-open: the current
    // branch comes back as it was, and the engine's message goes to the user.
    CloseAllTables();
    SetBranch(previous);
    OpenAllTables();
    throw;
  }
  settings_.WriteString(kSection, QStringLiteral("Letzte Filiale"), QString::number(i));
  if (options_.site_cleaner) options_.site_cleaner();
  ApplyMenuFilter();
  if (options_.view) options_.view->ReloadEditor();
}

void SiteDataModule::CreateBranch(const QString& identifier, const QString& name, bool empty_data) {
  CheckNewBranch(settings_, identifier, name);
  const bool from_template = RegisteredBranchCount(settings_) == 0 || empty_data;
  const QString source = from_template ? program_directory_
                                       : BranchDirectoryOf(program_directory_, branch_.identifier);
  PostPendingEditsResult();
  CloseAllTables();
  try {
    RegisterBranch(settings_, program_directory_, identifier, name, source,
                   [this](const QString& text) { ReportError(text); });
  } catch (...) {
    // The current branch stays usable whatever went wrong.
    SetBranch(branch_.number);
    OpenAllTables();
    throw;
  }
  // The connection was closed for the copy; the current branch opens again first.
  connection_.Connect();
  OpenAllTables();
  if (options_.interaction) options_.interaction->Info(kBranchesCaption, kBranchRegisteredText);
  if (options_.view) {
    options_.view->AddBranchMenuItem(name);
    options_.view->SetBranchMenuVisible(true);
  }
  SwitchBranch(name);
  // The whole new site goes up at the first publishing.
  MarkAllDirty(false);
}

void SiteDataModule::RenameBranch(const QString& identifier, const QString& name) {
  store::RenameBranch(settings_, identifier, name);
  if (options_.interaction) options_.interaction->Info(kBranchesCaption, kBranchRenamedText);
  checked_name_ = ReadBranch(settings_, branch_.number).name;
  if (options_.view) {
    const QStringList names = BranchMenuNames(settings_);
    options_.view->RebuildBranchMenu(names);
    options_.view->SetBranchMenuVisible(
        settings_.ReadInteger(kSection, QStringLiteral("Anzahl"), 1) != 1);
    options_.view->CheckBranchMenuItem(checked_name_);
  }
}

void SiteDataModule::ReportError(const QString& text) {
  if (options_.interaction) options_.interaction->ShowError(kBranchesCaption, text);
}

}  // namespace karvista::store
