#include "gui/preview/browser_window.h"

#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "base/interaction.h"
#include "gui/preview/browser_engine.h"
#include "platform/shell_open.h"

namespace karvista::gui {

BrowserWindow::BrowserWindow(const QString& caption, const QUrl& url, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("BrowserWindow"));
  setWindowTitle(caption);
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // An own profile that keeps nothing, as in the mobile preview.
  auto* profile = new QWebEngineProfile(this);
  view_ = new QWebEngineView(this);
  view_->setPage(new QWebEnginePage(profile, view_));
  layout->addWidget(view_);
  resize(1100, 800);
  view_->setUrl(url);
}

BrowserWindow::~BrowserWindow() {
  // The page goes before its profile.
  QWebEnginePage* page = view_->page();
  view_->setPage(nullptr);
  delete page;
}

PageOpener::PageOpener(base::Interaction& interaction, QWidget* parent)
    : QObject(parent), interaction_(interaction), parent_(parent) {
  launcher_ = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

void PageOpener::Open(const QString& path, const QString& caption, const QString& what) {
  const QUrl url = platform::ShellOpenAddress(path);
  if (launcher_.isEmpty()) {
    ShowHere(url, caption, what);
    return;
  }
  // The launcher starts the browser and ends with 0, or ends with a failure when it cannot.
  // It is watched, never waited for: a browser it keeps open must not hold up the editor.
  auto* process = new QProcess(this);
  QPointer<PageOpener> self(this);
  connect(process, &QProcess::errorOccurred, this, [=](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;
    process->deleteLater();
    if (self) self->ShowHere(url, caption, what);
  });
  connect(process, &QProcess::finished, this, [=](int code, QProcess::ExitStatus status) {
    process->deleteLater();
    if ((code != 0 || status != QProcess::NormalExit) && self) self->ShowHere(url, caption, what);
  });
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->start(launcher_, {url.toString()});
}

void PageOpener::ShowHere(const QUrl& url, const QString& caption, const QString& what) {
  const QString refusal = BrowserEngineRefusal();
  if (!refusal.isEmpty()) {
    interaction_.ShowError(caption, QStringLiteral("%1 ließ sich nicht im Standard-Browser "
                                                   "öffnen. %2")
                                        .arg(what, refusal));
    return;
  }
  auto* window = new BrowserWindow(caption, url, parent_);
  window->show();
  interaction_.Info(caption, QStringLiteral("%1 wird im Fenster des Programms gezeigt, weil sich "
                                            "kein Standard-Browser starten ließ. Richten Sie "
                                            "einen Standard-Browser ein, um die Seite dort zu "
                                            "sehen.")
                                 .arg(what));
  Q_EMIT shownInOwnWindow(window);
}

}  // namespace karvista::gui
