#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "generator/generation_context.h"
#include "generator/page_file.h"

namespace karvista::generator {

// The fourteen colours of lay.adt that a classic run reads once at its start, each kept to
// at most seven characters ("#" and six hexadecimal digits).
struct ClassicColours {
  QString trenner;            // FarbeTrenner
  QString menu_text_aktuell;  // FarbeMenuTextAktuell
  QString menu;               // FarbeMenu
  QString mitte_hinter;       // FarbeMitteHinter
  QString mitte_text;         // FarbeMitteText
  QString hervor_text;        // FarbeHervorText
  QString menu_hinter;        // FarbeMenuHinter
  QString menu_text_maus;     // FarbeMenuTextMaus
  QString menu_text;          // FarbeMenuText
  QString menu_maus;          // FarbeMenuMaus
  QString menu_aktuell;       // FarbeMenuAktuell
  QString titel_hinter;       // FarbeTitelHinter
  QString titel_text;         // FarbeTitelText
  QString titel_hervor;       // FarbeTitelHervor
};
ClassicColours ReadClassicColours(const SiteRow& lay);
// A colour of lay.adt as "#rrggbb" for the pages (at most 7 characters); empty when it holds
// anything but "#", letters and digits.
QString ClassicColour(const QString& stored);

// The state of a classic run around the shared generation context.
struct ClassicRun {
  GenerationContext& ctx;
  ClassicColours colours;
};

// The file a page number has in the classic site: "start.htm" for the home page, else the
// base name with PageExtension. Empty for numbers without a page.
QString ClassicPageFile(const GenerationContext& ctx, int nr);

// The frameset's own address as a page of root_prefix reaches it.
QString ClassicFramesetRef(const GenerationContext& ctx, const QString& root_prefix);

// A text inside a single-quoted JavaScript string inside a double-quoted attribute.
QString JsAttr(const QString& text);

// One content page of the classic layout, written in windows-1252: the common page start
// (redirect prologue when publishing a PHP page, meta elements, popup script, frameset
// check, colours), the body start with the right-click script; Finish() ends the page.
class ClassicPage {
 public:
  ClassicPage(ClassicRun& run, const QString& page_file, const QString& title,
              const QString& description, bool indexable = true,
              const QString& root_prefix = QString());
  PageFile& file() { return file_; }
  const QString& root() const { return root_; }
  void Line(const QString& text) { file_.WriteLine(text); }
  void Finish();

 private:
  ClassicRun& run_;
  QString page_file_;
  QString root_;
  PageFile file_;
};

// The writer of the common start, for the frameset check and the tests.
void WriteClassicPageStart(ClassicRun& run, PageFile& file, const QString& title,
                           const QString& description, bool indexable, const QString& root_prefix,
                           bool php_page, const QString& page_file = QString());
// The script that answers a right click with a mail to kontakt.adt `Email` instead of the
// context menu; nothing when no address is set.
void WriteRightClickScript(const GenerationContext& ctx, PageFile& file);
// The popup function Fenster(url,breite,hoehe) that the enlargement links call.
void WriteClassicPopupScript(const GenerationContext& ctx, PageFile& file);
// The end of a classic page or frame file: closes body and html and writes the file.
void WriteClassicPageEnd(PageFile& file);

// --- pieces of the classic content pages -------------------------------------------------

// The centred page heading; nothing when the text is empty.
void ClassicHeading(PageFile& file, const QString& text);
// The page footer in a coloured bold paragraph; nothing when the text is empty.
void ClassicFooter(ClassicRun& run, PageFile& file, const QString& text);
// The lines of a formatted text (RTF or plain).
QStringList ClassicTextLines(const QString& stored_text);

// One picture by the rule of the content pages, as a plain <img> element; a picture wider
// than width_limit shows a thumbnail that opens the full picture in the popup window (in
// preview an alert). Saves images/<stem><ext> unchanged and, in preview, the local
// thumbnail images/<stem>t<ext>. Empty when the record has no readable picture.
struct ClassicPictureRequest {
  QString table;
  const SiteRow* row = nullptr;
  QString stem;
  QString heading;
  int width_limit = 0;
  QString root_prefix;
};
QString ClassicPicture(ClassicRun& run, const ClassicPictureRequest& request);

// The link that opens a picture of the site in the popup window; in preview the alert.
QString ClassicEnlargeLink(const GenerationContext& ctx, const QString& root_prefix,
                           const QString& relative, int width, int height);

// Further pictures of several items, as cells of one table under the intro paragraph.
struct ClassicFurtherGroup {
  QString picture_table;
  qint64 mid = 0;
  QString stem;  // files images/<stem>-<m><ext>
};
void WriteClassicFurtherPictures(ClassicRun& run, PageFile& file,
                                 const std::vector<ClassicFurtherGroup>& groups,
                                 const QString& root_prefix, bool with_intro = true);

// The opening hours of allgemein.adt as a small table, then Ftext and Ftext2.
void WriteClassicOpeningHours(const GenerationContext& ctx, PageFile& file);

}  // namespace karvista::generator
