#pragma once

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QString>
#include <QStringList>
#include <ctime>
#include <functional>
#include <memory>

#include "base/progress.h"
#include "generator/generation_context.h"
#include "generator/picture_scaler.h"
#include "support/temp_dir.h"

namespace karvista::generator::testing {

// Runs a test in the given time zone (the sitemap writes local times with their offset).
class TimeZoneScope {
 public:
  explicit TimeZoneScope(const char* zone)
      : old_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
    qputenv("TZ", zone);
    tzset();
  }
  ~TimeZoneScope() {
    if (had_)
      qputenv("TZ", old_);
    else
      qunsetenv("TZ");
    tzset();
  }

 private:
  QByteArray old_;
  bool had_;
};

// One page writer run on its own, in a fresh site folder, with the state the modern run
// sets up before its pages (extension, LinkPrefix, the single records).
struct WriterRun {
  karvista::testing::TempDir dir;
  base::RecordingProgress progress;
  std::unique_ptr<PictureScaler> scaler = MakeImagingScaler(QString(), 0);
  std::unique_ptr<GenerationContext> ctx;

  WriterRun(const SiteSource& source, bool preview, const QString& customer = "12345",
            const std::function<void(SiteRunSettings&)>& tweak = {}) {
    SiteRunSettings settings;
    settings.preview_mode = preview;
    settings.site_directory = site();
    settings.current_site_url = QStringLiteral("www.sonnenberg.example");
    settings.customer_number = customer;
    settings.now = QDateTime(QDate(2026, 5, 1), QTime(10, 0));
    if (tweak) tweak(settings);
    ctx = std::make_unique<GenerationContext>(source, settings, progress, scaler.get());
    ctx->page_extension = preview ? QStringLiteral(".htm") : QStringLiteral(".php");
    ctx->link_prefix = preview ? FileLinkPrefix(site()) : QString();
    ctx->mobile_link_prefix = preview ? ctx->link_prefix : QStringLiteral("../");
    ctx->LoadSiteRecords();
  }

  // The site folder. The picture files are written on a pool, so a look at the folder
  // waits for them.
  QString site() const {
    Settle();
    return dir.path() + QStringLiteral("site/");
  }
  void Settle() const {
    if (ctx) ctx->FinishPictures();
  }
  QByteArray Bytes(const QString& rel) const {
    Settle();
    return dir.Read(QStringLiteral("site/") + rel);
  }
  QString Text(const QString& rel) const { return QString::fromUtf8(Bytes(rel)); }
  QStringList Lines(const QString& rel) const { return Text(rel).split(QStringLiteral("\r\n")); }
  bool Exists(const QString& rel) const {
    Settle();
    return QFileInfo::exists(site() + rel);
  }
  // The files of the site folder, relative and sorted.
  QStringList Files() const {
    Settle();
    QStringList files;
    QDirIterator it(site(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(site()).relativeFilePath(it.next());
    files.sort();
    return files;
  }
};

}  // namespace karvista::generator::testing
