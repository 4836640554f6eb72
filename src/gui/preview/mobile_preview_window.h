#pragma once

#include <QDialog>
#include <QPointer>
#include <QRect>
#include <optional>

#include "publish/preview_device.h"
#include "publish/preview_navigation.h"

class QAction;
class QComboBox;
class QWebEngineView;

namespace karvista::base {
class IniFile;
class Interaction;
}  // namespace karvista::base

namespace karvista::gui {

class MobilePreviewPage;

// "Mobil-Vorschau": an embedded browser sized like the chosen phone or tablet, showing the
// mobile pages of the preview from disk. It keeps to the mobile site: other addresses show
// noextern.htm, new windows are refused, and there is no context menu.
class MobilePreviewWindow : public QDialog {
  Q_OBJECT

 public:
  // mobile_file: the page to start with, relative to site_directory ("mobil/index.htm").
  // screen_area: the area the window is sized for; by default the primary screen.
  MobilePreviewWindow(base::IniFile& settings, base::Interaction& interaction,
                      const QString& site_directory, const QString& mobile_file,
                      std::optional<QRect> screen_area = std::nullopt, QWidget* parent = nullptr);
  ~MobilePreviewWindow() override;

  // What the window shows and does, for the program and its tests.
  publish::PreviewChoice choice() const { return choice_; }
  const publish::PreviewSizing& sizing() const { return sizing_; }
  QWebEngineView* view() const { return view_; }
  QComboBox* device_list() const { return devices_; }
  QComboBox* address_list() const { return addresses_; }
  QAction* portrait_action() const { return portrait_; }
  QAction* landscape_action() const { return landscape_; }
  QAction* done_action() const { return done_; }
  const publish::AddressHistory& history() const { return history_; }
  bool document_loaded() const { return loaded_; }

  void SetOrientation(publish::PreviewOrientation orientation);
  void SetDevice(int index);
  // Goes to an address as the window itself or the address field does: it is recorded in the
  // address list.
  void Navigate(const QUrl& url);

  // Called by the page for every navigation request; the answer lets it go on.
  bool OnNavigationRequest(const QUrl& url, bool main_frame);

  // Stores device and orientation and closes (every way of closing comes here).
  void done(int result) override;

 Q_SIGNALS:
  // A page has finished loading and the rules have run over it (replaced: noextern follows).
  void PageChecked(const QUrl& url, bool replaced);

 private:
  void ApplySizing();
  void OnLoadFinished(bool ok);
  void OnAddressEntered();

  base::IniFile& settings_;
  base::Interaction& interaction_;
  QString site_directory_;
  std::optional<QRect> screen_area_;
  publish::PreviewChoice choice_;
  publish::PreviewSizing sizing_;
  publish::AddressHistory history_;
  bool loaded_ = false;
  bool filling_ = false;
  int replace_retries_ = 0;  // a replacement by noextern.htm that was stopped is started again

  QWebEngineView* view_ = nullptr;
  MobilePreviewPage* page_ = nullptr;
  QComboBox* devices_ = nullptr;
  QComboBox* addresses_ = nullptr;
  QAction* done_ = nullptr;
  QAction* portrait_ = nullptr;
  QAction* landscape_ = nullptr;
};

}  // namespace karvista::gui
