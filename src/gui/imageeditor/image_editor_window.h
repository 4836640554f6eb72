#pragma once

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QPolygon>
#include <QWidget>
#include <functional>
#include <memory>

#include "pictures/image_editing.h"

class QAction;
class QComboBox;
class QMenu;
class QScrollArea;
class QSlider;

namespace karvista::base {
class IniFile;
}
namespace karvista::imaging {
class SaneScanner;
}

namespace karvista::gui {

// The picture at the current zoom, with the selection tools drawing on it.
class ImageCanvas : public QWidget {
  Q_OBJECT
 public:
  enum class Tool { kRectangle, kPolygon, kZoom, kMove };
  explicit ImageCanvas(QWidget* parent = nullptr);
  void SetImage(const QImage& image);
  const QImage& image() const { return image_; }
  void SetZoom(int percent);
  int zoom() const { return zoom_; }
  void SetTool(Tool tool) { tool_ = tool; }
  Tool tool() const { return tool_; }
  void SetSelection(const QRect& rect, const QPolygon& polygon);
  QSize sizeHint() const override;

 Q_SIGNALS:
  void rectangleSelected(const QRect& picture_rect);
  void polygonSelected(const QPolygon& picture_polygon);
  void zoomRequested(int percent);
  void scrollBy(const QPoint& delta);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QPoint ToPicture(const QPoint& widget) const;
  QPoint ToWidget(const QPoint& picture) const;

  QImage image_;
  int zoom_ = 100;
  Tool tool_ = Tool::kRectangle;
  QRect selection_;  // picture pixels
  QPolygon polygon_;
  QPolygon drawing_;  // a polygon being drawn
  QPoint drag_start_;
  QPoint drag_now_;
  bool dragging_ = false;
};

// "Karvista Grafikverarbeitung": the menus, the tool bar and the context menu over one
// ImageEditing, the zoom list and slider, and the three dialogs. The caller reads the
// editing's result after the window has closed.
class ImageEditorWindow : public QDialog {
  Q_OBJECT
 public:
  // sane_library: the scanner library loaded at run time (tests name a missing one).
  ImageEditorWindow(pictures::ImageEditing& editing, base::IniFile* settings,
                    QWidget* parent = nullptr, const QString& sane_library = QString());
  ~ImageEditorWindow() override;

  // A command by its text without the '&' ("Drehen", "Zu Karvista übernehmen", ...).
  QAction* action(const QString& text) const;
  QComboBox* zoom_list() const { return zoom_list_; }
  QSlider* zoom_slider() const { return zoom_slider_; }
  ImageCanvas* canvas() const { return canvas_; }
  QMenu* context_menu() const { return context_menu_; }
  QScrollArea* scroll_area() const { return scroll_; }

  // Tests answer the command dialogs: called with the dialog shown instead of exec(); the
  // dialog counts as accepted when the runner accepted it.
  std::function<void(QDialog&)> dialog_runner;
  // Opens a help page (the editor's help file with an anchor); by default in the browser.
  std::function<void(const QString& path)> help_opener;
  // The editor's help file in the installation.
  static QString HelpFile();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  void showEvent(QShowEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QAction* Add(QMenu* menu, const QString& text, const std::function<void()>& handler);
  bool RunDialog(QDialog& dialog);
  void Refresh();      // the view and the commands' states after a change
  void ShowPicture();  // the view only
  void SetZoom(int percent);
  void ZoomEntered(const QString& text);
  void Fit();
  void Finish();  // "Zu Karvista übernehmen", "Fertig"
  void Open();
  void SaveAs();
  void Save();
  void Rotate();
  void Resample(bool canvas);
  void BlackWhite();
  void ReduceColours();
  void ChooseBackground();
  void CopyToClipboard(const imaging::Image& image);
  imaging::Image Clipboard() const;
  void ShowTextFile(const QString& name);
  void AdjustColours();
  void ShowHistogram();
  void Effects();
  void Merge();
  void StampHiddenText();
  void ChooseSource();
  void Acquire();
  void OpenHelp(const QString& anchor);

  pictures::ImageEditing& editing_;
  base::IniFile* settings_;
  QHash<QString, QAction*> actions_;
  ImageCanvas* canvas_;
  QScrollArea* scroll_;
  QComboBox* zoom_list_;
  QSlider* zoom_slider_;
  QMenu* context_menu_;
  std::unique_ptr<imaging::SaneScanner> scanner_;
  int shown_revision_ = -1;
  bool fitted_once_ = false;
  bool closing_ = false;
};

}  // namespace karvista::gui
