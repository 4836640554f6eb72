#pragma once

#include <QDialog>
#include <QImage>
#include <QList>

#include "publish/qr_code.h"
#include "publish/qr_pages.h"

class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;

namespace karvista::base {
class IniFile;
class Interaction;
}  // namespace karvista::base

namespace karvista::gui {

// The window "QR-Code": a page of the site, its address, the code with the chosen error
// correction, module size and margin, and "Speichern" as PNG, BMP or SVG.
class QrCodeWindow : public QDialog {
  Q_OBJECT

 public:
  // pages: the page choice; site_url: CurrentSiteUrl; settings: Qel.dat ("QR-Dir").
  QrCodeWindow(const QList<publish::QrPageChoice>& pages, const QString& site_url,
               base::IniFile& settings, base::Interaction& interaction, QWidget* parent = nullptr);

  // The address of the selected page (empty when there is none) and the code shown.
  const QString& address() const { return address_; }
  const QImage& code() const { return code_; }
  publish::QrSettings code_settings() const;

  QComboBox* page_list() const { return pages_; }
  QComboBox* level_list() const { return level_; }
  QComboBox* module_list() const { return module_; }
  QComboBox* margin_list() const { return margin_; }
  QLabel* size_label() const { return size_; }
  QLabel* picture() const { return picture_; }
  QStatusBar* status_bar() const { return status_; }
  QPushButton* save_button() const { return save_; }

  // "Speichern"; also used by tests.
  void Save();

 private:
  void Redraw();

  QString site_url_;
  base::IniFile& settings_;
  base::Interaction& interaction_;
  QString address_;
  QImage code_;
  QComboBox* pages_ = nullptr;
  QComboBox* level_ = nullptr;
  QComboBox* module_ = nullptr;
  QComboBox* margin_ = nullptr;
  QLabel* size_ = nullptr;
  QLabel* picture_ = nullptr;
  QStatusBar* status_ = nullptr;
  QPushButton* save_ = nullptr;
};

}  // namespace karvista::gui
