#pragma once

#include <QPointer>
#include <QWebEnginePage>
#include <QWidget>
#include <functional>
#include <optional>

#include "publish/statistics_address.h"

class QAuthenticator;
class QComboBox;
class QPushButton;
class QVBoxLayout;
class QWebEngineView;

namespace karvista::base {
class Interaction;
}

namespace karvista::gui {

// The dial-up line the statistics came over, as far as the tab needs it. The connection
// window provides it; on a machine that is always online there is none.
class DialUpLine {
 public:
  virtual ~DialUpLine() = default;
  virtual bool IsOpen() const = 0;
  virtual void HangUp() = 0;
};

// The browser page of the statistics: it goes only where the confinement allows, opens no
// windows, answers the server's login question with the account's login, and shows the
// replacement text in place of every document that is no statistics page.
class StatisticsWebPage : public QWebEnginePage {
  Q_OBJECT

 public:
  explicit StatisticsWebPage(QObject* parent = nullptr);

  // Until the first start the page goes nowhere.
  void SetStart(const publish::StatisticsStart& start);
  const std::optional<publish::StatisticsConfinement>& confinement() const { return confinement_; }

 Q_SIGNALS:
  // A finished document, after the check of its body (replaced: it was no statistics page).
  void DocumentChecked(bool replaced);
  // A navigation or a new window the confinement refused (an empty address for a window).
  void Refused(const QUrl& url);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;

 private:
  void OnAuthentication(const QUrl& url, QAuthenticator* authenticator);
  void CheckDocument();

  std::optional<publish::StatisticsConfinement> confinement_;
  QString user_;
  QString password_;
  bool login_tried_ = false;  // per navigation: a refused login is not sent again and again
};

// The tab "Statistik": the address list, "Aktualisieren", "Zurück", "Vor" and the browser.
class StatisticsPage : public QWidget {
  Q_OBJECT

 public:
  explicit StatisticsPage(base::Interaction& interaction, QWidget* parent = nullptr);

  // What "Aktualisieren" runs: obtains the account and calls ShowStatistics (the connection
  // window in statistics mode, or the account fetch directly).
  void SetRefreshHandler(std::function<void()> handler) { refresh_ = std::move(handler); }
  // The line to offer hanging up when the tab is left; nullptr: none.
  void SetDialUpLine(DialUpLine* line) { line_ = line; }

  // The statistics start: the address goes into the list and the browser goes there.
  void ShowStatistics(const publish::StatisticsStart& start);
  // The tab is being left: with a dialled line open, the dealer is asked whether to hang up.
  void OnTabLeft();

  // The browser is made when the tab is first shown or the statistics start: a program run
  // that never looks at the statistics never starts the browser engine.
  StatisticsWebPage* web_page();
  QWebEngineView* view();
  QComboBox* address_list() const { return addresses_; }
  QPushButton* refresh_button() const { return refresh_button_; }
  QPushButton* back_button() const { return back_; }
  QPushButton* forward_button() const { return forward_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void EnsureBrowser();
  void RecordAddress(const QUrl& url);
  void UpdateHistoryButtons();
  void Refresh();

  base::Interaction& interaction_;
  std::function<void()> refresh_;
  DialUpLine* line_ = nullptr;
  QComboBox* addresses_ = nullptr;
  QPushButton* refresh_button_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* forward_ = nullptr;
  QWebEngineView* view_ = nullptr;
  StatisticsWebPage* page_ = nullptr;
  QVBoxLayout* layout_ = nullptr;
};

}  // namespace karvista::gui
