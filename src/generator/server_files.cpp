#include "generator/server_files.h"

#include <crypt.h>

#include <QRegularExpression>
#include <memory>

#include "base/error.h"
#include "generator/html_text.h"

namespace karvista::generator {
namespace {

const QString kNoCustomer = QStringLiteral("00000");
// Cost 10 keeps a guessed password expensive while a list of a few dozen users still
// hashes within a publishing run.
constexpr unsigned long kBcryptCost = 10;

QString XmlText(const QString& text) { return Attr(text); }

void WriteAccessFiles(GenerationContext& ctx, bool mobile) {
  if (ctx.preview_mode) return;
  const QString folder = mobile ? QStringLiteral("mobil/gesichert/") : QStringLiteral("gesichert/");
  {
    PageFile access(ctx.OutputPath(folder + QStringLiteral("sec.htaccess")));
    access.WriteText(
        AccessFileText(ctx.settings.customer_number, ctx.settings.test_account_path, mobile));
    access.Close();
  }
  PageFile users(ctx.OutputPath(folder + QStringLiteral("sec.htpasswd")));
  for (const SiteRow& row : ctx.source.Rows(QStringLiteral("tops1key"))) {
    const QString line =
        PasswordLine(row.String(QStringLiteral("Login")), row.String(QStringLiteral("Passwort")));
    if (!line.isEmpty()) users.WriteLine(line);
  }
  users.Close();
}

}  // namespace

// --- XML sitemap ------------------------------------------------------------------------

SitemapWriter::SitemapWriter(QString path, QString site_root)
    : file_(std::move(path)), site_root_(std::move(site_root)) {
  file_.WriteLine(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  // The alternate links use the xhtml prefix, so the element declares it as well: without
  // it the file is not well-formed and a search engine drops it.
  file_.WriteLine(
      QStringLiteral("<urlset xmlns=\"http://www.google.com/schemas/sitemap/0.84\" "
                     "xmlns:xhtml=\"http://www.w3.org/1999/xhtml\" "
                     "xmlns:image=\"http://www.google.com/schemas/sitemap-image/1.1\" "
                     "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                     "xsi:schemaLocation=\"http://www.google.com/schemas/sitemap/0.84 "
                     "http://www.google.com/schemas/sitemap/0.84/sitemap.xsd\">"));
}

void SitemapWriter::Entry(const QString& page_file, const QString& priority, const QDateTime& when,
                          const QStringList& pictures) {
  const QString site = XmlText(site_root_);
  file_.WriteLine(QStringLiteral("<url>"));
  file_.WriteLine(QStringLiteral("\t<loc>") + site + QLatin1Char('/') + XmlText(page_file) +
                  QStringLiteral("</loc>"));
  file_.WriteLine(QStringLiteral("<xhtml:link"));
  file_.WriteLine(QStringLiteral("rel=\"alternate\""));
  file_.WriteLine(QStringLiteral("media=\"only screen and (max-width: 640px)\""));
  file_.WriteLine(QStringLiteral("href=\"") + site + QStringLiteral("/mobil/") +
                  XmlText(page_file) + QStringLiteral("\" />"));
  file_.WriteLine(QStringLiteral("\t<lastmod>") + SitemapTime(when) + QStringLiteral("</lastmod>"));
  file_.WriteLine(QStringLiteral("\t<priority>") + XmlText(priority) +
                  QStringLiteral("</priority>"));
  for (const QString& picture : pictures)
    file_.WriteLine(QStringLiteral("\t<image:image><image:loc>") + site + QLatin1Char('/') +
                    XmlText(picture) + QStringLiteral("</image:loc></image:image>"));
  file_.WriteLine(QStringLiteral("</url>"));
}

void SitemapWriter::Finish() {
  file_.WriteLine(QStringLiteral("</urlset>"));
  file_.Close();
}

QString SitemapTime(const QDateTime& when) {
  const QDateTime local = when.toLocalTime();
  // The offset of that very moment: summer and winter time differ by an hour.
  const int offset = local.offsetFromUtc();
  const int minutes = std::abs(offset) / 60;
  return local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) +
         (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
         QStringLiteral("%1:%2")
             .arg(minutes / 60, 2, 10, QLatin1Char('0'))
             .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

void WriteSitemapStart(GenerationContext& ctx) {
  // A sitemap names absolute addresses: without the site's address there is none to write.
  if (ctx.preview_mode || ctx.site_url.isEmpty()) return;
  const QString name = ctx.settings.customer_number + QStringLiteral(".xml");
  ctx.sitemap = std::make_shared<SitemapWriter>(ctx.OutputPath(name), ctx.SiteRoot());
  // robots.txt names this sitemap; the address differs per site, so it is written with it.
  PageFile robots(ctx.OutputPath(QStringLiteral("robots.txt")));
  robots.WriteText(RobotsText(ctx.AbsoluteUrl(name)));
  robots.Close();
}

QString RobotsText(const QString& sitemap_url) {
  return QStringLiteral("User-agent: *\r\nAllow: /\r\n\r\nSitemap: ") + sitemap_url +
         QStringLiteral("\r\n");
}

void AddSitemapEntry(GenerationContext& ctx, const QString& page_file, const QString& priority,
                     const QStringList& pictures) {
  if (ctx.preview_mode || !ctx.sitemap) return;
  ctx.sitemap->Entry(page_file, priority, ctx.Now(), pictures);
}

void WriteSitemapEnd(GenerationContext& ctx) {
  if (!ctx.sitemap) return;
  std::shared_ptr<SitemapWriter> sitemap = std::move(ctx.sitemap);
  sitemap->Finish();
}

// --- protected area ---------------------------------------------------------------------

QString AccessFileText(const QString& customer_number, const QString& test_account_path,
                       bool mobile) {
  const QString root = customer_number == kNoCustomer
                           ? test_account_path
                           : QStringLiteral("/var/customers/webs/") + customer_number;
  const QString crlf = QStringLiteral("\r\n");
  return QStringLiteral("AuthUserFile ") + root +
         (mobile ? QStringLiteral("/mobil/gesichert/.htpasswd")
                 : QStringLiteral("/gesichert/.htpasswd")) +
         crlf + QStringLiteral("AuthType Basic") + crlf +
         QStringLiteral("AuthName \"gesicherter Bereich\"") + crlf +
         QStringLiteral("require valid-user") + crlf;
}

QString PasswordLine(const QString& login, const QString& password) {
  // A login the server would read differently (a colon ends it, a line break starts the
  // next user) cannot be written.
  if (login.isEmpty() || login.contains(QLatin1Char(':')) || login.contains(QLatin1Char('\r')) ||
      login.contains(QLatin1Char('\n')))
    return QString();
  // The table keeps the hash; a password still in clear (an older table set) is hashed here
  // all the same, so no clear password ever reaches the web space.
  if (IsBcryptHash(password)) return login + QLatin1Char(':') + password;
  try {
    return login + QLatin1Char(':') + BcryptHash(password);
  } catch (const Error&) {
    return QString();
  }
}

QString BcryptHash(const QString& password) {
  char salt[CRYPT_GENSALT_OUTPUT_SIZE];
  if (!crypt_gensalt_rn("$2y$", kBcryptCost, nullptr, 0, salt, sizeof salt))
    throw Error(QStringLiteral("Das Passwort konnte nicht verschlüsselt werden."));
  auto data = std::make_unique<crypt_data>();
  const QByteArray phrase = password.toUtf8();
  const char* hash = crypt_rn(phrase.constData(), salt, data.get(), sizeof(crypt_data));
  if (!hash || hash[0] == '*')
    throw Error(QStringLiteral("Das Passwort konnte nicht verschlüsselt werden."));
  return QString::fromLatin1(hash);
}

bool IsBcryptHash(const QString& text) {
  static const QRegularExpression pattern(
      QStringLiteral("^\\$2[aby]\\$[0-9]{2}\\$[./A-Za-z0-9]{53}$"));
  return pattern.match(text).hasMatch();
}

void WriteProtectedAreaFiles(GenerationContext& ctx) { WriteAccessFiles(ctx, false); }

void WriteMobileProtectedAreaFiles(GenerationContext& ctx) { WriteAccessFiles(ctx, true); }

}  // namespace karvista::generator
