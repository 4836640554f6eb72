#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

class QWebEngineView;

namespace karvista::base {
class Interaction;
}

namespace karvista::gui {

// A page of the program shown in its own browser window (the desktop preview, the help)
// when the desktop's default browser cannot show it.
class BrowserWindow : public QDialog {
  Q_OBJECT
 public:
  BrowserWindow(const QString& caption, const QUrl& url, QWidget* parent = nullptr);
  ~BrowserWindow() override;
  QWebEngineView* view() const { return view_; }

 private:
  QWebEngineView* view_ = nullptr;
};

// Opens a local page in the desktop's default browser. When none starts (no launcher, or the
// launcher ends with a failure, as xdg-open does when it finds no browser or the browser does
// not start), the page is shown in a BrowserWindow and a message says why. `what` names the
// page in the message ("Die Vorschau", "Die Hilfe"), `caption` is the window's and message's
// title. The window belongs to `parent`.
class PageOpener : public QObject {
  Q_OBJECT
 public:
  PageOpener(base::Interaction& interaction, QWidget* parent);

  void Open(const QString& path, const QString& caption, const QString& what);
  // The program that opens an address in the default browser; by default xdg-open from the
  // path. Tests give another one.
  void SetLauncher(const QString& program) { launcher_ = program; }

 Q_SIGNALS:
  // The page is shown in the program's own window.
  void shownInOwnWindow(BrowserWindow* window);

 private:
  void ShowHere(const QUrl& url, const QString& caption, const QString& what);

  base::Interaction& interaction_;
  QWidget* parent_;
  QString launcher_;
};

}  // namespace karvista::gui
