#include "generator/generation_context.h"

#include <QDir>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "generator/picture_output.h"
#include "generator/picture_scaler.h"

namespace karvista::generator {

struct GenerationContext::Output {
  mutable std::mutex mutex;
  QSet<QString> noted;                // by the run or one of its workers
  QStringList written_files;          // in the order of a run one item after the other
  QSet<QString> listed;               // in written_files
  std::atomic<int> worker_heads = 0;  // page heads written on workers, not yet stepped
  std::unique_ptr<PictureOutput> pictures;
};

namespace {

// Pages are made on at most this many threads at once: more would only wait for the file
// system and the picture writers.
constexpr int kPageThreads = 4;

}  // namespace

void ReadRunOptions(const base::IniFile& settings, SiteRunSettings& run) {
  const QString section = QStringLiteral("Optionen");
  const auto read = [&](const QString& key, QString& value) {
    const QString text = settings.ReadString(section, key, QString()).trimmed();
    if (!text.isEmpty()) value = text;
  };
  read(QStringLiteral("KartenDienst"), run.map_service_url);
  read(QStringLiteral("KartenKonto"), run.map_account);
  QString test_account;
  read(QStringLiteral("TestkontoPfad"), test_account);
  while (test_account.endsWith(QLatin1Char('/'))) test_account.chop(1);
  if (!test_account.isEmpty()) run.test_account_path = test_account;
}

std::vector<OptionalPage> ActiveOptionalPages(const GenerationContext& ctx) {
  using Kind = OptionalPage::Kind;
  std::vector<OptionalPage> active;
  for (const store::SitePage* p : store::PagesInRunOrder()) {
    if (!ctx.IsPageActive(p->nr)) continue;
    switch (p->kind) {
      case store::PageKind::kContent:
        switch (p->nr) {
          case store::page::kDirections:
            active.push_back({Kind::kDirections, p->nr, {}});
            break;
          case store::page::kHaus:
            active.push_back({Kind::kHaus, p->nr, {}});
            break;
          case store::page::kTeam:
            active.push_back({Kind::kTeam, p->nr, {}});
            break;
          case store::page::kService:
            active.push_back({Kind::kService, p->nr, {}});
            break;
          case store::page::kWarranty:
            active.push_back({Kind::kWarranty, p->nr, {}});
            break;
        }
        break;
      case store::PageKind::kFree:
        active.push_back({Kind::kFree, p->nr, QString::number(p->free_page)});
        break;
      case store::PageKind::kProtected:
        active.push_back({Kind::kFree, p->nr, QStringLiteral("sec1")});
        break;
      case store::PageKind::kGallery:
        active.push_back({Kind::kGallery, p->nr, QStringLiteral("1")});
        break;
      case store::PageKind::kVehicles:
        active.push_back({Kind::kVehicles, p->nr, QString(), p->vehicle});
        break;
      case store::PageKind::kLinks:
        active.push_back({Kind::kLinks, p->nr, {}});
        break;
      default:
        break;
    }
  }
  return active;
}

QString FileLinkPrefix(const QString& directory) {
  QString path = directory;
  while (path.startsWith(QLatin1Char('/'))) path.remove(0, 1);
  return QStringLiteral("file:///") + path;
}

int LayoutNumber(const QString& layout) {
  const QString l = layout.trimmed();
  if (l.startsWith(QLatin1String("Modern Normal"), Qt::CaseInsensitive)) return 2;
  if (l.startsWith(QLatin1String("Modern Untermenu"), Qt::CaseInsensitive)) return 3;
  if (l.startsWith(QLatin1String("Modern Quer"), Qt::CaseInsensitive)) return 4;
  return 0;
}

GenerationContext::GenerationContext(const SiteSource& source_in,
                                     const SiteRunSettings& settings_in,
                                     base::Progress& progress_in, PictureScaler* scaler_in)
    : source(source_in),
      settings(settings_in),
      progress(progress_in),
      scaler(scaler_in),
      output_(std::make_shared<Output>()) {
  site_directory = settings.site_directory;
  if (!site_directory.isEmpty() && !site_directory.endsWith(QLatin1Char('/')))
    site_directory += QLatin1Char('/');
  preview_mode = settings.preview_mode;
  site_url = SiteAddress(settings.current_site_url);
}

QString SiteAddress(const QString& stored) {
  QString url = stored.trimmed();
  for (const char* scheme : {"http://", "https://"})
    if (url.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
      url = url.mid(int(qstrlen(scheme)));
  while (url.endsWith(QLatin1Char('/'))) url.chop(1);
  // The address goes into links, the sitemap and the PHP redirects' strings: characters
  // that an address does not have would break out of them.
  for (const QChar c : url) {
    if (c.unicode() > 127) return QString();
    if (!c.isLetterOrNumber() && !QStringLiteral(".-_~/:%").contains(c)) return QString();
  }
  return url;
}

QString GenerationContext::Scheme() const {
  return settings.https ? QStringLiteral("https://") : QStringLiteral("http://");
}

QString GenerationContext::SiteRoot() const {
  if (site_url.isEmpty()) return QString();
  return Scheme() + site_url;
}

QString GenerationContext::AbsoluteUrl(const QString& path) const {
  if (site_url.isEmpty()) return QString();
  return SiteRoot() + QLatin1Char('/') + path;
}

QString GenerationContext::StandaloneUrl(const QString& root_prefix,
                                         const QString& relative) const {
  if (!site_url.isEmpty()) return AbsoluteUrl(relative);
  return SiteRef(root_prefix, relative);
}

GenerationContext::~GenerationContext() = default;

void GenerationContext::LoadSiteRecords() {
  allgemein = source.Single(QStringLiteral("allgemein"));
  lay = source.Single(QStringLiteral("lay"));
  kontakt = source.Single(QStringLiteral("kontakt"));
  menu = source.Rows(QStringLiteral("menu"));
  menu_index_.clear();
  for (int i = 0; i < int(menu.size()); ++i) {
    const int nr = menu[i].Int(QStringLiteral("nr"), -1000);
    if (!menu_index_.contains(nr)) menu_index_.insert(nr, i);
  }
  link_templates.Load(settings.link_templates_path);
  const QString layout = lay.String(QStringLiteral("layout"));
  layout_number = LayoutNumber(layout);
  if (layout_number == 0 &&
      layout.trimmed().compare(QLatin1String("Classic"), Qt::CaseInsensitive) != 0)
    layout_number = 2;  // an unknown value is shown like the plain modern layout
}

const SiteRow* GenerationContext::MenuRow(int nr) const {
  auto it = menu_index_.constFind(nr);
  if (it == menu_index_.constEnd()) return nullptr;
  return &menu[it.value()];
}

bool GenerationContext::IsPageActive(int nr, MenuLinkInfo* info) const {
  const SiteRow* row = MenuRow(nr);
  if (!row) return false;
  if (info) {
    info->ltyp = row->Int(QStringLiteral("ltyp"));
    info->lurl = row->String(QStringLiteral("lurl"));
    info->lkdnr = row->String(QStringLiteral("lkdnr"));
  }
  return row->Bool(QStringLiteral("aktiv"));
}

QString GenerationContext::MenuLabel(int nr) const {
  const SiteRow* row = MenuRow(nr);
  return row ? row->String(QStringLiteral("Neu")) : QString();
}

QString GenerationContext::SiteRef(const QString& root_prefix, const QString& relative) const {
  if (!link_prefix.isEmpty()) return link_prefix + relative;
  return root_prefix + relative;
}

QString GenerationContext::AreaRef(const QString& root_prefix, const QString& relative) const {
  if (!link_prefix.isEmpty()) return link_prefix + area + relative;
  if (!area.isEmpty()) return relative;
  return root_prefix + relative;
}

bool GenerationContext::Note(const QString& relative) {
  Output& out = *output_;
  std::lock_guard lock(out.mutex);
  if (item_files_) item_files_->append(relative);
  if (out.noted.contains(relative)) return false;
  out.noted.insert(relative);
  if (!item_files_) {
    out.written_files << relative;
    out.listed.insert(relative);
  }
  return true;
}

QString GenerationContext::OutputPath(const QString& relative) {
  Note(relative);
  return site_directory + relative;
}

QString GenerationContext::ClaimOutputPath(const QString& relative) {
  return Note(relative) ? site_directory + relative : QString();
}

bool GenerationContext::WasSaved(const QString& relative) const {
  std::lock_guard lock(output_->mutex);
  return output_->noted.contains(relative);
}

const QStringList& GenerationContext::written_files() const { return output_->written_files; }

void GenerationContext::SaveSiteFile(const QString& relative, const QByteArray& bytes) {
  // Teaser and logo pictures appear on every page; within one run a file name always
  // stands for the same bytes, so the first save is enough.
  const QString path = ClaimOutputPath(relative);
  if (!path.isEmpty()) pictures().SaveBytes(path, bytes);
}

PictureOutput& GenerationContext::pictures() {
  std::lock_guard lock(output_->mutex);
  if (!output_->pictures)
    output_->pictures = std::make_unique<PictureOutput>(source, site_directory, scaler);
  return *output_->pictures;
}

void GenerationContext::FinishPictures() {
  if (output_->pictures) output_->pictures->Finish();
}

void GenerationContext::PageHeadWritten() {
  if (worker_) {
    ++output_->worker_heads;  // stepped on the run's thread when the workers are done
    return;
  }
  progress.Step(1);
  progress.ProcessEvents();
}

void GenerationContext::LetEventsRun() {
  if (!worker_) progress.ProcessEvents();
}

void GenerationContext::ForEachInParallel(
    int count, const std::function<void(GenerationContext&, int)>& item) {
  const int threads =
      std::min({kPageThreads, int(std::max(1u, std::thread::hardware_concurrency())), count});
  if (threads <= 1 || worker_) {
    for (int i = 0; i < count; ++i) item(*this, i);
    return;
  }
  std::vector<QStringList> files(static_cast<size_t>(count));
  std::vector<std::exception_ptr> failures(static_cast<size_t>(count));
  std::atomic<int> next = 0;
  // Items after the first that failed are not begun; every item before it runs, so the
  // failure reported is the one a run one item after the other would meet.
  std::atomic<int> first_failure = count;
  std::vector<std::unique_ptr<GenerationContext>> copies;
  for (int t = 0; t < threads; ++t) {
    copies.push_back(std::unique_ptr<GenerationContext>(new GenerationContext(*this)));
    copies.back()->worker_ = true;
  }
  const auto work = [&](GenerationContext& worker, bool run_thread) {
    for (;;) {
      const int i = next.fetch_add(1);
      if (i >= count || i > first_failure) return;
      worker.item_files_ = &files[size_t(i)];
      try {
        item(worker, i);
        if (run_thread) LetEventsRun();
      } catch (...) {
        failures[size_t(i)] = std::current_exception();
        int seen = first_failure;
        while (i < seen && !first_failure.compare_exchange_weak(seen, i)) {
        }
      }
      worker.item_files_ = nullptr;
    }
  };
  std::vector<std::thread> helpers;
  for (int t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back(work, std::ref(*copies[size_t(t)]), false);
    } catch (const std::system_error&) {
      break;  // no further thread: the ones there are do the items
    }
  }
  work(*copies[0], true);
  for (std::thread& helper : helpers) helper.join();
  {
    Output& out = *output_;
    std::lock_guard lock(out.mutex);
    for (const QStringList& list : files) {
      for (const QString& relative : list) {
        if (out.listed.contains(relative)) continue;
        out.listed.insert(relative);
        out.written_files << relative;
      }
    }
  }
  for (int heads = output_->worker_heads.exchange(0); heads > 0; --heads) PageHeadWritten();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

int GenerationContext::CentreWidth() const { return lay.Int(QStringLiteral("BreiteMitteInnen")); }

QDateTime GenerationContext::Now() const {
  return settings.now.isValid() ? settings.now : QDateTime::currentDateTime();
}

int GenerationContext::Year() const { return Now().date().year(); }

}  // namespace karvista::generator
