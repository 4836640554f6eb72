#pragma once

#include <QString>
#include <exception>

class QFileDevice;

namespace karvista::base {

// What a failed file operation means for the user, in German: "Der Datenträger ist voll.",
// "Es fehlt die Berechtigung, die Datei zu schreiben.", ... The system's own (English) text
// follows only as a detail in brackets, for the support.
QString FileErrorText(const QFileDevice& file);
// The same for an errno value.
QString ErrnoText(int error_number);
// The same for a system text whose errno is not known any more (Qt's errorString()).
QString SystemErrorText(const QString& system_text);

// "Nicht genug Arbeitsspeicher" for std::bad_alloc, else a German sentence with the
// exception's text as detail.
QString ExceptionText(const std::exception& e);

}  // namespace karvista::base
