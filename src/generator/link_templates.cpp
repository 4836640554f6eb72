#include "generator/link_templates.h"

#include <QFileInfo>

#include "base/ini_file.h"
#include "base/text_helpers.h"
#include "generator/html_text.h"

namespace karvista::generator {

void LinkTemplates::Load(const QString& path) {
  values_.clear();
  if (path.isEmpty() || !QFileInfo::exists(path)) return;
  const base::IniFile ini(path);
  for (const QString& section :
       {QStringLiteral("Link"), QStringLiteral("Breite"), QStringLiteral("Hoehe")}) {
    for (const QString& key : ini.ReadSection(section))
      Set(section, key, ini.ReadString(section, key, QString()));
  }
}

void LinkTemplates::Set(const QString& section, const QString& key, const QString& value) {
  values_.insert((section + QLatin1Char('/') + key).toLower(), value);
}

QString LinkTemplates::Value(const QString& section, const QString& key) const {
  return values_.value((section + QLatin1Char('/') + key).toLower());
}

QString LinkTemplates::Template(const QString& key) const {
  return Value(QStringLiteral("Link"), key);
}

QString LinkTemplates::Width(const QString& key) const {
  const QString v = Value(QStringLiteral("Breite"), key);
  return v.isEmpty() ? QStringLiteral("800") : v;
}

QString LinkTemplates::Height(const QString& key) const {
  const QString v = Value(QStringLiteral("Hoehe"), key);
  return v.isEmpty() ? QStringLiteral("600") : v;
}

namespace {

bool StartsWithScript(const QString& url) {
  return url.startsWith(QLatin1String("javascript"), Qt::CaseInsensitive);
}

// "[url]" gets the entry's address, with "http://" unless it names its scheme already.
// An address keeps no quote: templates put it into Fenster('[url]',...), where a quote
// would end the script's string. A "javascript" entry is the dealer's own script.
QString UrlValue(const QString& lurl) {
  if (StartsWithScript(lurl)) return Attr(lurl);
  QString url = lurl;
  url.replace(QLatin1Char('\''), QLatin1String("%27"));
  if (lurl.startsWith(QLatin1String("http"), Qt::CaseInsensitive)) return Attr(url);
  return QStringLiteral("http://") + Attr(url);
}

// The plain link kinds only wrap the address; without ablink.dat they still lead there
// instead of to an empty address.
QString PlainTemplate(const LinkTemplates& templates, const QString& key) {
  const QString t = templates.Template(key);
  return t.isEmpty() ? QStringLiteral("[url]") : t;
}

}  // namespace

// A value placed inside the quoted JavaScript string of Fenster('...'): a quote or a
// backslash from the entry would end the string and run as script.
QString ScriptStringValue(const QString& text) {
  QString out = text;
  out.replace(QLatin1Char('\\'), QLatin1String("%5C"))
      .replace(QLatin1Char('\''), QLatin1String("%27"));
  return out;
}

LinkEntry BuildLinkEntry(const LinkTemplates& templates, int ltyp, const QString& lurl,
                         const QString& lkdnr, const QString& raw_label) {
  LinkEntry entry;
  const QString label = Html(raw_label);
  const QString& title = label;
  const QString key = QString::number(ltyp);
  // A type that ablink.dat has no template for (an old or damaged file) leads to the
  // entry's own address, as the plain kinds do, instead of to an empty pop-up.
  const bool templated = ltyp == 19 || ltyp == 20 || !templates.Template(key).isEmpty();
  if (ltyp == 0 || ltyp == 21 || !templated) {
    QString url = PlainTemplate(templates, QStringLiteral("21"));
    url.replace(QLatin1String("[url]"), UrlValue(lurl));
    entry.href = url;
    entry.opens_script = StartsWithScript(url);
    entry.line = QStringLiteral("<li><a href=\"") + url + QLatin1Char('"') +
                 (entry.opens_script ? QStringLiteral(" ") : QStringLiteral(" target=\"_blank\"")) +
                 QStringLiteral(" title=\"") + title + QStringLiteral("\">") + label +
                 QStringLiteral("</a></li>");
    return entry;
  }
  if (ltyp == 19) {
    QString url = PlainTemplate(templates, QStringLiteral("19"));
    url.replace(QLatin1String("[url]"), UrlValue(lurl));
    QStringList parts;
    base::SplitToList(lkdnr, QStringLiteral(";"), parts);
    const bool sized = parts.size() == 3;
    url.replace(QLatin1String("[Breite]"), sized ? Attr(parts[1]) : QStringLiteral("800"));
    url.replace(QLatin1String("[Hoehe]"), sized ? Attr(parts[2]) : QStringLiteral("600"));
    entry.href = url;
    entry.opens_script = StartsWithScript(url);
    entry.line = QStringLiteral("<li><a href=\"") + url + QStringLiteral("\" title=\"") + title +
                 QStringLiteral("\">") + label + QStringLiteral("</a></li>");
    return entry;
  }
  QString url = templates.Template(key);
  QString link_title = title;
  if (ltyp == 20) {
    QStringList parts;
    base::SplitToList(lkdnr, QStringLiteral(";"), parts);
    const QStringList values = parts.size() == 4
                                   ? parts
                                   : QStringList{QStringLiteral("1.709"), QStringLiteral("0.779"),
                                                 QStringLiteral("10"), QStringLiteral("12000")};
    url.replace(QLatin1String("[benzinpreis]"), Attr(ScriptStringValue(values[0])));
    url.replace(QLatin1String("[gaspreis]"), Attr(ScriptStringValue(values[1])));
    url.replace(QLatin1String("[verbrauch]"), Attr(ScriptStringValue(values[2])));
    url.replace(QLatin1String("[fahrleistung]"), Attr(ScriptStringValue(values[3])));
    url.replace(QLatin1String("[system]"), QLatin1String("af"));
    link_title = QStringLiteral("Autogasrechner");
  } else {
    url.replace(QLatin1String("[kdnr]"), Attr(ScriptStringValue(lkdnr)));
  }
  entry.href = QStringLiteral("Javascript:Fenster('") + url + QStringLiteral("','") +
               templates.Width(key) + QStringLiteral("','") + templates.Height(key) +
               QStringLiteral("','yes')");
  entry.opens_script = true;
  entry.line = QStringLiteral("<li><a href=\"") + entry.href + QStringLiteral("\" title=\"") +
               link_title + QStringLiteral("\">") + label + QStringLiteral("</a></li>");
  return entry;
}

}  // namespace karvista::generator
