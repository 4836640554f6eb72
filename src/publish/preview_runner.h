#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "base/interaction.h"
#include "base/progress.h"
#include "generator/generation_context.h"
#include "generator/site_generator.h"
#include "publish/preview_pages.h"

namespace karvista::base {
class IniFile;
}

namespace karvista::publish {

// What a preview run needs of the program around it.
class PreviewHost {
 public:
  virtual ~PreviewHost() = default;
  // The run settings of the current branch (site directory, address, customer number, ...).
  // Throws karvista::Error when there is no branch to show.
  virtual generator::SiteRunSettings RunSettings() = 0;
  // The tables of the current branch, opened for one run.
  virtual std::unique_ptr<generator::SiteSource> OpenSource() = 0;
  // The editor's part in a run (menu editor, pending edits, display).
  virtual generator::GenerationHost& Generation() = 0;
  // Thumbnails of the preview; nullptr saves the pictures unchanged only.
  virtual generator::PictureScaler* Scaler() { return nullptr; }
  // The WaitWindow of the run; it closes when the object goes.
  virtual std::unique_ptr<base::Progress> OpenProgress() {
    return std::make_unique<base::NullProgress>();
  }
};

// The current branch as Qel.dat names it ("Letzte Filiale" and its SN, url and Karte
// entries), read through the table engine's read-only queries; thumbnails are cached in
// temp/vorschaubilder/ of the data directory.
class BranchPreviewHost : public PreviewHost {
 public:
  // settings: Qel.dat; generation: the editor's part (a plain host when there is no editor).
  BranchPreviewHost(const base::IniFile& settings, generator::GenerationHost& generation);
  ~BranchPreviewHost() override;

  generator::SiteRunSettings RunSettings() override;
  std::unique_ptr<generator::SiteSource> OpenSource() override;
  generator::GenerationHost& Generation() override { return generation_; }
  generator::PictureScaler* Scaler() override;
  std::unique_ptr<base::Progress> OpenProgress() override;

  // The WaitWindow; by default none.
  void SetProgressOpener(std::function<std::unique_ptr<base::Progress>()> opener) {
    progress_opener_ = std::move(opener);
  }

 private:
  const base::IniFile& settings_;
  generator::GenerationHost& generation_;
  std::unique_ptr<generator::PictureScaler> scaler_;
  QString scaler_customer_;
  std::function<std::unique_ptr<base::Progress>()> progress_opener_;
};

// A finished preview run: what to show.
struct PreviewTarget {
  PreviewPage page;
  QString site_directory;
  QString desktop_path;  // absolute path of the desktop file
  QString mobile_path;   // absolute path of the mobile file
  QString mobile_file;   // the mobile file relative to the site directory
  bool classic_layout = false;
  int written_files = 0;
};

// "Vorschau" and "Mobil": PreviewMode set, the whole site regenerated for the tab's page, the
// support files put beside it. One run at a time: the run lets events through (the WaitWindow
// repaints), and a second request while it goes is refused.
class PreviewRunner {
 public:
  PreviewRunner(PreviewHost& host, base::Interaction& interaction);

  bool running() const { return running_; }
  // PreviewMode: set by the first preview, cleared only by a publication.
  bool preview_mode() const { return preview_mode_; }
  void ClearPreviewMode() { preview_mode_ = false; }

  // Called with true when a run starts and with false when it ends, so that the window can
  // disable the commands that would start another one.
  void SetRunningObserver(std::function<void(bool)> observer) {
    running_observer_ = std::move(observer);
  }
  // Opens a desktop page; by default the desktop's default browser.
  void SetDesktopOpener(std::function<bool(const QString& path)> opener) {
    desktop_opener_ = std::move(opener);
  }

  // Regenerates the site for the tab; nullopt when a run is going already or the run failed
  // (its message has been shown).
  std::optional<PreviewTarget> Generate(int page_number);

  // PreviewDesktop: Generate, then the desktop file in the default browser. True when shown.
  bool PreviewDesktop(int page_number);

 private:
  PreviewHost& host_;
  base::Interaction& interaction_;
  bool running_ = false;
  bool preview_mode_ = false;
  std::function<void(bool)> running_observer_;
  std::function<bool(const QString&)> desktop_opener_;
};

inline const QString kPreviewCaption = QStringLiteral("Vorschau");

}  // namespace karvista::publish
