#include "base/system_text.h"

#include <QFileDevice>
#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

namespace karvista::base {
namespace {

struct Known {
  int error_number;
  const char* german;
};

// The failures a dealer can do something about; each says what happened and what helps.
const Known kKnown[] = {
    {ENOSPC, "Der Datenträger ist voll. Bitte schaffen Sie Platz und versuchen Sie es erneut."},
    {EDQUOT,
     "Der zugeteilte Speicherplatz ist erschöpft. Bitte schaffen Sie Platz und versuchen Sie "
     "es erneut."},
    {EACCES, "Es fehlt die Berechtigung für diese Datei oder diesen Ordner."},
    {EPERM, "Es fehlt die Berechtigung für diese Datei oder diesen Ordner."},
    {EROFS, "Der Datenträger ist schreibgeschützt."},
    {ENOENT, "Die Datei oder der Ordner ist nicht vorhanden."},
    {EISDIR, "An dieser Stelle steht ein Ordner statt einer Datei."},
    {ENOTDIR, "Ein Teil des Pfades ist kein Ordner."},
    {EIO, "Der Datenträger meldet einen Lesefehler oder Schreibfehler."},
    {ENOMEM, "Es ist nicht genug Arbeitsspeicher frei."},
    {EMFILE, "Es sind zu viele Dateien zugleich geöffnet."},
    {ENAMETOOLONG, "Der Dateiname ist zu lang."},
};

QString WithDetail(const QString& german, const QString& detail) {
  if (detail.trimmed().isEmpty()) return german;
  return german + QStringLiteral(" (Systemmeldung: %1)").arg(detail.trimmed());
}

}  // namespace

QString ErrnoText(int error_number) {
  const QString detail = QString::fromLocal8Bit(std::strerror(error_number));
  for (const Known& k : kKnown)
    if (k.error_number == error_number) return WithDetail(QString::fromUtf8(k.german), detail);
  return WithDetail(QStringLiteral("Die Datei konnte nicht gelesen oder geschrieben werden."),
                    detail);
}

QString SystemErrorText(const QString& system_text) {
  // Qt's errorString() is strerror() of the failed call: compare against the known ones.
  for (const Known& k : kKnown)
    if (system_text.contains(QString::fromLocal8Bit(std::strerror(k.error_number)),
                             Qt::CaseInsensitive))
      return WithDetail(QString::fromUtf8(k.german), system_text);
  if (system_text.isEmpty() ||
      system_text.compare(QStringLiteral("Unknown error"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("Die Datei konnte nicht gelesen oder geschrieben werden.");
  return WithDetail(QStringLiteral("Die Datei konnte nicht gelesen oder geschrieben werden."),
                    system_text);
}

QString FileErrorText(const QFileDevice& file) { return SystemErrorText(file.errorString()); }

QString ExceptionText(const std::exception& e) {
  if (dynamic_cast<const std::bad_alloc*>(&e))
    return QStringLiteral(
        "Es ist nicht genug Arbeitsspeicher frei. Bitte schließen Sie andere Programme und "
        "versuchen Sie es erneut.");
  return WithDetail(QStringLiteral("Ein unerwarteter Fehler ist aufgetreten."),
                    QString::fromLocal8Bit(e.what()));
}

}  // namespace karvista::base
