#include "gui/pictures/picture_commands.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>

#include "base/error.h"
#include "base/ini_file.h"
#include "documents/expose_rules.h"
#include "documents/expose_sheet.h"
#include "documents/pdf_page_renderer.h"
#include "gui/documents/expose_windows.h"
#include "gui/editor/source_provider.h"
#include "gui/imageeditor/image_editor_window.h"
#include "gui/pictures/document_manager_window.h"
#include "gui/pictures/pdf_page_dialog.h"
#include "gui/pictures/picture_manager_window.h"
#include "gui/toolkit/data_source.h"
#include "gui/toolkit/db_picture_view.h"
#include "gui/toolkit/wait_window.h"
#include "imaging/qimage_conversion.h"
#include "store/site_data_module.h"

namespace karvista::gui {
namespace {

bool IsLogo(const editor::PageBinding& b) { return b.short_code == QLatin1String("Lay"); }
bool IsTeaser(const editor::PageBinding& b) { return b.short_code == QLatin1String("Teaser"); }

pictures::Limits LoadLimits(const editor::PageBinding& b) {
  return {b.max_picture_width, b.max_picture_height};
}
pictures::Limits RotateLimits(const editor::PageBinding& b) {
  return IsLogo(b) ? pictures::kLogoRotateLimits : LoadLimits(b);
}

}  // namespace

PictureCommands::PictureCommands(SourceProvider& sources, QWidget* window, QObject* parent)
    : QObject(parent), sources_(sources), window_(window) {
  pictures::PictureServices s;
  s.interaction = &sources_.interaction();
  s.settings = &sources_.data().settings();
  s.program_directory = sources_.data().program_directory();
  auto wait = [this](const QString& text) -> std::unique_ptr<base::Progress> {
    auto w = std::make_unique<WaitWindow>(window_);
    w->SetCaption(text);
    w->show();
    w->ProcessEvents();
    return w;
  };
  s.wait_window = wait;
  s.pdf_loader = [this, wait](const QString& file, const QSize& least) {
    const QString temp = sources_.data().program_directory() + QStringLiteral("temp/");
    const documents::PdfPageResult r = documents::LadePDF(
        file, temp, sources_.interaction(),
        [this](documents::PdfDocument& d) {
          return page_picker ? page_picker(d) : PdfPageDialog::Pick(d, window_);
        },
        least, wait);
    return pictures::RenderedPdfPage{r.page, r.file};
  };
  s.clipboard = [] {
    const QImage image = QGuiApplication::clipboard()->image();
    return imaging::FromQImage(image);
  };
  s.image_editor = [this](const imaging::Image& image, const QString& name,
                          bool modified) -> std::optional<pictures::PictureServices::Edited> {
    pictures::ImageEditing editing(sources_.interaction());
    editing.SetPicture(image);
    editing.set_file_name(name);
    editing.set_modified(modified);
    ImageEditorWindow window(editing, &sources_.data().settings(), window_);
    if (editor_runner) {
      window.show();
      editor_runner(window);
      window.close();
    } else {
      window.exec();
    }
    if (!editing.modified() || editing.result().isEmpty()) return std::nullopt;
    return pictures::PictureServices::Edited{editing.result(), editing.file_name()};
  };
  operations_ = std::make_unique<pictures::PictureOperations>(std::move(s));
  documents_ = std::make_unique<pictures::DocumentOperations>(pictures::DocumentServices{
      &sources_.interaction(), &sources_.data().settings(), sources_.data().program_directory()});
}

PictureCommands::~PictureCommands() = default;

void PictureCommands::Install(PicturePanel& panel) {
  QPointer<PicturePanel> p(&panel);
  for (PictureCommand c :
       {PictureCommand::kLoad, PictureCommand::kDelete, PictureCommand::kLoadPdf,
        PictureCommand::kPaste, PictureCommand::kRotateLeft, PictureCommand::kRotateRight,
        PictureCommand::kEdit, PictureCommand::kPictures, PictureCommand::kFiles,
        PictureCommand::kExpose}) {
    panel.SetHandler(c, [this, p](PictureCommand command, const editor::PageBinding& binding) {
      if (p) Run(*p, command, binding);
    });
  }
  panel.view()->SetAcceptFileDrops(true);
  connect(panel.view(), &DBPictureView::filesDropped, this, [this, p](const QStringList& files) {
    if (!p || !p->button(PictureCommand::kLoad)->isEnabled()) return;
    DataSource* source = p->view()->source();
    if (!source || !source->IsOpen()) return;
    const editor::PageBinding& b = p->binding();
    source->Flush();
    operations_->RememberPictureFolder(files.first());
    operations_->LadeBildAusDatei(source->set(), files.first(), b.max_picture_width,
                                  b.max_picture_height);
    source->NotifyChanged();
  });
}

void PictureCommands::Run(PicturePanel& panel, PictureCommand command,
                          const editor::PageBinding& b) {
  if (command == PictureCommand::kPictures) {
    OpenPictureManager(panel, b);
    return;
  }
  if (command == PictureCommand::kFiles) {
    OpenDocumentManager(panel, b);
    return;
  }
  if (command == PictureCommand::kExpose) {
    OpenExpose(b);
    return;
  }
  DataSource* source = panel.view()->source();
  if (!source || !source->IsOpen()) return;
  source->Flush();
  store::RecordSet& set = source->set();
  pictures::PictureOperations& ops = *operations_;
  const pictures::Limits load = LoadLimits(b);
  const pictures::Limits turn = RotateLimits(b);
  switch (command) {
    case PictureCommand::kLoad:
      if (IsTeaser(b))
        ops.LadeTeaserBild(set, load.width);
      else
        ops.LadeBild(set, load.width, load.height);
      break;
    case PictureCommand::kLoadPdf:
      ops.LadePDFBild(set, load.width, load.height);
      break;
    case PictureCommand::kPaste:
      ops.FuegeBildEin(set, load.width, load.height);
      break;
    case PictureCommand::kDelete:
      ops.LoescheBild(set);
      break;
    case PictureCommand::kRotateLeft:
      ops.DreheBild(set, turn.width, +90, turn.height);
      break;
    case PictureCommand::kRotateRight:
      ops.DreheBild(set, turn.width, -90, turn.height);
      break;
    case PictureCommand::kEdit:
      ops.BearbeiteBild(set, load.width, load.height);
      break;
    default:
      return;
  }
  source->NotifyChanged();
}

void PictureCommands::OpenPictureManager(PicturePanel& panel, const editor::PageBinding& b) {
  if (b.picture_group < 0) return;
  QString caption;
  try {
    PictureManagerWindow window(sources_, *operations_, b.picture_group, window_);
    if (manager_runner) {
      window.show();
      manager_runner(window);
      window.close();
    } else {
      window.exec();
    }
    caption = window.button_caption();
  } catch (const Error& error) {
    sources_.interaction().ShowError(QStringLiteral("+Bilder"), error.message());
    return;
  }
  // The page's counts follow (the data module recomputes them on the page table's move).
  if (DataSource* page = sources_.Source(b.main_table)) {
    page->NotifyChanged();
    store::RecordSet& set = page->set();
    if (set.IsOpen() && set.events().after_scroll) set.events().after_scroll(set);
  }
  panel.SetCounts(caption, panel.button(PictureCommand::kFiles)->text());
}

void PictureCommands::OpenDocumentManager(PicturePanel& panel, const editor::PageBinding& b) {
  if (b.file_group < 0) return;
  QString caption;
  try {
    DocumentManagerWindow window(sources_, *documents_, b.file_group, window_);
    if (document_runner) {
      window.show();
      document_runner(window);
      window.close();
    } else {
      window.exec();
    }
    caption = window.button_caption();
  } catch (const Error& error) {
    sources_.interaction().ShowError(QStringLiteral("+Datei"), error.message());
    return;
  }
  if (DataSource* page = sources_.Source(b.main_table)) {
    page->NotifyChanged();
    store::RecordSet& set = page->set();
    if (set.IsOpen() && set.events().after_scroll) set.events().after_scroll(set);
  }
  panel.SetCounts(panel.button(PictureCommand::kPictures)->text(), caption);
}

namespace {

// Runs a modal window: exec(), or shown and handed to a test's runner.
template <class Window, class Runner>
int RunModal(Window& window, const Runner& runner) {
  if (!runner) return window.exec();
  window.show();
  runner(window);
  const int result = window.result();
  window.close();
  return result;
}

}  // namespace

void PictureCommands::OpenExpose(const editor::PageBinding& b) {
  DataSource* source = sources_.Source(b.main_table);
  if (!source || !source->IsOpen()) return;
  source->Flush();
  const QString caption = QStringLiteral("Expose");
  if (!source->HasRecord()) {
    sources_.interaction().Info(caption,
                                QStringLiteral("Auf dieser Seite gibt es noch keinen Datensatz. "
                                               "Bitte legen Sie zuerst einen an."));
    return;
  }
  store::RecordSet& set = source->set();
  base::IniFile& settings = sources_.data().settings();
  std::unique_ptr<documents::Sheet> sheet;
  QString pdf_name;
  try {
    if (const std::optional<documents::ExposeGroup> group =
            documents::ExposeGroupOfTable(set.tableName())) {
      const documents::VehicleValues vehicle = documents::ReadVehicleValues(set);
      ExposeOptionsDialog dialog(documents::ReadExposeOptions(settings), vehicle.preis_bez,
                                 window_);
      if (RunModal(dialog, expose_options_runner) != QDialog::Accepted) return;
      const documents::ExposeOptions options = dialog.options();
      documents::WriteExposeOptions(settings, options);
      sheet = documents::BuildVehicleSheet(*group, vehicle,
                                           documents::ReadDealerValues(sources_.data()), options);
      pdf_name = documents::ProposedPdfName(vehicle);
    } else {
      const documents::FreePageValues page = documents::ReadFreePageValues(set);
      FreeExposeOptionsDialog dialog(documents::ReadFreeExposeOptions(settings), window_);
      if (RunModal(dialog, expose_options_runner) != QDialog::Accepted) return;
      const documents::FreeExposeOptions options = dialog.options();
      documents::WriteFreeExposeOptions(settings, options);
      sheet = documents::BuildFreePageSheet(page, documents::ReadDealerValues(sources_.data()),
                                            options);
      pdf_name = documents::ProposedPdfName(page);
    }
  } catch (const Error& error) {
    sources_.interaction().ShowError(caption, error.message());
    return;
  }
  ExposePreviewWindow preview(std::move(sheet), pdf_name, sources_.interaction(), window_);
  RunModal(preview, expose_preview_runner);
}

}  // namespace karvista::gui
