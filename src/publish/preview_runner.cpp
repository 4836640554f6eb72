#include "publish/preview_runner.h"

#include <QDir>
#include <QFileInfo>

#include "base/error.h"
#include "base/ini_file.h"
#include "base/paths.h"
#include "base/system_text.h"
#include "generator/picture_scaler.h"
#include "generator/store_site_source.h"
#include "generator/webspace_kit.h"
#include "platform/shell_open.h"
#include "publish/account.h"
#include "store/branch_registry.h"

namespace karvista::publish {
namespace {

const QString kSection = QStringLiteral("Allgemein");

// Sets and clears the running flag however the run ends.
class RunningFlag {
 public:
  RunningFlag(bool& flag, const std::function<void(bool)>& observer)
      : flag_(flag), observer_(observer) {
    flag_ = true;
    if (observer_) observer_(true);
  }
  ~RunningFlag() {
    flag_ = false;
    if (observer_) observer_(false);
  }

 private:
  bool& flag_;
  const std::function<void(bool)>& observer_;
};

}  // namespace

BranchPreviewHost::BranchPreviewHost(const base::IniFile& settings,
                                     generator::GenerationHost& generation)
    : settings_(settings), generation_(generation) {}

BranchPreviewHost::~BranchPreviewHost() = default;

generator::SiteRunSettings BranchPreviewHost::RunSettings() {
  const int branch = settings_.ReadInteger(kSection, QStringLiteral("Letzte Filiale"), 1);
  const QString sn = settings_.ReadString(kSection, QStringLiteral("SN%1").arg(branch), QString());
  if (sn.trimmed().size() < 5)
    throw Error(
        QStringLiteral("Es ist keine Filiale eingerichtet, deren Seiten sich zeigen "
                       "lassen. Bitte legen Sie zuerst eine Filiale an."));
  generator::SiteRunSettings run;
  run.preview_mode = true;
  run.site_directory = base::SiteDirectory();
  run.customer_number = sn.trimmed().left(5);
  run.current_site_url = SiteAddressOf(
      settings_, settings_.ReadString(kSection, QStringLiteral("url%1").arg(branch), QString()));
  run.https = store::BranchHttps(settings_, branch);
  run.map_location =
      settings_.ReadString(kSection, QStringLiteral("Karte%1").arg(branch), QString());
  generator::ReadRunOptions(settings_, run);
  run.link_templates_path = base::ProgramDirectory() + QStringLiteral("ablink.dat");
  return run;
}

std::unique_ptr<generator::SiteSource> BranchPreviewHost::OpenSource() {
  const QString customer = RunSettings().customer_number;
  const QString dir = base::BranchDirectory(customer);
  if (!QFileInfo(dir).isDir())
    throw Error(QStringLiteral("Das Verzeichnis der Filiale %1 fehlt (%2). Bitte prüfen Sie das "
                               "Datenverzeichnis.")
                    .arg(customer, QDir::toNativeSeparators(dir)));
  return std::make_unique<generator::StoreSiteSource>(dir, base::TableRowCopyDirectory(customer));
}

generator::PictureScaler* BranchPreviewHost::Scaler() {
  // Each branch keeps its own cache; after a branch switch the next run uses the new one.
  const QString customer = RunSettings().customer_number;
  if (!scaler_ || customer != scaler_customer_) {
    scaler_ = generator::MakeImagingScaler(base::ThumbnailCacheDirectory(customer),
                                           generator::kThumbnailCacheBytes);
    scaler_customer_ = customer;
  }
  return scaler_.get();
}

std::unique_ptr<base::Progress> BranchPreviewHost::OpenProgress() {
  if (progress_opener_) return progress_opener_();
  return PreviewHost::OpenProgress();
}

PreviewRunner::PreviewRunner(PreviewHost& host, base::Interaction& interaction)
    : host_(host), interaction_(interaction) {}

std::optional<PreviewTarget> PreviewRunner::Generate(int page_number) {
  // The WaitWindow lets clicks through between the steps of a run; a second one would walk
  // the same tables and files at the same time.
  if (running_) return std::nullopt;
  RunningFlag flag(running_, running_observer_);
  try {
    preview_mode_ = true;
    generator::SiteRunSettings settings = host_.RunSettings();
    settings.preview_mode = preview_mode_;
    const std::unique_ptr<generator::SiteSource> source = host_.OpenSource();

    PreviewTarget target;
    target.page = PreviewPageForTab(page_number);
    target.site_directory = base::WithTrailingSeparator(settings.site_directory);
    target.classic_layout =
        generator::LayoutNumber(
            source->Single(QStringLiteral("lay")).String(QStringLiteral("layout"))) == 0;

    generator::GenerationResult result;
    {
      const std::unique_ptr<base::Progress> progress = host_.OpenProgress();
      result = generator::GenerateSite(*source, host_.Generation(), *progress, host_.Scaler(),
                                       settings, target.page.page_name);
      generator::CopyWebspaceKit(target.site_directory, true, result.written_files);
    }
    target.written_files = result.written_files.size();
    target.desktop_path =
        target.site_directory + DesktopPreviewFile(target.page, target.classic_layout);
    target.mobile_file = MobilePreviewFile(target.page);
    target.mobile_path = target.site_directory + target.mobile_file;
    return target;
  } catch (const Error& error) {
    interaction_.ShowError(kPreviewCaption, error.message());
    return std::nullopt;
  } catch (const std::exception& error) {
    // Not one of ours (memory, a library): still a message, and the editor goes on.
    interaction_.ShowError(kPreviewCaption,
                           QStringLiteral("Die Vorschau ließ sich nicht erzeugen. %1 Bitte "
                                          "versuchen Sie es noch einmal.")
                               .arg(base::ExceptionText(error)));
    return std::nullopt;
  }
}

bool PreviewRunner::PreviewDesktop(int page_number) {
  const std::optional<PreviewTarget> target = Generate(page_number);
  if (!target) return false;
  // A page the run did not write (an inactive one) is opened all the same: the browser says
  // that it is not there.
  const bool opened = desktop_opener_ ? desktop_opener_(target->desktop_path)
                                      : platform::OpenWithDefaultApplication(target->desktop_path);
  if (!opened)
    interaction_.ShowError(
        kPreviewCaption,
        QStringLiteral("Die Vorschau %1 ließ sich nicht im Browser öffnen. Bitte richten Sie "
                       "einen Standard-Browser ein und versuchen Sie es noch einmal.")
            .arg(QDir::toNativeSeparators(target->desktop_path)));
  return opened;
}

}  // namespace karvista::publish
