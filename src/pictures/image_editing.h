#pragma once

#include <QByteArray>
#include <QColor>
#include <QPolygon>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "base/interaction.h"
#include "imaging/image.h"
#include "imaging/image_effects.h"
#include "imaging/kept_picture.h"

namespace karvista::pictures {

// The zoom of the editor's view in percent: the list's entries, the slider's range, and
// what a typed entry means.
inline constexpr int kZoomMinimum = 1;
inline constexpr int kZoomMaximum = 2000;
QStringList ZoomEntries();  // "Fit", "25", ..., "1600"
// A typed zoom: a number within the slider's range; anything else counts as 100.
int ZoomFromText(const QString& text);
// The largest zoom at which the whole picture fits into the view (at most 100 % when the
// picture is smaller, so a small picture is not blown up).
int FitZoom(const QSize& picture, const QSize& view);
// The resample dialog's fixed aspect: the other side for a value entered on this side.
int AspectFollow(int entered, int this_side, int other_side);

enum class BlackWhiteMethod { kThreshold, kOrdered };

// The state of one image editor: the picture with its undo chain, the selection, and the
// contract with the picture operations that open it. The caller hands in a picture (or
// its bytes as the input stream), the file name and the preset of "modified"; when the
// editor closes with modified() true, result() holds the encoded picture and file_name()
// the name whose extension tells its format. Every question and message goes through the
// Interaction. A failing command shows a German message and leaves the picture as it was.
class ImageEditing {
 public:
  explicit ImageEditing(base::Interaction& ui);
  base::Interaction& ui() const { return ui_; }

  // --- the caller's side
  void SetPicture(const imaging::Image& image);  // starts a new undo chain
  // Decodes the input stream; false (with a message) when it holds no picture.
  bool SetInput(const QByteArray& encoded);
  const QByteArray& input() const { return input_; }
  const QByteArray& result() const { return result_; }
  const QString& file_name() const { return file_name_; }
  void set_file_name(const QString& name) { file_name_ = name; }
  bool modified() const { return modified_; }
  void set_modified(bool modified) { modified_ = modified; }

  // --- the picture
  const imaging::Image& picture() const { return picture_; }
  bool has_picture() const { return !picture_.IsNull(); }
  // Counts every change of the picture, so that a view knows when to show it anew.
  int revision() const { return revision_; }
  bool can_undo() const { return !undo_.empty(); }
  // "&Rückgängig": the picture before the last change. Only the newest step is kept in
  // memory; older ones wait in temporary files (see imaging::KeptPicture).
  void Undo();
  // Where older undo steps wait (the system's temporary folder unless set).
  void set_undo_folder(const QString& folder) { undo_folder_ = folder; }
  QColor background() const { return background_; }
  void set_background(const QColor& colour) { background_ = colour; }

  // --- the selection, in picture pixels; always clipped to the picture
  void SelectRectangle(const QRect& rect);
  // Crop, copy, cut and paste into the selection act on the polygon's pixels only: what
  // lies outside it is cut away (crop: the background colour; copy: transparent) or stays.
  void SelectPolygon(const QPolygon& polygon);
  void ClearSelection();
  bool has_selection() const { return !selection_.isEmpty(); }
  QRect selection() const { return selection_; }
  const QPolygon& polygon() const { return polygon_; }

  // --- the commands; each returns true when the picture changed
  bool Crop();                              // "&Zurechtschneiden"
  imaging::Image Copy() const;              // the selection, or the whole picture
  imaging::Image Cut();                     // Copy, then the selection gets the background
  bool Paste(const imaging::Image& image);  // replaces the picture
  bool PasteToRect(const imaging::Image& image);
  bool RotateLeft();
  bool RotateRight();
  bool Rotate(double degrees, bool antialias);
  bool MirrorVertical();
  bool MirrorHorizontal();
  bool Resample(int width, int height, imaging::ResampleFilter filter);  // < 1: nothing
  bool ResizeCanvas(int width, int height);
  bool Greyscale();
  bool Negative();
  bool TrueColour();
  bool ReduceColours(const QString& entered);  // a non-number counts as 0
  QString CountColoursText() const;            // "Das Bild hat n verwendete Farben."
  bool BlackWhite(BlackWhiteMethod method, const QString& value, bool automatic);
  // "&Farbeinstellungen": nothing changes for neutral values.
  bool AdjustColours(const imaging::ColourAdjustment& adjustment);
  // "H&istogram": the counts of the picture, or nullopt (with a message) without one.
  std::optional<imaging::Histogram> ComputeHistogram() const;
  bool ApplyEffect(imaging::Effect effect, int strength);  // "&Effekte..."
  // "&Merge...": the picture in `file` laid over this one with the opacity in percent, at
  // the selection's top left or at the picture's top left without a selection.
  bool Merge(const QString& file, int opacity_percent);
  // "Versteckter &Text": writes the text invisibly into the picture (see
  // imaging::StampHiddenText); an empty text is refused.
  bool StampHiddenText(const QString& text);
  // "Versteckten Text lesen": the message naming the stamped text or saying there is none.
  QString HiddenTextReport() const;
  // A scanned picture, or one from the camera: replaces the picture, undoable.
  bool Acquire(const imaging::Image& image);
  bool Clear();         // "&Löschen"
  bool ClosePicture();  // "S&chliessen"
  bool Open(const QString& file);
  // Saves the picture by the extension (.tif/.tiff, .jpg/.jpeg, .png, .gif, .bmp); the
  // file name follows. False with a message for another extension or a write failure.
  bool Save(const QString& file);

  // --- closing
  enum class Close { kStayOpen, kClose };
  // "&Zu Karvista übernehmen", "Fertig" or the window's close: asks when modified and
  // writes the result on "Ja". An empty picture or "Abbrechen" in the format choice keeps
  // the editor open, so the caller never stores an empty picture.
  Close RequestClose();
  // "Abbruch": nothing is handed back.
  void Abort() {
    modified_ = false;
    result_.clear();
  }
  // The result stream from the picture and the file name; false keeps the editor open.
  bool WriteResult();

  // Undo keeps at most this many bytes of earlier pictures (at least one step).
  static constexpr qint64 kUndoBudget = 400ll * 1024 * 1024;

 private:
  bool Apply(const imaging::Image& next);
  bool Run(const QString& caption, const std::function<imaging::Image()>& step);
  bool Refuse(const QString& caption, const QString& text);
  std::optional<imaging::Image> ReadPictureFile(const QString& caption, const QString& file);

  base::Interaction& ui_;
  imaging::Image picture_;
  std::deque<std::unique_ptr<imaging::KeptPicture>> undo_;
  QByteArray input_;
  QByteArray result_;
  QString file_name_;
  bool modified_ = false;
  QColor background_ = Qt::white;
  QRect selection_;
  QPolygon polygon_;
  QString undo_folder_;
  int revision_ = 0;
};

// The folder the camera import starts in: under the chosen folder (a camera's card or its
// DCIM folder), the DCIM subfolder with the newest picture; the chosen folder when it has
// none.
QString CameraStartFolder(const QString& chosen);

// The format choice of a picture in another format: JPEG, GIF or PNG; nullopt on
// "Abbrechen".
std::optional<imaging::ImageFormat> AskWebFormat(base::Interaction& ui);

}  // namespace karvista::pictures
