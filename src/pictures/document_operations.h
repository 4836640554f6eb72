#pragma once

#include <QString>
#include <QStringList>

#include "base/ini_file.h"
#include "base/interaction.h"

namespace karvista::store {
class RecordSet;
}

namespace karvista::pictures {

// The largest document a page offers for download; a visitor waits for every byte, and the
// whole table set travels with each backup.
inline constexpr qint64 kMaxDocumentBytes = qint64(50) * 1024 * 1024;

// The message for a file the web server would run instead of sending.
QString ActiveContentMessage();

// True for a file name the web server would execute or read as its own configuration: a name
// beginning with "." (".htaccess", ".htpasswd"), or any extension of a script handler (".php"
// with any digits, ".phtml", ".phar", ".pl", ".py", ".cgi", ".shtml", ".asp", ".aspx", ".jsp"),
// in any case and at any place among its extensions ("preise.php.pdf" runs as PHP where a
// handler is bound to the extension).
bool IsActiveContent(const QString& path);

// `Datei-Pfad` of a chosen file: lower case, "ä", "ö", "ü" (also capital) become "ae", "oe",
// "ue", "ß" becomes "ss", every blank "_". At most 255 characters, cut at the front so that the
// file name stays whole.
QString DocumentPath(const QString& path);

// What the document operations need from around them; the Interaction is required.
struct DocumentServices {
  base::Interaction* interaction = nullptr;
  base::IniFile* settings = nullptr;  // "Datei-Dir"; nullptr: not remembered
  QString program_directory;          // start folder without a remembered one
};

// Loading files into the document tables (`Datei`, `Datei-Pfad`, `Text` of a row of dtop1 ...
// dtops1). Each operation asks what it needs through the Interaction and either posts the
// record or leaves it as it was, with a German message for what went wrong.
class DocumentOperations {
 public:
  explicit DocumentOperations(DocumentServices services);

  // "Datei laden": asks for a file in "Datei-Dir" and stores it in the current document record
  // (a new one when the list is empty). False when cancelled or refused.
  bool LadeDatei(store::RecordSet& documents);
  // The same without the file dialog.
  bool LadeDateiAusDatei(store::RecordSet& documents, const QString& file);
  // Files dropped onto the window: one new record each, in the order given. The files that
  // cannot be used are named in one message at the end. Returns the number stored.
  int LadeDateien(store::RecordSet& documents, const QStringList& files);

  QString DocumentFolder() const;
  void RememberDocumentFolder(const QString& file);
  static QString DocumentFilter();

 private:
  base::Interaction& ui() const { return *services_.interaction; }
  // Reads the file, or returns the reason it cannot be used.
  bool Read(const QString& file, QByteArray& bytes, QString& reason) const;
  bool Store(store::RecordSet& documents, const QString& file, const QByteArray& bytes, bool append,
             QString& reason);

  DocumentServices services_;
};

}  // namespace karvista::pictures
