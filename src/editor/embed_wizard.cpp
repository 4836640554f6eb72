#include "editor/embed_wizard.h"

#include <QRegularExpression>

#include "richtext/embed_hosts.h"

namespace karvista::editor {
namespace {

bool HasScheme(const QString& url) {
  return url.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
         url.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
}

bool IsNumber(const QString& text) {
  bool ok = false;
  text.trimmed().toInt(&ok);
  return ok;
}

QString Marker(const QString& kind, const QStringList& fields) {
  return QStringLiteral("{{") + kind + QLatin1Char(',') + fields.join(QLatin1Char(',')) +
         QStringLiteral("}}");
}

const QString kWidthError = QStringLiteral("Bitte geben Sie eine Zahl in das Feld Breite ein");
const QString kHeightError = QStringLiteral("Bitte geben Sie eine Zahl in das Feld Höhe ein");

}  // namespace

QStringList EmbedKindChoices() {
  return {QStringLiteral("Facebook Like"), QStringLiteral("Facebook Box"),
          QStringLiteral("Youtube"),       QStringLiteral("eigenes Script"),
          QStringLiteral("Mail"),          QStringLiteral("Link")};
}

QString EmbedMarkerKind(EmbedKind kind) {
  switch (kind) {
    case EmbedKind::kFacebookLike:
      return QStringLiteral("FBLike");
    case EmbedKind::kFacebookBox:
      return QStringLiteral("FBBox");
    case EmbedKind::kYouTube:
      return QStringLiteral("YouTube");
    case EmbedKind::kScript:
      return QStringLiteral("Script");
    case EmbedKind::kMail:
      return QStringLiteral("Mail");
    case EmbedKind::kLink:
      return QStringLiteral("Link");
  }
  return {};
}

QString NormaliseYouTubeUrl(const QString& url) {
  if (url.contains(QStringLiteral("embed"))) {
    QString kept = url;
    if (kept.endsWith(QStringLiteral("?rel=0"))) kept.chop(6);
    return kept;
  }
  const QString watch = QStringLiteral("/watch?v=");
  if (const int at = url.indexOf(watch); at >= 0) {
    QString id = url.mid(at + watch.size());
    if (const int amp = id.indexOf(QLatin1Char('&')); amp >= 0) id.truncate(amp);
    return richtext::kVideoEmbedUrl + id;
  }
  const QString v = QStringLiteral("/v/");
  if (const int at = url.indexOf(v); at >= 0) {
    QString id = url.mid(at + v.size());
    if (const int q = id.indexOf(QLatin1Char('?')); q >= 0) id.truncate(q);
    return richtext::kVideoEmbedUrl + id;
  }
  if (url.contains(QStringLiteral("youtu.be/")))
    return richtext::kVideoEmbedUrl + url.mid(url.lastIndexOf(QLatin1Char('/')) + 1);
  return url;
}

EmbedResult BuildEmbedMarker(const EmbedInput& in) {
  EmbedResult r;
  const QString kind = EmbedMarkerKind(in.kind);
  QString url = in.url.trimmed();
  const QString width = in.width.trimmed();
  const QString height = in.height.trimmed();
  switch (in.kind) {
    case EmbedKind::kFacebookLike:
    case EmbedKind::kFacebookBox:
    case EmbedKind::kYouTube: {
      // An address typed with "https://" already has its scheme; only a bare one gets
      // "http://".
      if (!HasScheme(url)) url.prepend(QStringLiteral("http://"));
      if (!IsNumber(width)) r.errors << kWidthError;
      if (in.kind != EmbedKind::kFacebookLike && !IsNumber(height)) r.errors << kHeightError;
      if (!r.ok()) return r;
      const QString w = QString::number(width.toInt());
      const QString h = QString::number(height.toInt());
      if (in.kind == EmbedKind::kFacebookLike)
        r.marker = Marker(kind, {url, w, QString::number(in.like_action == 1 ? 1 : 0)});
      else if (in.kind == EmbedKind::kFacebookBox)
        r.marker = Marker(kind, {url, w, h, in.faces ? QStringLiteral("1") : QStringLiteral("0"),
                                 in.stream ? QStringLiteral("1") : QStringLiteral("0")});
      else
        r.marker = Marker(kind, {NormaliseYouTubeUrl(url), w, h});
      return r;
    }
    case EmbedKind::kScript: {
      const QString script = in.script.join(QString());
      if (script.trimmed().isEmpty()) {
        r.errors << QStringLiteral("Bitte geben Sie ein Spript ein");
        return r;
      }
      r.marker = Marker(kind, {script});
      return r;
    }
    case EmbedKind::kMail:
      if (url.isEmpty() || url == kEmbedMailPrefill) {
        r.errors << QStringLiteral("Bitte geben Sie eine Mailadresse ein");
        return r;
      }
      r.marker = Marker(kind, {url, in.text.trimmed()});
      return r;
    case EmbedKind::kLink:
      if (url.isEmpty() || url == kEmbedUrlPrefill) {
        r.errors << QStringLiteral("Bitte geben Sie eine URL ein");
        return r;
      }
      r.marker = Marker(kind, {url, in.text.trimmed()});
      return r;
  }
  return r;
}

}  // namespace karvista::editor

namespace karvista::editor {

std::optional<QString> MapEmbedMarker(const QString& pasted) {
  const QString text = pasted.trimmed();
  // One iframe and nothing else.
  static const QRegularExpression kFrame(QStringLiteral("^<iframe\\s([^<>]*)>\\s*</iframe>$"),
                                         QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch frame = kFrame.match(text);
  if (!frame.hasMatch()) return std::nullopt;
  const QString attributes = frame.captured(1);
  auto attribute = [&attributes](const QString& name) -> QString {
    const QRegularExpression re(QStringLiteral("(?:^|\\s)%1\\s*=\\s*\"([^\"]*)\"").arg(name),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(attributes).captured(1);
  };
  const QString src = attribute(QStringLiteral("src"));
  // The map service's embed addresses; the address itself holds no character that could end
  // the attribute or the marker.
  static const QRegularExpression kMapAddress(QStringLiteral(
      "^https://(www\\.)?google\\.[a-z.]{2,6}/maps/embed\\?[A-Za-z0-9!%._~=&;:/+-]*$"));
  if (!kMapAddress.match(src).hasMatch() || src.contains(QStringLiteral("}}"))) return std::nullopt;
  auto size = [&attribute](const QString& name) {
    const QString v = attribute(name);
    static const QRegularExpression kNumber(QStringLiteral("^[0-9]{1,4}(%|px)?$"));
    return kNumber.match(v).hasMatch() ? v : QStringLiteral("440");
  };
  return QStringLiteral(
             "{{Script,<iframe src=\"%1\" width=\"%2\" height=\"%3\" style=\"border:0;\" "
             "allowfullscreen=\"\" loading=\"lazy\" "
             "referrerpolicy=\"no-referrer-when-downgrade\"></iframe>}}")
      .arg(src, size(QStringLiteral("width")), size(QStringLiteral("height")));
}

}  // namespace karvista::editor
