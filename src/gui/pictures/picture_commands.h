#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "editor/page_binding.h"
#include "gui/editor/picture_panel.h"
#include "pictures/document_operations.h"
#include "pictures/picture_operations.h"

class QDialog;
class QWidget;

namespace karvista::documents {
class PdfDocument;
}

namespace karvista::gui {

class DataSource;
class DocumentManagerWindow;
class ExposePreviewWindow;
class ImageEditorWindow;
class PictureManagerWindow;
class SourceProvider;

// The picture operations as the windows offer them: the services (file dialogs through the
// Interaction, wait windows, the clipboard, the PDF page selector) and the handlers of the
// picture panel's commands on every tab, "Bearbeiten", "+Dateien" and "Expose" with them.
class PictureCommands : public QObject {
  Q_OBJECT
 public:
  PictureCommands(SourceProvider& sources, QWidget* window, QObject* parent = nullptr);
  ~PictureCommands() override;

  pictures::PictureOperations& operations() { return *operations_; }
  // Installs the handlers on the panel and takes file drops on its picture.
  void Install(PicturePanel& panel);
  // "+Bilder": the picture manager of the binding's group, modal; afterwards the panel's
  // button shows the new count.
  void OpenPictureManager(PicturePanel& panel, const editor::PageBinding& binding);

  // Tests replace the modal windows: the page selector, and the picture manager (called
  // with the window shown, instead of exec()).
  std::function<int(documents::PdfDocument&)> page_picker;
  std::function<void(PictureManagerWindow&)> manager_runner;
  // The image editor, called with the window shown instead of exec().
  std::function<void(ImageEditorWindow&)> editor_runner;

  // "+Dateien": the document manager of the binding's file group, modal, run like the
  // picture manager; afterwards the panel's button shows the new count.
  void OpenDocumentManager(PicturePanel& panel, const editor::PageBinding& binding);
  std::function<void(DocumentManagerWindow&)> document_runner;
  pictures::DocumentOperations& documents() { return *documents_; }

  // "Expose": the option dialog of the vehicle or free page, then the print preview of the
  // current record's sheet. Tests get the option dialog shown instead of exec() (accept() or
  // reject() it there) and the preview shown instead of exec().
  void OpenExpose(const editor::PageBinding& binding);
  std::function<void(QDialog&)> expose_options_runner;
  std::function<void(ExposePreviewWindow&)> expose_preview_runner;

 private:
  void Run(PicturePanel& panel, PictureCommand command, const editor::PageBinding& binding);

  SourceProvider& sources_;
  QPointer<QWidget> window_;
  std::unique_ptr<pictures::PictureOperations> operations_;
  std::unique_ptr<pictures::DocumentOperations> documents_;
};

}  // namespace karvista::gui
