#include "pictures/document_operations.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include "base/error.h"
#include "store/record_set.h"
#include "store/site_fields.h"

namespace karvista::pictures {
namespace {

const QString kSection = QStringLiteral("Allgemein");
const QString kFolderKey = QStringLiteral("Datei-Dir");
const QString kCaption = QStringLiteral("Datei laden");
constexpr int kPathLength = 255;

QString FileNameOf(const QString& path) {
  const int slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf('\\'));
  return path.mid(slash + 1);
}

QString Megabytes(qint64 bytes) {
  return QLocale(QLocale::German).toString(double(bytes) / (1024.0 * 1024.0), 'f', 1);
}

}  // namespace

QString ActiveContentMessage() {
  return QStringLiteral(
      "Aktive Inhalte können aus Sicherheitsgründen nicht geladen werden.\r\nBitte nehmen Sie "
      "dafür Kontakt mit dem Kundensupport auf.");
}

bool IsActiveContent(const QString& path) {
  const QString name = FileNameOf(path).trimmed();
  if (name.startsWith(QLatin1Char('.'))) return true;
  static const QRegularExpression script(
      QStringLiteral("^(php[0-9]*|phtml|phar|pl|py|cgi|shtml|asp|aspx|jsp|htaccess|htpasswd)$"),
      QRegularExpression::CaseInsensitiveOption);
  const QStringList parts = name.split(QLatin1Char('.'));
  for (int i = 1; i < parts.size(); ++i)
    if (script.match(parts[i].trimmed()).hasMatch()) return true;
  return false;
}

QString DocumentPath(const QString& path) {
  QString out;
  out.reserve(path.size() + 8);
  for (const QChar c : path) {
    switch (c.unicode()) {
      case u'ä':
      case u'Ä':
        out += QStringLiteral("ae");
        break;
      case u'ö':
      case u'Ö':
        out += QStringLiteral("oe");
        break;
      case u'ü':
      case u'Ü':
        out += QStringLiteral("ue");
        break;
      case u'ß':
        out += QStringLiteral("ss");
        break;
      case u' ':
        out += QLatin1Char('_');
        break;
      default:
        out += (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ? c.toLower() : c;
    }
  }
  return out.size() > kPathLength ? out.right(kPathLength) : out;
}

DocumentOperations::DocumentOperations(DocumentServices services) : services_(std::move(services)) {
  if (!services_.interaction) throw Error(QStringLiteral("DocumentOperations ohne Interaction"));
}

QString DocumentOperations::DocumentFilter() {
  return QStringLiteral("Alle Dateien (*);;PDF (*.pdf);;Excel (*.xls);;Word (*.doc)");
}

QString DocumentOperations::DocumentFolder() const {
  if (!services_.settings) return services_.program_directory;
  const QString stored = services_.settings->ReadString(kSection, kFolderKey, QString());
  return stored.isEmpty() ? services_.program_directory : stored;
}

void DocumentOperations::RememberDocumentFolder(const QString& file) {
  if (!services_.settings) return;
  try {
    services_.settings->WriteString(kSection, kFolderKey, QFileInfo(file).absolutePath());
  } catch (const Error&) {
    // The next dialog starts elsewhere; the document itself is not concerned.
  }
}

bool DocumentOperations::Read(const QString& file, QByteArray& bytes, QString& reason) const {
  if (IsActiveContent(file)) {
    reason = ActiveContentMessage();
    return false;
  }
  const QFileInfo info(file);
  if (!info.isFile()) {
    reason = QStringLiteral(
                 "Die Datei „%1“ gibt es nicht.\r\nBitte wählen Sie eine vorhandene "
                 "Datei.")
                 .arg(info.fileName());
    return false;
  }
  if (info.size() > kMaxDocumentBytes) {
    reason = QStringLiteral(
                 "Die Datei „%1“ ist %2 MB groß. Eine Datei zum Herunterladen darf höchstens "
                 "50 MB groß sein.\r\nBitte verkleinern Sie die Datei oder teilen Sie sie auf.")
                 .arg(info.fileName(), Megabytes(info.size()));
    return false;
  }
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) {
    reason = QStringLiteral(
                 "Die Datei „%1“ konnte nicht gelesen werden (%2).\r\nBitte prüfen "
                 "Sie, ob Sie die Datei öffnen dürfen.")
                 .arg(info.fileName(), f.errorString());
    return false;
  }
  bytes = f.readAll();
  if (f.error() != QFileDevice::NoError || bytes.size() != info.size()) {
    reason = QStringLiteral(
                 "Die Datei „%1“ konnte nicht vollständig gelesen werden.\r\nBitte "
                 "versuchen Sie es erneut.")
                 .arg(info.fileName());
    return false;
  }
  return true;
}

bool DocumentOperations::Store(store::RecordSet& documents, const QString& file,
                               const QByteArray& bytes, bool append, QString& reason) {
  const bool began = documents.state() == store::RecordSet::State::kBrowse;
  try {
    if (began) {
      if (append || documents.RecordCount() == 0) {
        if (!documents.Append()) return false;
      } else {
        documents.Edit();
      }
    }
    documents.SetBytes(store::fields::kDatei, bytes);
    documents.SetValue(store::fields::kDateiPfad, DocumentPath(file));
    if (!documents.Post()) {
      if (began) documents.Cancel();
      reason = QStringLiteral("Die Datei wurde nicht gespeichert.");
      return false;
    }
    return true;
  } catch (const Error& error) {
    try {
      if (began) documents.Cancel();
    } catch (const Error&) {
    }
    reason = QStringLiteral("Die Datei „%1“ konnte nicht gespeichert werden: %2")
                 .arg(QFileInfo(file).fileName(), error.message());
    return false;
  }
}

bool DocumentOperations::LadeDatei(store::RecordSet& documents) {
  const QString file = ui().OpenFile(kCaption, DocumentFolder(), DocumentFilter());
  if (file.isEmpty()) return false;
  return LadeDateiAusDatei(documents, file);
}

bool DocumentOperations::LadeDateiAusDatei(store::RecordSet& documents, const QString& file) {
  QByteArray bytes;
  QString reason;
  if (!Read(file, bytes, reason)) {
    ui().ShowError(kCaption, reason);
    return false;
  }
  RememberDocumentFolder(file);
  if (!Store(documents, file, bytes, false, reason)) {
    ui().ShowError(kCaption, reason);
    return false;
  }
  return true;
}

int DocumentOperations::LadeDateien(store::RecordSet& documents, const QStringList& files) {
  int stored = 0;
  QStringList refused;
  try {
    documents.CheckBrowseMode();
  } catch (const Error& error) {
    ui().ShowError(kCaption, error.message());
    return 0;
  }
  for (const QString& file : files) {
    QByteArray bytes;
    QString reason;
    if (Read(file, bytes, reason) && Store(documents, file, bytes, true, reason)) {
      ++stored;
      RememberDocumentFolder(file);
    } else {
      refused << QStringLiteral("„%1“: %2")
                     .arg(QFileInfo(file).fileName(), reason.section(QStringLiteral("\r\n"), 0, 0));
    }
  }
  if (!refused.isEmpty())
    ui().Warning(kCaption, QStringLiteral("Diese Dateien wurden nicht geladen:\r\n") +
                               refused.join(QStringLiteral("\r\n")));
  return stored;
}

}  // namespace karvista::pictures
