#include "generator/html_text.h"

#include "base/text_helpers.h"
#include "richtext/html_export.h"

namespace karvista::generator {

QString Html(const QString& text) {
  QString out;
  out.reserve(text.size() + 8);
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '&':
        out += QLatin1String("&amp;");
        break;
      case '"':
        out += QLatin1String("&quot;");
        break;
      case '<':
        out += QLatin1String("&lt;");
        break;
      case '>':
        out += QLatin1String("&gt;");
        break;
      default:
        out += c;
    }
  }
  return out;
}

QStringList HtmlLines(const QString& memo) {
  if (memo.isEmpty()) return {};
  QStringList lines = memo.split(base::kCrLf);
  for (QString& line : lines) line = Html(line);
  return lines;
}

QString WithoutPhp(const QString& html) {
  QString out = html;
  out.replace(QLatin1String("<?"), QLatin1String("&lt;?"));
  return out;
}

QString FileNameOfPath(const QString& path) {
  const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  return path.mid(cut + 1);
}

QString FileExtension(const QString& path) {
  const QString name = FileNameOfPath(path).trimmed();
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return QString();
  // The extension becomes part of file names and addresses of the site: only letters and
  // digits are taken, anything else counts as no extension.
  const QString ext = name.mid(dot + 1);
  if (ext.isEmpty() || ext.size() > 8) return QString();
  for (const QChar c : ext) {
    if (c.unicode() > 127 || !c.isLetterOrNumber()) return QString();
  }
  return QLatin1Char('.') + ext;
}

QString OpeningTime(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  if (ok) return QString::asprintf("%.2d", value);
  return text;
}

QStringList FormattedTextLines(const QString& stored_text, bool mobile) {
  if (stored_text.isEmpty()) return {};
  const QString html = richtext::RichTextToHtml(
      stored_text, mobile ? richtext::HtmlVariant::kMobile : richtext::HtmlVariant::kDesktop);
  if (html.isEmpty()) return {};
  return WithoutPhp(html).split(base::kCrLf);
}

QString WithScheme(const QString& url) {
  if (url.isEmpty() || url.contains(QLatin1String("://")) ||
      url.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive) ||
      url.startsWith(QLatin1String("javascript"), Qt::CaseInsensitive))
    return url;
  return QStringLiteral("http://") + url;
}

}  // namespace karvista::generator
