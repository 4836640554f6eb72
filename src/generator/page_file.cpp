#include "generator/page_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/encoding.h"
#include "base/error.h"
#include "base/system_text.h"

namespace karvista::generator {
namespace {

QString WriteFailure(const QString& path, const QString& reason) {
  return QStringLiteral(
             "Die Datei \"%1\" konnte nicht geschrieben werden (%2). Bitte prüfen Sie, ob der "
             "Ordner beschreibbar ist und genug Speicherplatz frei ist, und erzeugen Sie die "
             "Seiten dann erneut.")
      .arg(QDir::toNativeSeparators(path), base::SystemErrorText(reason));
}

}  // namespace

PageFile::PageFile(QString path, PageEncoding encoding)
    : path_(std::move(path)), encoding_(encoding) {
  buffer_.reserve(16 * 1024);
}

PageFile::~PageFile() {
  if (!closed_) {
    try {
      Close();
    } catch (...) {
      // A destructor runs while another error unwinds; that error is the one to report.
    }
  }
}

void PageFile::Append(const QString& text) {
  if (encoding_ == PageEncoding::kUtf8)
    buffer_.append(text.toUtf8());
  else
    buffer_.append(base::ToWindows1252(text));
}

void PageFile::WriteLine(const QString& text) {
  Append(text);
  buffer_.append("\r\n", 2);
}

void PageFile::WriteText(const QString& text) { Append(text); }

void PageFile::WriteMemoLines(const QString& text) {
  if (text.isEmpty()) return;
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  for (const QString& line : lines) WriteLine(line);
}

QString PageFile::NextPictureLoading() {
  constexpr int kPicturesAtOnce = 2;
  return ++pictures_ <= kPicturesAtOnce ? QString()
                                        : QStringLiteral(" loading=\"lazy\" decoding=\"async\"");
}

void PageFile::Close() {
  if (closed_) return;
  closed_ = true;
  WriteWholeFile(path_, buffer_);
  buffer_.clear();
}

void PageFile::WriteWholeFile(const QString& path, const QByteArray& bytes) {
  const QFileInfo info(path);
  if (info.exists()) {
    // A run that finds a file as it would write it leaves it: rewriting costs more than
    // reading, and the page cache holds it from the last run.
    if (info.isFile() && info.size() == bytes.size()) {
      QFile existing(path);
      if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes) return;
    }
    // Truncating a file the file system holds makes it flush the old blocks on close; a new
    // file does not.
    QFile::remove(path);
  } else if (!QDir().mkpath(info.absolutePath())) {
    throw Error(WriteFailure(path, QStringLiteral("der Ordner lässt sich nicht anlegen")));
  }
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
    throw Error(WriteFailure(path, file.errorString()));
  // One write of the whole file.
  if (file.write(bytes) != bytes.size()) throw Error(WriteFailure(path, file.errorString()));
  file.close();
  if (file.error() != QFileDevice::NoError) throw Error(WriteFailure(path, file.errorString()));
}

}  // namespace karvista::generator
