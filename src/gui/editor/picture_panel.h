#pragma once

#include <QMap>
#include <QWidget>
#include <functional>

#include "editor/page_binding.h"
#include "gui/toolkit/db_picture_view.h"
#include "gui/toolkit/record_grid.h"

class QLabel;
class QPushButton;

namespace karvista::gui {

// The commands of the picture panel.
enum class PictureCommand {
  kLoad,         // "Bild laden"
  kDelete,       // "Bild löschen"
  kLoadPdf,      // "PDF laden"
  kPaste,        // "Einfügen"
  kRotateLeft,   // "Links drehen" (+90°)
  kRotateRight,  // "Rechts drehen" (-90°)
  kEdit,         // "Bearbeiten"
  kExpose,       // "Expose"
  kPictures,     // "+Bilder (n)"
  kFiles,        // "+Dateien (n)"
};

// The panel to the right of the tabs: the picture of the current record with its size, the
// picture commands and the quick list, re-bound on every change of tab. A command is
// enabled when the tab's binding offers it and a handler for it is installed (the picture
// manager, the exposé print); until then it is shown and disabled.
class PicturePanel : public QWidget {
  Q_OBJECT
 public:
  explicit PicturePanel(QWidget* parent = nullptr);

  using Handler = std::function<void(PictureCommand, const editor::PageBinding&)>;
  void SetHandler(PictureCommand command, Handler handler);

  // Binds the panel to a tab: `picture` is the source of the shown picture (nullptr: none).
  void Bind(const editor::PageBinding& binding, DataSource* picture);
  // The dealer-system lock disables every picture button.
  void SetLocked(bool locked);
  void SetCounts(const QString& pictures_caption, const QString& documents_caption);

  DBPictureView* view() const { return view_; }
  QuickList* quick_list() const { return quick_; }
  QPushButton* button(PictureCommand command) const { return buttons_.value(command); }
  const editor::PageBinding& binding() const { return binding_; }

 private:
  void UpdateButtons();
  bool Offered(PictureCommand command) const;

  DBPictureView* view_ = nullptr;
  QWidget* picture_box_ = nullptr;
  QuickList* quick_ = nullptr;
  QMap<PictureCommand, QPushButton*> buttons_;
  QMap<PictureCommand, Handler> handlers_;
  editor::PageBinding binding_;
  bool locked_ = false;
};

}  // namespace karvista::gui
