#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "publish/preview_runner.h"

class QAction;

namespace karvista::base {
class IniFile;
class Interaction;
}  // namespace karvista::base

namespace karvista::gui {

class MainWindow;
class MobilePreviewWindow;
class PageOpener;

// "Vorschau" and "Mobil" of the command bar and the "Datei" menu: the page of the current tab
// is generated and shown, the desktop page in the default browser, the mobile page in the
// "Mobil-Vorschau" window. While a run goes, the commands that would start another one are
// disabled.
class PreviewCommands : public QObject {
  Q_OBJECT

 public:
  // host: where the run gets its tables and settings; settings: Qel.dat (MVorschau ...).
  PreviewCommands(MainWindow& window, publish::PreviewHost& host, base::IniFile& settings,
                  base::Interaction& interaction);
  ~PreviewCommands() override;

  // The program's wiring in one call: the current branch of Qel.dat, read from its tables,
  // with the WaitWindow during the run. generation: the editor's part in a run (pending
  // edits, menu editor, display); nullptr: none. The object belongs to the window.
  static PreviewCommands* Install(MainWindow& window, base::IniFile& settings,
                                  base::Interaction& interaction,
                                  generator::GenerationHost* generation = nullptr);

  publish::PreviewRunner& runner() { return runner_; }
  // Opens the desktop page: the default browser, else the program's own window.
  PageOpener* page_opener() const { return opener_; }

  // The page number of the current tab (0 when there is none).
  int CurrentPageNumber() const;

  // The commands, also used by tests.
  void PreviewDesktop();
  void PreviewMobile();

  // Shows the mobile window; by default modally. Tests look at the window instead.
  void SetMobileWindowShower(std::function<void(MobilePreviewWindow&)> shower) {
    mobile_shower_ = std::move(shower);
  }

 private:
  void OnRunning(bool running);

  // Owned by Install(): the host must outlive the runner, so they go in this order.
  std::unique_ptr<generator::GenerationHost> own_generation_;
  std::unique_ptr<publish::BranchPreviewHost> own_host_;
  QPointer<MainWindow> window_;
  base::IniFile& settings_;
  base::Interaction& interaction_;
  publish::PreviewRunner runner_;
  std::function<void(MobilePreviewWindow&)> mobile_shower_;
  PageOpener* opener_ = nullptr;
  QList<QPair<QPointer<QAction>, bool>> disabled_;  // commands switched off by a run
};

}  // namespace karvista::gui
