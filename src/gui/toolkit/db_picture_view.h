#pragma once

#include <QImage>
#include <QLabel>
#include <QWidget>

#include "gui/toolkit/data_source.h"

namespace karvista::gui {

// The picture of a record's picture slot, fitted into the view without distortion, with
// its stored size "Breite x Hoehe" below it.
class DBPictureView : public QWidget {
  Q_OBJECT
 public:
  explicit DBPictureView(QWidget* parent = nullptr);
  // Binds to a blob field and its size fields (`Breite`, `Hoehe` of the same record).
  void Bind(DataSource* source, const QString& picture_field = QStringLiteral("Bild"),
            const QString& width_field = QStringLiteral("Breite"),
            const QString& height_field = QStringLiteral("Hoehe"));
  DataSource* source() const { return source_; }

  // The size of the record's picture as decoded (empty when there is none); the view
  // itself holds it only at the size it is shown.
  QSize picture_size() const { return picture_size_; }
  QString size_text() const;
  // Back to the neutral background, as on every change of tab.
  void ResetBackground();
  // Picture files dragged from the desktop are offered through filesDropped.
  void SetAcceptFileDrops(bool accept);

 Q_SIGNALS:
  void filesDropped(const QStringList& files);
  void doubleClicked();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void Read();
  void ShowScaled();
  // Decodes bytes_ to fit room: a JPEG is shrunk while it is decoded, so moving through
  // the records never unpacks a photo at full size.
  void Decode(const QSize& room);
  QSize Room() const;

  QPointer<DataSource> source_;
  QString picture_field_, width_field_, height_field_;
  QLabel* picture_ = nullptr;
  QLabel* size_ = nullptr;
  QByteArray bytes_;    // the shown picture's stored bytes, for a larger view
  QSize picture_size_;  // its full size
  QImage image_;        // at most the size of the view when it was decoded
};

}  // namespace karvista::gui
