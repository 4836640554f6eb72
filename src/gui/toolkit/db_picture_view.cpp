#include "gui/toolkit/db_picture_view.h"

#include <QBuffer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImageReader>
#include <QMimeData>
#include <QPixmap>
#include <QVBoxLayout>

#include "base/error.h"
#include "imaging/image.h"
#include "imaging/qimage_conversion.h"

namespace karvista::gui {

DBPictureView::DBPictureView(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  picture_ = new QLabel(this);
  picture_->setObjectName(QStringLiteral("PictureView"));
  picture_->setAlignment(Qt::AlignCenter);
  picture_->setMinimumSize(180, 135);
  picture_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  picture_->setFrameShape(QFrame::StyledPanel);
  picture_->setAutoFillBackground(true);
  size_ = new QLabel(this);
  size_->setObjectName(QStringLiteral("PictureSize"));
  size_->setAlignment(Qt::AlignCenter);
  layout->addWidget(picture_, 1);
  layout->addWidget(size_);
  ResetBackground();
  Read();
}

void DBPictureView::Bind(DataSource* source, const QString& picture_field,
                         const QString& width_field, const QString& height_field) {
  if (source_) disconnect(source_, nullptr, this, nullptr);
  source_ = source;
  picture_field_ = picture_field;
  width_field_ = width_field;
  height_field_ = height_field;
  if (source_) {
    connect(source_, &DataSource::recordChanged, this, &DBPictureView::Read);
    connect(source_, &DataSource::fieldEdited, this, [this](const QString& f, QObject*) {
      if (f.compare(picture_field_, Qt::CaseInsensitive) == 0) Read();
    });
  }
  Read();
}

QString DBPictureView::size_text() const { return size_->text(); }

void DBPictureView::ResetBackground() {
  QPalette p = picture_->palette();
  p.setColor(QPalette::Window, palette().color(QPalette::Base));
  picture_->setPalette(p);
}

void DBPictureView::Read() {
  image_ = QImage();
  bytes_.clear();
  picture_size_ = QSize();
  QString size = QStringLiteral("0 x 0");
  if (source_ && source_->HasRecord() && source_->HasField(picture_field_)) {
    bytes_ = source_->set().AsBytes(picture_field_);
    if (!bytes_.isEmpty()) Decode(Room());
    if (source_->HasField(width_field_))
      size = QStringLiteral("%1 x %2")
                 .arg(source_->Value(width_field_).toLongLong())
                 .arg(source_->Value(height_field_).toLongLong());
  }
  size_->setText(size);
  ShowScaled();
}

QSize DBPictureView::Room() const {
  return (picture_->contentsRect().size() - QSize(4, 4)).expandedTo(QSize(1, 1));
}

void DBPictureView::Decode(const QSize& room) {
  image_ = QImage();
  const bool jpeg = bytes_.size() > 2 && static_cast<unsigned char>(bytes_[0]) == 0xFF &&
                    static_cast<unsigned char>(bytes_[1]) == 0xD8;
  if (jpeg) {
    QBuffer buffer(&bytes_);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    const QSize full = reader.size();
    if (full.isValid() && !full.isEmpty()) {
      if (full.width() > room.width() || full.height() > room.height())
        reader.setScaledSize(full.scaled(room, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
      image_ = reader.read();
      if (!image_.isNull()) {
        picture_size_ = full;
        return;
      }
    }
  }
  try {
    image_ = imaging::ToQImage(imaging::Image::Decode(bytes_));
  } catch (const Error&) {
    image_ = QImage::fromData(bytes_);  // a format the imaging library refuses
  }
  picture_size_ = image_.size();
}

void DBPictureView::ShowScaled() {
  if (image_.isNull()) {
    picture_->setPixmap(QPixmap());
    picture_->setText(source_ && source_->HasRecord() ? QStringLiteral("Kein Bild") : QString());
    return;
  }
  const QSize room = Room();
  // A view grown beyond what was decoded decodes the picture again at the larger size.
  if ((image_.width() < room.width() && image_.width() < picture_size_.width()) &&
      (image_.height() < room.height() && image_.height() < picture_size_.height()))
    Decode(room);
  QImage shown = image_;
  if (shown.width() > room.width() || shown.height() > room.height())
    shown = shown.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  picture_->setPixmap(QPixmap::fromImage(shown));
}

void DBPictureView::SetAcceptFileDrops(bool accept) { setAcceptDrops(accept); }

namespace {
QStringList LocalFiles(const QMimeData* data) {
  QStringList files;
  if (data && data->hasUrls())
    for (const QUrl& url : data->urls())
      if (url.isLocalFile()) files << url.toLocalFile();
  return files;
}
}  // namespace

void DBPictureView::dragEnterEvent(QDragEnterEvent* event) {
  if (!LocalFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void DBPictureView::dropEvent(QDropEvent* event) {
  const QStringList files = LocalFiles(event->mimeData());
  if (files.isEmpty()) return;
  event->acceptProposedAction();
  Q_EMIT filesDropped(files);
}

void DBPictureView::mouseDoubleClickEvent(QMouseEvent* event) {
  QWidget::mouseDoubleClickEvent(event);
  Q_EMIT doubleClicked();
}

void DBPictureView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ShowScaled();
}

}  // namespace karvista::gui
