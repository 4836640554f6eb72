#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace karvista::generator {

enum class PageEncoding {
  kUtf8,         // every modern desktop page, the mobile pages, style sheets
  kWindows1252,  // the pages of the layout "Classic"
};

// The line writer of every generated file: lines end in CR LF, no byte-order mark.
// The file is collected in memory and written at Close(), so a page is either written
// completely or reported as failed. A failure throws karvista::Error with the German
// message; files written before stay in place.
class PageFile {
 public:
  explicit PageFile(QString path, PageEncoding encoding = PageEncoding::kUtf8);
  // A part of a page made apart from it (on another thread) and joined to it by AppendPart;
  // it is never written as a file of its own. Its pictures lie further down the page: they
  // load lazily.
  struct Part {};
  PageFile(Part, PageEncoding encoding);
  ~PageFile();  // closes a file that was not closed, without reporting
  PageFile(const PageFile&) = delete;
  PageFile& operator=(const PageFile&) = delete;

  void WriteLine(const QString& text);
  void WriteText(const QString& text);
  // A memo or fragment split at CR LF, one line each (an empty text writes nothing).
  void WriteMemoLines(const QString& text);
  void Close();

  const QString& path() const { return path_; }
  PageEncoding encoding() const { return encoding_; }

  // The bytes of a part, taken out of it.
  QByteArray TakePart();
  void AppendPart(const QByteArray& part) { buffer_.append(part); }

  // The loading attributes of the next picture of the page: none for the first two (the logo
  // and the first picture, which the visitor sees at once), lazy loading and decoding off the
  // main thread for those further down, so they do not hold up the first screenful.
  QString NextPictureLoading();

  // Writes bytes to path (creating its folders), throwing karvista::Error on failure. A file
  // that holds the bytes already is left as it is. mtime, when given, receives the file's
  // modification time in nanoseconds since the epoch.
  static void WriteWholeFile(const QString& path, const QByteArray& bytes, qint64* mtime = nullptr);

 private:
  void Append(const QString& text);

  QString path_;
  PageEncoding encoding_;
  QByteArray buffer_;
  bool closed_ = false;
  bool part_ = false;
  int pictures_ = 0;
};

}  // namespace karvista::generator
