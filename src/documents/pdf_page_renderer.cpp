#include "documents/pdf_page_renderer.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfDocument>
#include <algorithm>
#include <cmath>

namespace karvista::documents {
namespace {

const QString kCaption = QStringLiteral("PDF laden");
constexpr double kDotsPerInch = 150.0;
constexpr double kMaxPixels = 40e6;

QString Reason(QPdfDocument::Error error) {
  switch (error) {
    case QPdfDocument::Error::FileNotFound:
      return QStringLiteral("Die Datei wurde nicht gefunden.");
    case QPdfDocument::Error::InvalidFileFormat:
      return QStringLiteral("Die Datei ist keine gültige PDF-Datei oder sie ist beschädigt.");
    case QPdfDocument::Error::IncorrectPassword:
      return QStringLiteral("Das Kennwort ist falsch.");
    case QPdfDocument::Error::UnsupportedSecurityScheme:
      return QStringLiteral(
          "Die Datei ist mit einem Verfahren geschützt, das nicht unterstützt "
          "wird.");
    case QPdfDocument::Error::DataNotYetAvailable:
    case QPdfDocument::Error::Unknown:
    case QPdfDocument::Error::None:
      break;
  }
  return QStringLiteral("Die Datei kann nicht gelesen werden.");
}

}  // namespace

PdfDocument::PdfDocument() = default;
PdfDocument::~PdfDocument() = default;

bool PdfDocument::Open(const QString& file, base::Interaction& interaction) {
  Close();
  document_ = std::make_unique<QPdfDocument>();
  const QString name = QFileInfo(file).fileName();
  QPdfDocument::Error error = document_->load(file);
  for (int attempt = 0; error == QPdfDocument::Error::IncorrectPassword && attempt < 3; ++attempt) {
    const QString prompt =
        attempt == 0 ? QStringLiteral(
                           "Die PDF-Datei „%1“ ist durch ein Kennwort geschützt. Bitte geben "
                           "Sie das Kennwort ein:")
                           .arg(name)
                     : QStringLiteral(
                           "Das Kennwort ist falsch. Bitte geben Sie das Kennwort der "
                           "PDF-Datei „%1“ ein:")
                           .arg(name);
    const std::optional<QString> password =
        interaction.InputText(QStringLiteral("PDF-Kennwort"), prompt, QString(), true);
    if (!password) {
      Close();
      return false;
    }
    document_->close();
    document_->setPassword(*password);
    error = document_->load(file);
  }
  if (error == QPdfDocument::Error::None && document_->pageCount() < 1)
    error = QPdfDocument::Error::InvalidFileFormat;
  if (error != QPdfDocument::Error::None) {
    Close();
    interaction.ShowError(kCaption, QStringLiteral("Die PDF-Datei „%1“ kann nicht geöffnet werden. "
                                                   "%2 Es wurde keine Seite geladen.")
                                        .arg(name, Reason(error)));
    return false;
  }
  file_ = file;
  return true;
}

void PdfDocument::Close() {
  if (document_) document_->close();
  document_.reset();
  file_.clear();
}

bool PdfDocument::IsOpen() const {
  return document_ && document_->status() == QPdfDocument::Status::Ready;
}

int PdfDocument::page_count() const { return IsOpen() ? document_->pageCount() : 0; }

QSizeF PdfDocument::PageSize(int page) const {
  return IsOpen() ? document_->pagePointSize(page - 1) : QSizeF();
}

QImage PdfDocument::Render(int page, const QSize& size) const {
  if (!IsOpen() || page < 1 || page > page_count() || size.isEmpty()) return QImage();
  const QImage rendered = document_->render(page - 1, size);
  if (rendered.isNull()) return QImage();
  // Pages are transparent where nothing is drawn; a picture of a page is white there.
  QImage out(rendered.size(), QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter painter(&out);
  painter.drawImage(0, 0, rendered);
  painter.end();
  return out;
}

QSize RenderSize(const QSizeF& points, const QSize& least) {
  if (points.isEmpty()) return QSize();
  double scale = kDotsPerInch / 72.0;
  if (least.width() > 0) scale = std::max(scale, least.width() / points.width());
  if (least.height() > 0) scale = std::max(scale, least.height() / points.height());
  const double pixels = points.width() * scale * points.height() * scale;
  if (pixels > kMaxPixels) {
    scale *= std::sqrt(kMaxPixels / pixels);
    return QSize(std::max(1, int(points.width() * scale)),
                 std::max(1, int(points.height() * scale)));
  }
  // Rounded up, so the least size is always reached.
  return QSize(std::max(1, int(std::ceil(points.width() * scale - 1e-6))),
               std::max(1, int(std::ceil(points.height() * scale - 1e-6))));
}

QString PageBitmapFile(const QString& temp_folder, const QString& pdf_file, int page) {
  return QDir(temp_folder)
      .filePath(QFileInfo(pdf_file).completeBaseName() + QLatin1Char('_') + QString::number(page) +
                QStringLiteral(".bmp"));
}

PdfPageResult LadePDF(
    const QString& pdf_file, const QString& temp_folder, base::Interaction& interaction,
    const PagePicker& picker, const QSize& least_size,
    const std::function<std::unique_ptr<base::Progress>(const QString&)>& wait_window) {
  PdfDocument document;
  if (!document.Open(pdf_file, interaction)) return {};
  int page = 1;
  if (document.page_count() > 1) {
    page = picker ? picker(document) : 0;
    if (page < 1 || page > document.page_count()) return {};
  }
  std::unique_ptr<base::Progress> wait;
  if (wait_window) wait = wait_window(QStringLiteral("Rendere PDF"));
  const QImage image = document.Render(page, RenderSize(document.PageSize(page), least_size));
  const QString file = PageBitmapFile(temp_folder, pdf_file, page);
  if (image.isNull()) {
    interaction.ShowError(kCaption, QStringLiteral("Die Seite %1 der PDF-Datei „%2“ konnte nicht "
                                                   "dargestellt werden.")
                                        .arg(page)
                                        .arg(QFileInfo(pdf_file).fileName()));
    return {};
  }
  QDir().mkpath(temp_folder);
  if (!image.save(file, "BMP")) {
    interaction.ShowError(kCaption, QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden. "
                                                   "Bitte prüfen Sie den freien Speicherplatz.")
                                        .arg(file));
    return {};
  }
  return {page, file};
}

}  // namespace karvista::documents
