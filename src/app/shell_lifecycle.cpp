#include "app/shell_lifecycle.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "base/paths.h"
#include "editor/pick_lists.h"
#include "platform/registry_store.h"

namespace karvista::app {
namespace {

const QString kMessageCaption = QStringLiteral("Karvista");

QString WithoutTrailingSeparator(QString dir) {
  while (dir.size() > 1 && dir.endsWith(QLatin1Char('/'))) dir.chop(1);
  return dir;
}

}  // namespace

ShellLifecycle::ShellLifecycle(StartupArguments arguments, base::Interaction& interaction)
    : arguments_(std::move(arguments)), interaction_(interaction) {}

ShellLifecycle::~ShellLifecycle() = default;

void ShellLifecycle::Create() {
  const QString dir = base::ProgramDirectory();
  settings_.emplace(dir + QStringLiteral("Qel.dat"));
  try {
    EnsureEngineConfiguration(dir);
  } catch (const Error& error) {
    Report(error);
  }
  ablink_.emplace(dir + QStringLiteral("ablink.dat"));
  branch_menu_ = ReadBranchMenu(*settings_);
  (void)editor::EditorPickLists();
  show_release_news_ = ShouldShowReleaseNews(*settings_, arguments_);
}

base::IniFile& ShellLifecycle::settings() {
  if (!settings_) throw Error(QStringLiteral("Die Einstellungsdatei ist nicht geöffnet."));
  return *settings_;
}

base::IniFile& ShellLifecycle::ablink() {
  if (!ablink_) throw Error(QStringLiteral("Die Datei ablink.dat ist nicht geöffnet."));
  return *ablink_;
}

void ShellLifecycle::FinishReleaseNews(bool show_again_next_start) {
  show_release_news_ = false;
  try {
    app::FinishReleaseNews(settings(), show_again_next_start);
  } catch (const Error& error) {
    Report(error);
  }
}

void ShellLifecycle::Report(const Error& error) {
  interaction_.ShowError(kMessageCaption, error.message());
}

void ShellLifecycle::WriteMenuEditor() {
  if (menu_editor_writer_) menu_editor_writer_();
}

void ShellLifecycle::Save() {
  try {
    WriteMenuEditor();
    if (data_module_) data_module_->PostPendingEdits();
  } catch (const Error& error) {
    Report(error);
  }
}

void ShellLifecycle::OnWindowClosing() {
  if (system_shutdown_) return;
  // Each step on its own: an edit that cannot be posted must not keep the menu from being
  // written, nor the program from ending.
  try {
    WriteMenuEditor();
  } catch (const Error& error) {
    Report(error);
  }
  if (!data_module_) return;
  try {
    data_module_->PostPendingEdits();
  } catch (const Error& error) {
    Report(error);
  }
}

void ShellLifecycle::OnSystemShutdown(const std::function<void()>& process_events) {
  if (system_shutdown_) return;
  if (process_events) process_events();
  // The session is ending: no message box may hold it up, so failures only go to stderr.
  try {
    WriteMenuEditor();
  } catch (const Error& error) {
    std::fprintf(stderr, "%s\n", qUtf8Printable(error.message()));
  }
  if (data_module_) {
    try {
      data_module_->CloseAllTables();
    } catch (const Error& error) {
      std::fprintf(stderr, "%s\n", qUtf8Printable(error.message()));
    }
  }
  system_shutdown_ = true;
}

QList<QPair<QString, QString>> ShellLifecycle::RegistryValues() const {
  const QString dir = WithoutTrailingSeparator(base::ProgramDirectory());
  QList<QPair<QString, QString>> values{
      {QStringLiteral("Pfad"), dir},
      {QStringLiteral("ExePfad"),
       QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString()},
      {QStringLiteral("REPDOCImport"), dir + QStringLiteral("/repdoc")},
  };
  for (int i = 1; i <= 4; ++i) {
    values.append({QStringLiteral("Fahrzeugseite%1").arg(i),
                   data_module_ ? data_module_->MenuLabel(15 + i) : QString()});
  }
  return values;
}

void ShellLifecycle::OnDataModuleDestroyed() {
  if (system_shutdown_ || !data_module_) return;
  std::unique_ptr<base::Progress> wait =
      wait_window_opener_ ? wait_window_opener_() : std::make_unique<base::NullProgress>();
  wait->SetCaption(kClosingCaption);
  wait->SetMaximum(60);
  wait->SetPosition(0);
  try {
    if (data_module_->IsConnected()) {
      try {
        platform::RegistryStore().WriteStrings(platform::RegistryStore::kKarvistaKey,
                                               RegistryValues());
      } catch (const Error&) {
        interaction_.ShowError(kMessageCaption, kRegistryKeyError);
      }
      data_module_->PackAllTables(*wait);
      data_module_->CloseAllTables();
    }
  } catch (const Error& error) {
    Report(error);
  }
  wait.reset();
  data_module_ = nullptr;
}

void ShellLifecycle::OnMainWindowDestroyed() {
  if (main_window_destroyed_) return;
  main_window_destroyed_ = true;
  if (!system_shutdown_) {
    settings_.reset();
    ablink_.reset();
  }
  // In every case: no generated file may outlive the program.
  if (site_cleaner_) {
    try {
      site_cleaner_();
    } catch (const Error& error) {
      if (!system_shutdown_) Report(error);
    }
  }
}

}  // namespace karvista::app
