#include "store/site_data_module.h"

#include <QDir>
#include <QSet>

#include "base/paths.h"
#include "store/schema.h"

namespace karvista::store {

namespace {

const QString kSection = QStringLiteral("Allgemein");

QString L1(const char* s) { return QString::fromUtf8(s); }

// The object name of each table file, as the rest of the program addresses them.
QString ObjectNameFor(const QString& file) {
  static const QHash<QString, QString> kNames = [] {
    QHash<QString, QString> m;
    const char* const fixed[][2] = {{"allgemein", "TableAllgemein"},
                                    {"allgemeina", "TableAllgemeinA"},
                                    {"key", "TableKey"},
                                    {"fkey", "TableFKey"},
                                    {"tops1key", "TableTopSec1Key"},
                                    {"menu", "TableMenu"},
                                    {"lay", "TableLay"},
                                    {"presets", "TablePreset"},
                                    {"home", "TableHome"},
                                    {"whome", "TablewBHome"},
                                    {"neu", "TableNeu"},
                                    {"wneu", "TablewNeu"},
                                    {"geb", "TableGeb"},
                                    {"wgeb", "TablewGeb"},
                                    {"jahr", "TableJahr"},
                                    {"wjahr", "TablewJahr"},
                                    {"tz", "TableTz"},
                                    {"wtz", "TablewTz"},
                                    {"nz", "TableNz"},
                                    {"wnz", "TablewNz"},
                                    {"uf", "TableUf"},
                                    {"wuf", "TablewUf"},
                                    {"tops1", "TableTopsec1"},
                                    {"wtops1", "TablewBTopsec1"},
                                    {"dtops1", "TablewDTopsec1"},
                                    {"bg1", "TableBG1"},
                                    {"wbg1", "TablewBBG1"},
                                    {"uh", "TableUH"},
                                    {"uhh", "TableUHH"},
                                    {"uhf", "TableUHF"},
                                    {"team", "TableTeam"},
                                    {"serl", "TableSerL"},
                                    {"serr", "TableSerR"},
                                    {"garantie", "TableG"},
                                    {"anfahrt", "TableAnfahrt"},
                                    {"link", "TableLink"},
                                    {"tl", "TableTeaserLinks"},
                                    {"tr", "TableTeaserRechts"},
                                    {"kontakt", "TableKontakt"},
                                    {"betreff", "TableBetreff"},
                                    {"termin", "TableTermin"},
                                    {"ac", "TableAC"},
                                    {"ar", "TableAR"}};
    for (const auto& p : fixed) m.insert(L1(p[0]), L1(p[1]));
    for (int i = 1; i <= 14; ++i) {
      m.insert(QStringLiteral("top%1").arg(i), QStringLiteral("TableTop%1").arg(i));
      m.insert(QStringLiteral("wtop%1").arg(i), QStringLiteral("TablewBTop%1").arg(i));
      m.insert(QStringLiteral("dtop%1").arg(i), QStringLiteral("TablewDTop%1").arg(i));
    }
    return m;
  }();
  return kNames.value(file, QStringLiteral("Table") + file);
}

// Tables whose posts do not mark anything for upload.
const QSet<QString>& NotDirtied() {
  static const QSet<QString> k = {
      QStringLiteral("allgemein"), QStringLiteral("allgemeina"), QStringLiteral("menu"),
      QStringLiteral("presets"),   QStringLiteral("key"),        QStringLiteral("fkey"),
      QStringLiteral("tops1key"),  QStringLiteral("kontakt"),    QStringLiteral("betreff"),
      QStringLiteral("termin"),    QStringLiteral("serr"),       QStringLiteral("garantie"),
      QStringLiteral("uhh"),       QStringLiteral("uhf"),        QStringLiteral("ac"),
      QStringLiteral("ar")};
  return k;
}

// The content and picture tables that MarkAllDirty and ClearAllDirty touch.
QStringList DirtyTables() {
  QStringList t = {QStringLiteral("lay"),   QStringLiteral("anfahrt"), QStringLiteral("home"),
                   QStringLiteral("whome"), QStringLiteral("uh"),      QStringLiteral("team"),
                   QStringLiteral("serl"),  QStringLiteral("tl"),      QStringLiteral("tr"),
                   QStringLiteral("link"),  QStringLiteral("neu"),     QStringLiteral("tz"),
                   QStringLiteral("nz"),    QStringLiteral("uf"),      QStringLiteral("jahr"),
                   QStringLiteral("geb")};
  for (int i = 1; i <= 14; ++i) t << QStringLiteral("top%1").arg(i);
  t << QStringLiteral("tops1") << QStringLiteral("wneu") << QStringLiteral("wtz")
    << QStringLiteral("wnz") << QStringLiteral("wuf") << QStringLiteral("wjahr")
    << QStringLiteral("wgeb");
  for (int i = 1; i <= 14; ++i) t << QStringLiteral("wtop%1").arg(i);
  t << QStringLiteral("wtops1");
  for (int i = 1; i <= 14; ++i) t << QStringLiteral("dtop%1").arg(i);
  t << QStringLiteral("dtops1") << QStringLiteral("bg1") << QStringLiteral("wbg1");
  return t;
}

// List tables whose delete marks later records dirty (with or without detail tables).
const QSet<QString>& CascadeTables() {
  static const QSet<QString> k = [] {
    QSet<QString> s = {QStringLiteral("home"), QStringLiteral("neu"),  QStringLiteral("geb"),
                       QStringLiteral("jahr"), QStringLiteral("tz"),   QStringLiteral("nz"),
                       QStringLiteral("uf"),   QStringLiteral("bg1"),  QStringLiteral("tops1"),
                       QStringLiteral("team"), QStringLiteral("serl"), QStringLiteral("uh"),
                       QStringLiteral("link"), QStringLiteral("tl"),   QStringLiteral("tr")};
    for (int i = 1; i <= 14; ++i) s.insert(QStringLiteral("top%1").arg(i));
    return s;
  }();
  return k;
}

bool IsVehicleTable(const QString& t) {
  static const QSet<QString> k = {QStringLiteral("neu"),  QStringLiteral("geb"),
                                  QStringLiteral("jahr"), QStringLiteral("tz"),
                                  QStringLiteral("nz"),   QStringLiteral("uf")};
  return k.contains(t);
}

bool IsFreePage(const QString& t) {
  return t == QStringLiteral("tops1") ||
         (t.startsWith(QStringLiteral("top")) && t.mid(3).toInt() >= 1 && !t.endsWith('y'));
}

// Fields that receive defaults, so their value does not make a record "not empty".
const QSet<QString>& SweepExempt() {
  static const QSet<QString> k = {
      QStringLiteral("id"),     QStringLiteral("mid"),         QStringLiteral("hoehe"),
      QStringLiteral("breite"), QStringLiteral("kw"),          QStringLiteral("ccm"),
      QStringLiteral("km"),     QStringLiteral("bez"),         QStringLiteral("waehrung"),
      QStringLiteral("fett"),   QStringLiteral("bl"),          QStringLiteral("geparkt"),
      QStringLiteral("dirty"),  QStringLiteral("preiszusatz"), QStringLiteral("co2zusatz"),
      QStringLiteral("co2eff")};
  return k;
}

// The values a new record of a table starts with, besides false for its logical fields. A
// record that holds nothing but these is still empty for the sweep.
QList<QPair<QString, QVariant>> NewRecordDefaults(const QString& file, const RecordSet& s) {
  if (IsVehicleTable(file))
    return {{QStringLiteral("Waehrung"), QStringLiteral("EUR")},
            {QStringLiteral("bez"), QStringLiteral("gemäß § 25a USTG")},
            {QStringLiteral("co2Eff"), QStringLiteral("--")},
            {QStringLiteral("preiszusatz"),
             QStringLiteral("Zzgl. evtl. Frachtkosten, inkl. deutschem Brief.\r\nDie Angebote "
                            "sind freibleibend,\r\nIrrtum und Zwischenverkauf vorbehalten.")},
            {QStringLiteral("CO2Zusatz"),
             file == QStringLiteral("neu") || file == QStringLiteral("nz")}};
  if (IsFreePage(file)) return {{QStringLiteral("bl"), QStringLiteral("Links")}};
  if (file == QStringLiteral("home")) return {{QStringLiteral("Bl"), QStringLiteral("Mitte")}};
  if (file == QStringLiteral("tl") || file == QStringLiteral("tr"))
    return {{QStringLiteral("Ziel"), -1}};
  if (file.startsWith(QLatin1Char('d')) && s.HasField(QStringLiteral("Datei")))
    return {{QStringLiteral("Text"), QStringLiteral("Download")}};
  return {};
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
    if (def.name == QStringLiteral("tops1")) {
      t->page = 1;
    } else if (def.name.startsWith(QStringLiteral("top")) && def.kind == TableKind::kList) {
      t->page = def.name.mid(3).toInt();
    }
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
  names << QStringLiteral("TableAC") << QStringLiteral("TableAR");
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
  QStringList o = {
      QStringLiteral("kontakt"),   QStringLiteral("neu"),        QStringLiteral("wneu"),
      QStringLiteral("allgemein"), QStringLiteral("allgemeina"), QStringLiteral("key"),
      QStringLiteral("tops1key"),  QStringLiteral("geb"),        QStringLiteral("tz"),
      QStringLiteral("jahr"),      QStringLiteral("wjahr"),      QStringLiteral("wgeb"),
      QStringLiteral("wtz"),       QStringLiteral("nz"),         QStringLiteral("uf"),
      QStringLiteral("wnz"),       QStringLiteral("wuf"),        QStringLiteral("home"),
      QStringLiteral("whome"),     QStringLiteral("anfahrt"),    QStringLiteral("uh"),
      QStringLiteral("uhh"),       QStringLiteral("team")};
  for (int i = 1; i <= 4; ++i) o << QStringLiteral("top%1").arg(i);
  o << QStringLiteral("serr") << QStringLiteral("serl") << QStringLiteral("tl")
    << QStringLiteral("tr") << QStringLiteral("garantie");
  for (int i = 5; i <= 14; ++i) o << QStringLiteral("top%1").arg(i);
  o << QStringLiteral("tops1") << QStringLiteral("bg1") << QStringLiteral("betreff")
    << QStringLiteral("termin") << QStringLiteral("uhf") << QStringLiteral("fkey")
    << QStringLiteral("link");
  for (int i = 1; i <= 14; ++i) o << QStringLiteral("wtop%1").arg(i);
  o << QStringLiteral("wtops1") << QStringLiteral("wbg1");
  for (int i = 1; i <= 14; ++i) o << QStringLiteral("dtop%1").arg(i);
  o << QStringLiteral("dtops1") << QStringLiteral("menu") << QStringLiteral("lay")
    << QStringLiteral("presets");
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
  if (!CascadeTables().contains(file)) return QString();
  const QString w = QStringLiteral("w") + file;
  return FindTableDef(w) ? w : QString();
}

QString SiteDataModule::DocumentTableOf(const QString& file) const {
  if (!IsFreePage(file)) return QString();
  const QString d = QStringLiteral("d") + file;
  return FindTableDef(d) ? d : QString();
}

// ---- record rules ----

void SiteDataModule::InstallRules(TableObject& t) {
  RecordSet::Events& e = t.set->events();
  const TableDef* def = FindTableDef(t.file);
  e.after_insert = [this, &t](RecordSet&) { OnNewRecord(t); };
  e.before_post = [this, &t](RecordSet&) { OnBeforePost(t); };
  if (CascadeTables().contains(t.file))
    e.before_delete = [this, &t](RecordSet&) { OnBeforeDelete(t); };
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
  if (s.HasField(QStringLiteral("Datei-Pfad")) &&
      s.AsString(QStringLiteral("Datei-Pfad")).isEmpty())
    s.SetValue(QStringLiteral("Text"), QStringLiteral("Download"));
  if (t.file == QStringLiteral("kontakt"))
    s.SetValue(QStringLiteral("Email"), s.AsString(QStringLiteral("Email")).trimmed());
  if (t.file == QStringLiteral("presets")) s.SetValue(QStringLiteral("kg"), 7);
  if (!NotDirtied().contains(t.file) && s.HasField(QStringLiteral("dirty")))
    s.SetValue(QStringLiteral("dirty"), true);
}

void SiteDataModule::OnBeforeDelete(TableObject& t) {
  RecordSet& s = *t.set;
  const qint64 k = s.AsInteger(QStringLiteral("ID"));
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
  st.parked =
      s.HasField(QStringLiteral("Geparkt")) && rec > 0 && s.AsBoolean(QStringLiteral("Geparkt"));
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
  const QString w = QStringLiteral("w") + t.file;
  st.pictures = FindTableDef(w) ? details(w) : 0;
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
  for (const char* f : {"allgemein", "allgemeina", "key", "tops1key", "geb", "uf", "nz", "tz"})
    close(*by_name_.value(L1(f))->set);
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
    s.SetExclusive(true);
    try {
      s.Open();
      s.Pack();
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
      if (s.HasField(QStringLiteral("ID"))) {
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
          if (s.Locate(QStringLiteral("ID"), r.Int(QStringLiteral("ID")))) s.Delete();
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
    for (const QString& t : DirtyTables())
      if (c->TableExists(t))
        c->Execute(QStringLiteral("UPDATE %1 SET dirty = 1").arg(QuoteIdentifier(t)));
  }
  RefreshOpenTables();
}

void SiteDataModule::ClearAllDirty() {
  PostPendingEditsResult();
  for (const QString& t : DirtyTables())
    if (connection_.TableExists(t))
      connection_.Execute(QStringLiteral("UPDATE %1 SET dirty = 0").arg(QuoteIdentifier(t)));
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
  const auto row = menu.Lookup(QStringLiteral("nr"), nr, {QStringLiteral("aktiv;ltyp;lurl;lkdnr")});
  if (!row) return a;
  a.found = true;
  a.active = row->Bool(QStringLiteral("aktiv"));
  a.ltyp = static_cast<int>(row->Int(QStringLiteral("ltyp")));
  a.lurl = row->String(QStringLiteral("lurl"));
  a.lkdnr = row->String(QStringLiteral("lkdnr"));
  return a;
}

QString SiteDataModule::MenuLabelBy(const QString& field, const QVariant& key) const {
  const RecordSet& menu = Table(QStringLiteral("TableMenu"));
  if (menu.IsOpen()) {
    const auto row = menu.Lookup(field, key, {QStringLiteral("Neu")});
    return row ? row->String(QStringLiteral("Neu")) : QString();
  }
  // The labels are also read at exit, when packing may already have closed the table.
  if (!connection_.IsConnected() || !connection_.TableExists(QStringLiteral("menu")))
    return QString();
  const Rows rows = const_cast<Connection&>(connection_)
                        .Query(QStringLiteral("SELECT Neu FROM menu WHERE %1 = :key ORDER BY rowid")
                                   .arg(QuoteIdentifier(field)),
                               {{QStringLiteral("key"), key}});
  return rows.empty() ? QString() : rows.front().String(QStringLiteral("Neu"));
}

QString SiteDataModule::MenuLabel(int nr) const { return MenuLabelBy(QStringLiteral("nr"), nr); }

QString SiteDataModule::MenuLabelByOrg(const QString& org) const {
  return MenuLabelBy(QStringLiteral("Org"), org);
}

std::vector<std::pair<int, QString>> SiteDataModule::LinkableMenuEntries() {
  std::vector<std::pair<int, QString>> entries;
  RecordSet* menu = FindTable(QStringLiteral("TableMenu"));
  if (!menu || !menu->IsOpen()) return entries;
  try {
    for (const Row& row : connection().Query(
             QStringLiteral("SELECT nr, Neu FROM menu WHERE typ <> 0 ORDER BY rowid")))
      entries.emplace_back(int(row.Int(QStringLiteral("nr"))), row.String(QStringLiteral("Neu")));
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
  // The identifier comes from a file anyone can edit; it must name a plain directory.
  const QString prefix = info.identifier.left(kCustomerNumberLength);
  bool plain = prefix.size() == kCustomerNumberLength;
  for (QChar c : prefix) plain = plain && c.unicode() < 128 && c.isLetterOrNumber();
  if (!plain)
    throw Error(QStringLiteral("Die Kennung „%1“ der Filiale %2 in Qel.dat ist ungültig: die "
                               "ersten fünf Zeichen müssen Buchstaben oder Ziffern sein.")
                    .arg(info.identifier)
                    .arg(number));
  connection_.Disconnect();
  connection_.SetPath(BranchDirectoryOf(program_directory_, info.identifier));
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
  return lay.IsOpen() && !lay.IsEmpty() ? lay.AsString(QStringLiteral("layout")) : QString();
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
