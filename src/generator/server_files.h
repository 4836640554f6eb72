#pragma once

#include <QDateTime>
#include <QString>
#include <memory>

#include "generator/generation_context.h"
#include "generator/page_file.h"

namespace karvista::generator {

// The XML sitemap (CustomerNumber + ".xml") of a publishing run, filled while the pages
// are written, in the order of generation.
class SitemapWriter {
 public:
  // site_root: scheme and address ("https://www.autohaus.example").
  SitemapWriter(QString path, QString site_root);
  // One <url> entry with the mobile alternate; `when` gives lastmod with its offset from UTC.
  // pictures (site paths) become <image:image> entries of the page.
  void Entry(const QString& page_file, const QString& priority, const QDateTime& when,
             const QStringList& pictures = {});
  void Finish();  // closes the urlset and writes the file

 private:
  PageFile file_;
  QString site_root_;
};

// The sitemap of a publishing run: started before the first page, one entry per page
// (called by the page writers when publishing), ended after the last page. In preview
// they do nothing.
void WriteSitemapStart(GenerationContext& ctx);
void AddSitemapEntry(GenerationContext& ctx, const QString& page_file, const QString& priority,
                     const QStringList& pictures = {});
// robots.txt of a published site: everything may be read, and the sitemap is named with its
// absolute address (a search engine finds it there without being told).
QString RobotsText(const QString& sitemap_url);
void WriteSitemapEnd(GenerationContext& ctx);

// "yyyy-MM-ddThh:mm:ss+hh:mm" in the local time of that moment, with its real offset.
QString SitemapTime(const QDateTime& when);

// gesichert/sec.htaccess and sec.htpasswd of the desktop site (publishing only).
void WriteProtectedAreaFiles(GenerationContext& ctx);
// mobil/gesichert/sec.htaccess and sec.htpasswd; the mobile run calls it when publishing.
void WriteMobileProtectedAreaFiles(GenerationContext& ctx);

// The four lines of an access file; mobile selects the mobile site's password file. While the
// customer number is "00000" the test account's web root stands in for the customer's.
QString AccessFileText(const QString& customer_number, const QString& test_account_path,
                       bool mobile);
// One line of the user list: Login + ":" + a bcrypt hash of the password ($2y$). A password
// that already is such a hash is taken as it stands. Empty when no line can be written.
QString PasswordLine(const QString& login, const QString& password);

// The bcrypt hash ("$2y$10$...") the web server checks a password against; throws
// karvista::Error when the system cannot compute one. The user table keeps only this.
QString BcryptHash(const QString& password);
bool IsBcryptHash(const QString& text);

}  // namespace karvista::generator
