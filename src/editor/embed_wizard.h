#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace karvista::editor {

// The choices of the embed wizard ("Assistent"), in the order of the dialog.
enum class EmbedKind { kFacebookLike, kFacebookBox, kYouTube, kScript, kMail, kLink };

QStringList EmbedKindChoices();           // "Facebook Like", "Facebook Box", "Youtube", ...
QString EmbedMarkerKind(EmbedKind kind);  // "FBLike", "FBBox", "YouTube", ...

inline const QString kEmbedUrlPrefill = QStringLiteral("Bitte geben Sie hier die URL ein");
inline const QString kEmbedMailPrefill = QStringLiteral("Bitte geben Sie hier die Mailadresse ein");
inline const QString kEmbedWidthPrefill = QStringLiteral("Breite");
inline const QString kEmbedHeightPrefill = QStringLiteral("Höhe");
inline const QString kEmbedScriptPrefill =
    QStringLiteral("Bitte hier das eigene Script tippen oder reinkopieren");
inline const QString kEmbedYouTubeHint = QStringLiteral(
    "Sie erhalten für Breite und Höhe mögliche Werte, wenn Sie bei YouTube unterhalb des Videos "
    "zunächst auf \"Teilen\" und dann auf \"Einbetten\" klicken");

// What the dialog holds when "OK" is pressed.
struct EmbedInput {
  EmbedKind kind = EmbedKind::kFacebookLike;
  QString url;  // the URL field, also the "Mail:" field
  QString width;
  QString height;
  bool faces = false;   // "Gesichter"
  bool stream = false;  // "Nachrichten"
  int like_action = 0;  // 0 "Gefällt mir", 1 "Empfehlen"
  QStringList script;   // the memo's lines
  QString text;         // "Text:"
};

struct EmbedResult {
  QStringList errors;  // every failed check, shown together; the dialog stays open
  QString marker;      // "{{FBLike,http://...,450,0}}" when there is no error
  bool ok() const { return errors.isEmpty(); }
};

// Runs the checks and builds the marker.
EmbedResult BuildEmbedMarker(const EmbedInput& input);

// The video service's addresses in their embeddable form ("/embed/" + id).
QString NormaliseYouTubeUrl(const QString& url);

}  // namespace karvista::editor

namespace karvista::editor {

// The embed code of a map that the "Google-Maps-Assistent" tells the dealer to copy, pasted
// into a page text: it becomes a Script marker that the page writes as the map. Only an
// iframe of the map service's own embed address is taken, and it is written anew from its
// address and size, so that nothing else of the pasted text reaches the page. nullopt for
// any other text, which is pasted as text.
std::optional<QString> MapEmbedMarker(const QString& pasted);

}  // namespace karvista::editor
