#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "base/ini_file.h"
#include "base/interaction.h"
#include "base/progress.h"
#include "imaging/image.h"
#include "pictures/slot_picture.h"

namespace karvista::store {
class RecordSet;
}

namespace karvista::pictures {

// The size limits of a place where a picture is shown; 0 means no limit that way.
struct Limits {
  int width = 0;
  int height = 0;
};

// The limits the callers use, by slot and operation.
inline constexpr Limits kPagePictureLimits{800, 0};  // every page record and picture table
inline constexpr Limits kLinkPictureLimits{200, 0};
inline constexpr Limits kTeaserPictureLimits{300, 0};
inline constexpr Limits kLogoLoadLimits{1920, 200};
inline constexpr Limits kLogoEditLimits{0, 200};
inline constexpr Limits kLogoRotateLimits{1000, 200};

// A page of a PDF rendered into a bitmap file by the PDF page renderer; page 0: none (the
// user cancelled, or the file could not be opened and the reason has been shown).
struct RenderedPdfPage {
  int page = 0;
  QString bitmap_file;
};

// What the picture operations need from around them. Only the Interaction is required.
struct PictureServices {
  base::Interaction* interaction = nullptr;
  base::IniFile* settings = nullptr;  // "Bild-Dir", "PDF-Dir"; nullptr: not remembered
  QString program_directory;          // start folder without a remembered one; temp/
  // A wait window with the given text for the step it announces; nullptr: none.
  std::function<std::unique_ptr<base::Progress>(const QString& text)> wait_window;
  // Renders one page of a PDF (the page selector for several pages) at least as large as
  // the given size; without one PDF files cannot be loaded.
  std::function<RenderedPdfPage(const QString& pdf_file, const QSize& least_size)> pdf_loader;
  // The picture of the clipboard, the null picture when it holds none.
  std::function<imaging::Image()> clipboard;
  // The image editor, shown modally with the picture, its file name and the preset of
  // "modified" (true for a pasted picture): its result stream (the encoded picture) and the
  // file name whose extension names the result's format, nullopt when nothing is handed
  // back. Without one the edit operations are not available.
  struct Edited {
    QByteArray result;
    QString file_name;
  };
  std::function<std::optional<Edited>(const imaging::Image& image, const QString& file_name,
                                      bool modified)>
      image_editor;
};

// The shared operations on picture slots (`Bild`, `Bild-Pfad`, `Breite`, `Hoehe` of a record)
// and on the layout's background pairs. Each asks what it needs through the Interaction,
// changes the record in one edit and posts it, or leaves the record as it was. A record the
// user is typing into stays in edit state with its typed values when an operation is
// cancelled. Each returns true when the slot was changed. Failures of files, pictures and
// tables are shown with a German message and change nothing.
class PictureOperations {
 public:
  explicit PictureOperations(PictureServices services);

  bool LadeBild(store::RecordSet& set, int max_width, int max_height);
  // LadeBild without the file dialog: a file dropped onto a picture.
  bool LadeBildAusDatei(store::RecordSet& set, const QString& file, int max_width, int max_height);
  bool LadePDFBild(store::RecordSet& set, int max_width, int max_height);
  bool FuegeBildEin(store::RecordSet& set, int max_width, int max_height);
  bool BearbeiteBild(store::RecordSet& set, int max_width, int max_height);
  bool DreheBild(store::RecordSet& set, int max_width, int angle, int max_height);
  bool LoescheBild(store::RecordSet& set);
  bool LadeTeaserBild(store::RecordSet& set, int max_width);
  bool LadeHintergrundBild(store::RecordSet& set, const QString& blob_field,
                           const QString& path_field);
  bool BearbeiteHintergrundBild(store::RecordSet& set, const QString& blob_field,
                                const QString& path_field);
  bool LoescheHintergrundBild(store::RecordSet& set, const QString& blob_field,
                              const QString& path_field);

  // The size check of a picture about to be stored: asks whether a picture beyond the
  // limits is to be scaled down, scales it on "Ja" and reports it. False on "Abbrechen".
  bool PruefeBildgroesse(SlotPicture& picture, int max_width, int max_height,
                         imaging::ImageFormat format, bool keep_format);
  // The storage format of a path's extension; nullopt for any other extension.
  static std::optional<imaging::ImageFormat> BildformatAusEndung(const QString& path);

  // Loads several files as new pictures of the current page record (the "+Bilder" window):
  // one record each, appended in the order given. The size question is asked once for all
  // pictures beyond the limits, the format question once for all files in other formats.
  // A file that cannot be used is left out and named in one message at the end. Returns
  // the number of pictures stored.
  int LadeBilder(store::RecordSet& pictures, const QStringList& files, int max_width,
                 int max_height, base::Progress& progress);

  bool can_load_pdf() const { return static_cast<bool>(services_.pdf_loader); }
  bool can_paste() const { return static_cast<bool>(services_.clipboard); }
  bool can_edit() const { return static_cast<bool>(services_.image_editor); }
  // The folder the picture dialogs start in ("Bild-Dir").
  QString PictureFolder() const { return StartFolder(QStringLiteral("Bild-Dir")); }
  void RememberPictureFolder(const QString& file) {
    RememberFolder(QStringLiteral("Bild-Dir"), file);
  }

  // The file dialogs' filters.
  static QString PictureFilter();
  static QString PdfFilter();

  // What a file becomes in a slot before the size check; exposed for the bulk loader.
  struct Loaded {
    SlotPicture picture;
    QString path;              // recorded in `Bild-Pfad`
    bool keep_format = false;  // an animation keeps its bytes and format
  };

 private:
  struct FormatAnswer;
  base::Interaction& ui() const { return *services_.interaction; }
  QString StartFolder(const QString& key) const;
  void RememberFolder(const QString& key, const QString& file);
  std::unique_ptr<base::Progress> Wait(const QString& text) const;
  std::optional<imaging::ImageFormat> AskFormat();
  std::optional<Loaded> ReadWebPicture(const QString& file, const QString& caption);
  std::optional<Loaded> ReadOtherPicture(const QString& file, imaging::ImageFormat format,
                                         const QString& caption);
  std::optional<Loaded> RenderPdf(const QString& pdf_file, const Limits& limits,
                                  std::optional<imaging::ImageFormat> format,
                                  const QString& caption);
  bool ConfirmAnimation(const SlotPicture& picture, const QString& action);
  bool Store(store::RecordSet& set, const SlotPicture& picture, const QString& path,
             const QString& caption);
  bool Fail(store::RecordSet& set, bool began, const QString& caption, const QString& message);

  PictureServices services_;
};

// Reads a picture file as the load command does, without asking anything: header, the
// promise of its extension and, with `verify`, a full decode (a caller that resamples the
// picture next decodes every byte anyway). Empty on success, else the German reason.
QString ReadPictureFile(const QString& file, SlotPicture* out, bool verify = true);

// Lower-cases the letters A to Z only, as the recorded paths always were.
QString LowerCaseAsciiLetters(const QString& text);
// The path with its extension replaced (".jpg").
QString WithExtension(const QString& path, const QString& extension);

}  // namespace karvista::pictures
