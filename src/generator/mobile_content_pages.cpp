#include "generator/mobile_content_pages.h"

#include <optional>

#include "base/text_helpers.h"
#include "generator/content_pages.h"
#include "generator/document_files.h"
#include "generator/html_text.h"
#include "generator/mobile_page_writer.h"
#include "generator/page_frame.h"
#include "generator/picture_writer.h"

namespace karvista::generator {
namespace {

const QString kBild = QStringLiteral("Bild");
const QString kBildPfad = QStringLiteral("Bild-Pfad");

void Line(PageFile& f, const QString& s) { f.WriteLine(s); }

// One mobile page from head to tail. The desktop page of the same name is its canonical
// page and the target of the link back to the classic site.
class MobilePage {
 public:
  MobilePage(GenerationContext& ctx, const QString& base, const QString& desktop_base,
             const QString& description, const QString& root_prefix = QString(),
             bool with_forms = false)
      : ctx_(ctx),
        root_(root_prefix),
        desktop_file_(desktop_base + ctx.page_extension),
        file_(ctx.OutputPath(QStringLiteral("mobil/") + base + ctx.page_extension)) {
    MobilePageHead(ctx_, file_, description, root_, desktop_file_, with_forms);
  }
  void Finish(bool with_menu = false, bool with_contact_box = false) {
    MobilePageTail(ctx_, file_, root_, desktop_file_, with_menu, with_contact_box);
    file_.Close();
  }
  PageFile& f() { return file_; }
  const QString& root() const { return root_; }

 private:
  GenerationContext& ctx_;
  QString root_;
  QString desktop_file_;
  PageFile file_;
};

void Heading1(PageFile& f, const QString& text) {
  if (!text.isEmpty()) Line(f, QStringLiteral("<h1>") + Html(text) + QStringLiteral("</h1>"));
}

// A heading given as HTML (a link around the escaped title).
void ItemHeadingHtml(PageFile& f, const QString& html, const char* element = "h4") {
  if (html.isEmpty()) return;
  const QString e = QLatin1String(element);
  Line(f, QLatin1Char('<') + e + QLatin1Char('>') + html + QStringLiteral("</") + e +
              QLatin1Char('>'));
}

void ItemHeading(PageFile& f, const QString& text, const char* element = "h4") {
  ItemHeadingHtml(f, Html(text), element);
}

void FooterText(PageFile& f, const QString& text) {
  if (!text.isEmpty()) Line(f, QStringLiteral("<h2>") + Html(text) + QStringLiteral("</h2>"));
}

void MobileText(PageFile& f, const QString& stored_text) {
  for (const QString& line : FormattedTextLines(stored_text, true)) Line(f, line);
}

// The documents of a free page; the desktop run saves the files, the links here lead to
// the same files in data/.
void WriteMobileDocuments(GenerationContext& ctx, PageFile& f, const QString& table, qint64 mid,
                          const QString& root_prefix) {
  bool intro = false;
  for (const SiteRow& doc : ctx.source.Details(table, mid)) {
    const QString file = DocumentSiteFile(ctx, table, doc);
    if (file.isEmpty()) continue;
    if (!intro) {
      Line(f, QStringLiteral("<p>Weitere Informationen, zum Download bitte anklicken:</p>"));
      Line(f, QStringLiteral("<ul data-role=\"listview\" data-inset=\"true\">"));
      intro = true;
    }
    QString caption = doc.String(QStringLiteral("Text"));
    if (caption.isEmpty()) caption = QStringLiteral("Download");
    Line(f, QStringLiteral("<li><a href=\"") + MobileSiteRef(ctx, root_prefix, Attr(file)) +
                QStringLiteral("\" target=\"_blank\" rel=\"external\">") + Html(caption) +
                QStringLiteral("</a></li>"));
  }
  if (intro) Line(f, QStringLiteral("</ul>"));
}

// The data of the contact forms shared by both forms.
void HiddenFields(GenerationContext& ctx, PageFile& f, const QString& reason) {
  Line(f, QStringLiteral("<input type=\"hidden\" name=\"empfaenger\" value=\"") +
              Attr(ctx.settings.customer_number) + QStringLiteral("\">"));
  Line(f, QStringLiteral("<input type=\"hidden\" name=\"grund\" value=\"") + Attr(reason) +
              QStringLiteral("\">"));
}

const QString kStar = QStringLiteral("<span style=\"color:#da2128;\"><sup>*</sup></span>");

// A labelled input of a mobile form; ids carry the form's prefix, as both forms of the
// contact page ask for name and mail.
void Input(PageFile& f, const QString& id_prefix, const QString& name, const QString& label,
           bool required, const QString& extra = QString(), const QString& type = "text") {
  const QString id = id_prefix + name;
  Line(f, QStringLiteral("<div data-role=\"fieldcontain\">"));
  Line(f, QStringLiteral("<label for=\"") + id + QStringLiteral("\">") + label +
              (required ? kStar : QString()) + QStringLiteral("</label>"));
  Line(f, QStringLiteral("<input type=\"") + type + QStringLiteral("\" name=\"") + name +
              QStringLiteral("\" id=\"") + id + QStringLiteral("\"") + extra +
              (required ? QStringLiteral(" class=\"required\" required") : QString()) +
              QStringLiteral(">"));
  Line(f, QStringLiteral("</div>"));
}

void TextArea(PageFile& f, const QString& id_prefix, const QString& label) {
  const QString id = id_prefix + QStringLiteral("text");
  Line(f, QStringLiteral("<div data-role=\"fieldcontain\">"));
  Line(f, QStringLiteral("<label for=\"") + id + QStringLiteral("\">") + label + kStar +
              QStringLiteral("</label>"));
  Line(f, QStringLiteral("<textarea name=\"text\" id=\"") + id +
              QStringLiteral("\" rows=\"3\" cols=\"25\" class=\"required\" required></textarea>"));
  Line(f, QStringLiteral("</div>"));
}

void FormButtons(PageFile& f) {
  Line(f, QStringLiteral("<p>") + kStar + QStringLiteral("=Pflichtfelder</p>"));
  Line(f, QStringLiteral("<input type=\"submit\" value=\"Abschicken\" data-icon=\"check\">"));
}

void PrivacyNote(PageFile& f, bool order) {
  Line(f, QStringLiteral("<h4>Datenschutzerklärung</h4>"));
  Line(f, order ? QStringLiteral("<p>Die von Ihnen zur Bestellung übermittelten Daten behandeln "
                                 "wir entsprechend den gesetzlichen Bestimmungen streng "
                                 "vertraulich.</p>")
                : QStringLiteral("<p>Die von Ihnen übermittelten Daten behandeln wir entsprechend "
                                 "den gesetzlichen Bestimmungen streng vertraulich.</p>"));
  Line(f, QStringLiteral("<p>Eine unberechtigte Weitergabe an Dritte erfolgt nicht!</p>"));
  Line(f, order ? QStringLiteral("<p>Wir verarbeiten und nutzen Ihre persönlichen Daten, soweit "
                                 "dies zur Bearbeitung, Durchführung und Abwicklung Ihrer "
                                 "Bestellung erforderlich ist.</p>")
                : QStringLiteral("<p>Wir verarbeiten und nutzen Ihre persönlichen Daten, soweit "
                                 "dies zur Bearbeitung, Durchführung und Abwicklung Ihrer Anfrage "
                                 "erforderlich ist.</p>"));
}

QString FormStart(const GenerationContext& ctx, const QString& id) {
  const QString action =
      ctx.preview_mode ? QStringLiteral("nomail.htm") : QStringLiteral("qv2mail.php");
  return QStringLiteral("<form method=\"POST\" action=\"") + action + QStringLiteral("\" id=\"") +
         id + QStringLiteral("\" name=\"") + id + QStringLiteral("\" data-ajax=\"false\">");
}

}  // namespace

void WriteMobilePicture(GenerationContext& ctx, PageFile& f, const QString& table,
                        const SiteRow& row, const QString& stem, const QString& heading,
                        const QString& root_prefix) {
  if (!HasPicture(row)) return;
  const QString ext = FileExtension(row.String(kBildPfad));
  const QString file = ctx.AreaFile(QStringLiteral("images/") + stem + ext);
  const PictureHandle picture = ctx.pictures().Open(table, row, kBild);
  if (!picture) return;  // a picture that cannot be read is left out
  SavePictureFile(ctx, file, picture);
  const QString webp = SaveWebpCopy(ctx, file, picture);
  const QString h = Attr(heading);
  const int width = row.Int(QStringLiteral("Breite"));
  const int height = row.Int(QStringLiteral("Hoehe"));
  // The stored size lets the browser keep the picture's room before it arrives.
  const QString size = width > 0 && height > 0
                           ? QStringLiteral(" width=\"") + QString::number(width) +
                                 QStringLiteral("\" height=\"") + QString::number(height) +
                                 QLatin1Char('"')
                           : QString();
  Line(f, QStringLiteral("<div style=\"text-align: center;\">"));
  WritePictureElement(f, webp.isEmpty() ? QString() : MobileSiteRef(ctx, root_prefix, webp),
                      QStringLiteral("<img class=\"hauptbild\" style=\"max-width:") +
                          QString::number(width) + QStringLiteral("px;\" src=\"") +
                          MobileSiteRef(ctx, root_prefix, file) + QStringLiteral("\"") + size +
                          f.NextPictureLoading() + QStringLiteral(" alt=\"") + h +
                          QStringLiteral("\" title=\"") + h + QStringLiteral("\" />"));
  Line(f, QStringLiteral("</div>"));
}

// One entry of a list page: its heading, its picture (titled title, saved as stem) and its
// text.
void WriteMobileItem(GenerationContext& ctx, MobilePage& page, const QString& table,
                     const SiteRow& row, const QString& heading, const QString& title,
                     const QString& stem, const char* element = "h4",
                     bool heading_is_html = false) {
  if (heading_is_html)
    ItemHeadingHtml(page.f(), heading, element);
  else
    ItemHeading(page.f(), heading, element);
  WriteMobilePicture(ctx, page.f(), table, row, stem, title, page.root());
  MobileText(page.f(), row.String(QStringLiteral("Text")));
}

void WriteMobileFurtherPictures(GenerationContext& ctx, PageFile& f, const QString& picture_table,
                                qint64 mid, const QString& stem, int block,
                                const QString& root_prefix) {
  struct Shown {
    QString id;
    QString file;
    int width;
  };
  std::vector<Shown> shown;
  int m = 0;
  for (const SiteRow& row : ctx.source.Details(picture_table, mid)) {
    ++m;
    if (!HasPicture(row)) continue;
    const QString ext = FileExtension(row.String(kBildPfad));
    const QString file = stem + QLatin1Char('-') + QString::number(m) + ext;
    const QString path = ctx.AreaFile(QStringLiteral("images/") + file);
    if (!ctx.WasSaved(path)) {
      const QByteArray bytes = ctx.source.Blob(picture_table, row.key(), kBild);
      if (bytes.isEmpty()) continue;
      ctx.SaveSiteFile(path, bytes);
    }
    shown.push_back(
        {QStringLiteral("wbild%1_%2").arg(block).arg(m), file, row.Int(QStringLiteral("Breite"))});
  }
  if (shown.empty()) return;
  const QString n = QString::number(block);
  const QString up = root_prefix + QStringLiteral("../");
  Line(f, QStringLiteral("<div id=\"wbilder") + n +
              QStringLiteral("\" class=\"wbilder\" style=\"display: none;\">"));
  for (const Shown& s : shown)
    Line(f, QStringLiteral("<img id=\"") + s.id + QStringLiteral("\" src=\"") + up +
                QStringLiteral("fix/preload.gif\" alt=\"\"><br>"));
  Line(f, QStringLiteral("</div>"));
  Line(f, QStringLiteral("<script>"));
  Line(f, QStringLiteral("function lade_wbilder") + n + QStringLiteral("() {"));
  for (const Shown& s : shown)
    Line(f, QStringLiteral("$('#") + s.id + QStringLiteral("').attr({'class':'wbilder','src':'") +
                up + ctx.AreaFile(QStringLiteral("images/")) + Attr(s.file) +
                QStringLiteral("'}).css('max-width','") + QString::number(s.width) +
                QStringLiteral("px');"));
  Line(f, QStringLiteral("}"));
  Line(f, QStringLiteral("</script>"));
  Line(f, QStringLiteral("<a id=\"zeigewbilder") + n +
              QStringLiteral("\" href=\"javascript: lade_wbilder") + n +
              QStringLiteral("()\" onClick=\"$('#wbilder") + n +
              QStringLiteral("').show();$('#zeigewbilder") + n +
              QStringLiteral("').hide();$('#hidewbilder") + n +
              QStringLiteral("').show();\" data-role=\"button\" data-icon=\"arrow-d\">Weitere "
                             "Bilder laden</a>"));
  Line(f, QStringLiteral("<a id=\"hidewbilder") + n +
              QStringLiteral("\" href=\"#\" onClick=\"$('#wbilder") + n +
              QStringLiteral("').hide();$('#hidewbilder") + n +
              QStringLiteral("').hide();$('#zeigewbilder") + n +
              QStringLiteral("').show();return false;\" data-role=\"button\" data-icon=\"arrow-u\" "
                             "style=\"display: none;\">Weitere Bilder ausblenden</a>"));
}

void WriteMobileHomePage(GenerationContext& ctx) {
  const QString title1 = ctx.allgemein.String(QStringLiteral("Titel1"));
  MobilePage page(ctx, QStringLiteral("index"), QStringLiteral("index"), title1);
  PageFile& f = page.f();
  Heading1(f, title1);
  int n = 0;
  for (const SiteRow& row : ctx.source.Rows(QStringLiteral("home"))) {
    ++n;
    if (row.IsParked()) continue;
    const QString heading = row.String(QStringLiteral("Titel2"));
    const QString stem = QStringLiteral("home-") + QString::number(n);
    WriteMobileItem(ctx, page, QStringLiteral("home"), row, heading, heading, stem, "h2");
    WriteMobileFurtherPictures(ctx, f, QStringLiteral("whome"), row.Int(QStringLiteral("ID")), stem,
                               n, page.root());
  }
  FooterText(f, ctx.allgemein.String(QStringLiteral("fusszeile")));
  page.Finish(true, true);
}

void WriteMobileHausPage(GenerationContext& ctx) {
  const QString header = ctx.allgemein.String(QStringLiteral("UHheader"));
  MobilePage page(ctx, QStringLiteral("haus"), QStringLiteral("haus"), header);
  PageFile& f = page.f();
  Heading1(f, header);
  MobileText(f, ctx.source.Single(QStringLiteral("uhh")).String(QStringLiteral("Text")));
  int n = 0;
  for (const SiteRow& row : ctx.source.Rows(QStringLiteral("uh"))) {
    ++n;
    if (row.IsParked()) continue;
    const QString heading = row.String(QStringLiteral("Header"));
    WriteMobileItem(ctx, page, QStringLiteral("uh"), row, heading, heading,
                    QStringLiteral("haus-") + QString::number(n));
  }
  FooterText(f, ctx.source.Single(QStringLiteral("uhf")).String(QStringLiteral("Footer")));
  page.Finish();
}

void WriteMobileTeamPage(GenerationContext& ctx) {
  const QString header = ctx.allgemein.String(QStringLiteral("TeamHeader"));
  MobilePage page(ctx, QStringLiteral("team"), QStringLiteral("team"), header);
  PageFile& f = page.f();
  Heading1(f, header);
  int n = 0;
  for (const SiteRow& row : ctx.source.Rows(QStringLiteral("team"))) {
    ++n;
    if (row.IsParked()) continue;
    const QString name = row.String(QStringLiteral("Name"));
    ItemHeading(f, name);
    WriteMobilePicture(ctx, f, QStringLiteral("team"), row,
                       QStringLiteral("team-") + QString::number(n), name, page.root());
    const QString mail = row.String(QStringLiteral("Mail")).trimmed();
    if (!mail.isEmpty())
      Line(f, QStringLiteral("<p><a href=\"mailto:") + Attr(mail) + QStringLiteral("\">") +
                  base::ObfuscateMailAddress(Html(mail)) + QStringLiteral("</a></p>"));
    MobileText(f, row.String(QStringLiteral("Text")));
  }
  FooterText(f, ctx.allgemein.String(QStringLiteral("TeamFooterText")));
  page.Finish();
}

void WriteMobileServicePage(GenerationContext& ctx) {
  const QString header = ctx.allgemein.String(QStringLiteral("ServiceHeader"));
  MobilePage page(ctx, QStringLiteral("service"), QStringLiteral("service"), header);
  PageFile& f = page.f();
  Heading1(f, header);
  const struct {
    const char* table;
    const char* heading_field;
    const char* stem;
  } columns[] = {{"serl", "ServiceL", "service-"}, {"serr", "ServiceR", "servicer-"}};
  for (const auto& column : columns) {
    ItemHeading(f, ctx.allgemein.String(QLatin1String(column.heading_field)), "h2");
    int n = 0;
    for (const SiteRow& row : ctx.source.Rows(QLatin1String(column.table))) {
      ++n;
      if (row.IsParked()) continue;
      // The entries of the right column have a text only.
      const QString title =
          row.Defines(QStringLiteral("Titel")) ? row.String(QStringLiteral("Titel")) : QString();
      WriteMobileItem(ctx, page, QLatin1String(column.table), row, title, title,
                      QLatin1String(column.stem) + QString::number(n));
    }
  }
  page.Finish();
}

void WriteMobileWarrantyPage(GenerationContext& ctx) {
  const QString header = ctx.allgemein.String(QStringLiteral("GarantieHeader"));
  MobilePage page(ctx, QStringLiteral("gar"), QStringLiteral("gar"), header);
  PageFile& f = page.f();
  Heading1(f, header);
  for (const SiteRow& row : ctx.source.Rows(QStringLiteral("garantie"))) {
    if (row.IsParked()) continue;
    ItemHeading(f, row.String(QStringLiteral("Titel")));
    MobileText(f, row.String(QStringLiteral("Text")));
  }
  page.Finish();
}

void WriteMobileDirectionsPage(GenerationContext& ctx) {
  const QString header = ctx.allgemein.String(QStringLiteral("AnfahrtHeader"));
  MobilePage page(ctx, QStringLiteral("anfahrt"), QStringLiteral("anfahrt"), header);
  PageFile& f = page.f();
  Heading1(f, header);
  const SiteRow sketch = ctx.source.Single(QStringLiteral("anfahrt"));
  if (sketch.IsValid()) {
    WriteMobilePicture(ctx, f, QStringLiteral("anfahrt"), sketch, QStringLiteral("anfahrt"),
                       QStringLiteral("Anfahrtsskizze"), page.root());
    MobileText(f, sketch.String(QStringLiteral("Text")));
  }
  // The address box carries the map and call buttons, which is what a visitor on the
  // road needs here.
  page.Finish(false, true);
}

void WriteMobileLinksPage(GenerationContext& ctx) {
  const QString header = ctx.allgemein.String(QStringLiteral("LHeader"));
  MobilePage page(ctx, QStringLiteral("links"), QStringLiteral("links"), header);
  PageFile& f = page.f();
  Heading1(f, header);
  int n = 0;
  for (const SiteRow& row : ctx.source.Rows(QStringLiteral("link"))) {
    ++n;
    if (row.IsParked()) continue;
    const QString url = Attr(WithScheme(row.String(QStringLiteral("URL")).trimmed()));
    QString title = row.String(QStringLiteral("Titel"));
    if (title.isEmpty()) title = QStringLiteral("Link");
    const QString heading = url.isEmpty()
                                ? Html(title)
                                : QStringLiteral("<a href=\"") + url +
                                      QStringLiteral("\" target=\"_blank\" rel=\"external\">") +
                                      Html(title) + QStringLiteral("</a>");
    WriteMobileItem(ctx, page, QStringLiteral("link"), row, heading, title,
                    QStringLiteral("link-") + QString::number(n), "h4", true);
  }
  page.Finish();
}

void WriteMobileFreePage(GenerationContext& ctx, const QString& number) {
  const bool secured = number == QLatin1String("sec1");
  const QString table = secured ? QStringLiteral("tops1") : QStringLiteral("top") + number;
  const QString header = ctx.allgemein.String(secured ? QStringLiteral("Topsec1Header")
                                                      : QStringLiteral("Top%1Header").arg(number));
  const QString base = secured ? QStringLiteral("gesichert/index") : QStringLiteral("top") + number;
  MobilePage page(ctx, base, base, header, secured ? QStringLiteral("../") : QString());
  PageFile& f = page.f();
  Heading1(f, header);
  const SiteRows rows = ctx.source.Rows(table);
  const QString prefix = QStringLiteral("top") + number + QLatin1Char('-');
  // The items' pictures and files lie in the desktop page's folder gesichert/, behind its
  // password; head and tail refer to the open ones.
  std::optional<AreaScope> area;
  if (secured) area.emplace(ctx, ProtectedArea());
  int n = 0;
  for (const SiteRow& row : rows) {
    ++n;
    if (row.IsParked()) continue;
    QString heading = row.String(QStringLiteral("Titel"));
    if (heading.isEmpty()) heading = row.String(QStringLiteral("Header"));
    const QString stem = prefix + QString::number(n);
    ItemHeading(f, heading);
    WriteMobilePicture(ctx, f, table, row, stem, heading, page.root());
    MobileText(f, row.String(QStringLiteral("Text")));
    WriteMobileFurtherPictures(ctx, f, QLatin1Char('w') + table, row.Int(QStringLiteral("ID")),
                               stem, n, page.root());
    WriteMobileDocuments(ctx, f, QLatin1Char('d') + table, row.Int(QStringLiteral("ID")),
                         page.root());
  }
  area.reset();
  FooterText(f, rows.empty() ? QString() : rows.front().String(QStringLiteral("Footer")));
  page.Finish();
}

void WriteMobileGalleryPage(GenerationContext& ctx, const QString& number) {
  const QString table = QStringLiteral("bg") + number;
  const QString header = ctx.allgemein.String(QStringLiteral("BG%1Header").arg(number));
  const QString base = QStringLiteral("galerie") + number;
  MobilePage page(ctx, base, base, header);
  PageFile& f = page.f();
  Heading1(f, header);
  int n = 0;
  for (const SiteRow& row : ctx.source.Rows(table)) {
    ++n;
    if (row.IsParked()) continue;
    const QString title = row.String(QStringLiteral("Titel"));
    ItemHeading(f, title);
    MobileText(f, row.String(QStringLiteral("Text")));
    // A gallery is its pictures: they are shown at once, each scaled to the screen.
    int m = 0;
    for (const SiteRow& picture :
         ctx.source.Details(QLatin1Char('w') + table, row.Int(QStringLiteral("ID")))) {
      ++m;
      WriteMobilePicture(ctx, f, QLatin1Char('w') + table, picture,
                         QStringLiteral("bg%1-%2").arg(n).arg(m), title, page.root());
    }
  }
  page.Finish();
}

void WriteMobileImprintPage(GenerationContext& ctx) {
  MobilePage page(ctx, QStringLiteral("impressum"), QStringLiteral("impressum"),
                  QStringLiteral("Impressum"));
  PageFile& f = page.f();
  Line(f, QStringLiteral("<h1>Impressum</h1>"));
  Line(f, QStringLiteral("<p style=\"text-align:left;\">"));
  for (const QString& line : ImprintLines(ctx, QStringLiteral("<br>"))) Line(f, line);
  Line(f, QStringLiteral("</p>"));
  page.Finish();
}

void WriteMobilePrivacyPage(GenerationContext& ctx) {
  MobilePage page(ctx, QStringLiteral("datenschutz"), QStringLiteral("datenschutz"),
                  QStringLiteral("Datenschutzerklärung"));
  PageFile& f = page.f();
  Line(f, QStringLiteral("<h1>Datenschutzerklärung</h1>"));
  Line(f, QStringLiteral("<p style=\"text-align:left;\">"));
  for (const QString& line : PrivacyLines(ctx)) Line(f, line + QStringLiteral("<br>"));
  Line(f, QStringLiteral("</p>"));
  page.Finish();
}

void WriteMobileContactPages(GenerationContext& ctx) {
  const QString header = ctx.allgemein.String(QStringLiteral("KontaktHeader"));
  {
    MobilePage page(ctx, QStringLiteral("meinung"), QStringLiteral("meinung"), header, QString(),
                    true);
    PageFile& f = page.f();
    Heading1(f, header);
    MobileText(f, ctx.kontakt.String(QStringLiteral("KontaktText")));
    const QString request = ctx.kontakt.String(QStringLiteral("Anfrage"));
    const bool parts = ctx.kontakt.Bool(QStringLiteral("Teile"));
    Line(f, FormStart(ctx, QStringLiteral("Form1")));
    ItemHeading(f, request, "h3");
    Line(f, QStringLiteral("<div data-role=\"fieldcontain\">"));
    Line(f, QStringLiteral("<label for=\"betreff\">Betreff:") + kStar + QStringLiteral("</label>"));
    Line(f, QStringLiteral("<select name=\"betreff\" id=\"betreff\" class=\"required\" required>"));
    Line(f, QStringLiteral("<option value=\"\">Bitte wählen Sie den Betreff Ihrer Mail</option>"));
    for (const SiteRow& row : ctx.source.Rows(QStringLiteral("betreff")))
      Line(f, QStringLiteral("<option>") + row.Html(QStringLiteral("Text")) +
                  QStringLiteral("</option>"));
    Line(f, QStringLiteral("</select>"));
    Line(f, QStringLiteral("</div>"));
    Input(f, QString(), QStringLiteral("name"), QStringLiteral("Name:"), true);
    Input(f, QString(), QStringLiteral("mail"), QStringLiteral("Email:"), true, QString(),
          QStringLiteral("email"));
    TextArea(f, QString(), QStringLiteral("Text an uns:"));
    HiddenFields(ctx, f, request);
    FormButtons(f);
    if (!parts) PrivacyNote(f, false);
    Line(f, QStringLiteral("</form>"));
    if (parts) {
      const QString parts_heading = ctx.kontakt.String(QStringLiteral("Teileanfrage"));
      Line(f, QStringLiteral("<hr />"));
      Line(f, FormStart(ctx, QStringLiteral("FormT")));
      ItemHeading(f, parts_heading, "h3");
      const QString t = QStringLiteral("t_");
      Input(f, t, QStringLiteral("s2"),
            QStringLiteral("Schlüsselnr. Feld 2(Alt)<br />Feld 2.1(Neu)"), true,
            QStringLiteral(" size=\"6\""));
      Input(f, t, QStringLiteral("s3"),
            QStringLiteral("Schlüsselnr. Feld 3(Alt)<br />Feld 2.2(Neu)"), true,
            QStringLiteral(" size=\"6\""));
      Input(f, t, QStringLiteral("hersteller"), QStringLiteral("Hersteller"), false);
      Input(f, t, QStringLiteral("typ"), QStringLiteral("Typ"), false);
      Input(f, t, QStringLiteral("fi"), QStringLiteral("Fhrzg-IdentNr."), false);
      Input(f, t, QStringLiteral("kw"), QStringLiteral("KW"), false);
      Input(f, t, QStringLiteral("ccm"), QStringLiteral("Hubraum"), false);
      Input(f, t, QStringLiteral("edat"), QStringLiteral("Erstzulassung"), false,
            QStringLiteral(" size=\"10\""));
      Input(f, t, QStringLiteral("name"), QStringLiteral("Name"), true);
      Input(f, t, QStringLiteral("mail"), QStringLiteral("Email"), true, QString(),
            QStringLiteral("email"));
      Input(f, t, QStringLiteral("strasse"), QStringLiteral("Strasse"), true);
      Input(f, t, QStringLiteral("plz"), QStringLiteral("PLZ"), true,
            QStringLiteral(" maxlength=\"5\""));
      Input(f, t, QStringLiteral("ort"), QStringLiteral("Ort"), true);
      Input(f, t, QStringLiteral("tel"), QStringLiteral("Tel. tagsüber"), true, QString(),
            QStringLiteral("tel"));
      TextArea(f, t, QStringLiteral("Notiz:"));
      HiddenFields(ctx, f, parts_heading);
      Line(f, QStringLiteral("<input type=\"hidden\" name=\"mailtyp\" value=\"Bestellung\">"));
      FormButtons(f);
      PrivacyNote(f, true);
      Line(f, QStringLiteral("</form>"));
    }
    page.Finish(false, true);
  }
  if (!ctx.preview_mode) return;
  // The preview cannot send mail: both forms post to this page instead. It is written as
  // ".htm" in preview, which is the only run that writes it.
  MobilePage page(ctx, QStringLiteral("nomail"), QStringLiteral("nomail"), header);
  Line(page.f(), QStringLiteral("<h2>In der Vorschau kann Karvista keine Mails verschicken</h2>"));
  page.Finish();
}

void WriteMobileAppointmentPage(GenerationContext& ctx) {
  QString label = ctx.MenuLabel(43);
  if (label.isEmpty()) label = QStringLiteral("Terminvereinbarung");
  // There is no desktop appointment page: the contact page is the classic counterpart.
  MobilePage page(ctx, QStringLiteral("termin"), QStringLiteral("meinung"), label, QString(), true);
  PageFile& f = page.f();
  Heading1(f, label);
  Line(f, FormStart(ctx, QStringLiteral("Form1")));
  QStringList choices;
  for (const SiteRow& row : ctx.source.Rows(QStringLiteral("termin"))) {
    const QString text = row.String(QStringLiteral("Text")).trimmed();
    if (!text.isEmpty()) choices << text;
  }
  if (choices.isEmpty()) {
    Line(f, QStringLiteral("<input type=\"hidden\" name=\"betreff\" value=\"Terminanfrage\">"));
  } else {
    Line(f, QStringLiteral("<fieldset data-role=\"controlgroup\">"));
    Line(f, QStringLiteral("<legend>Ihr Anliegen:") + kStar + QStringLiteral("</legend>"));
    for (int i = 0; i < choices.size(); ++i) {
      const QString id = QStringLiteral("termin%1").arg(i + 1);
      Line(f, QStringLiteral("<input type=\"radio\" name=\"betreff\" id=\"") + id +
                  QStringLiteral("\" value=\"") + Attr(choices[i]) + QStringLiteral("\"") +
                  (i == 0 ? QStringLiteral(" class=\"required\" required") : QString()) +
                  QStringLiteral(">"));
      Line(f, QStringLiteral("<label for=\"") + id + QStringLiteral("\">") + Html(choices[i]) +
                  QStringLiteral("</label>"));
    }
    Line(f, QStringLiteral("</fieldset>"));
  }
  Input(f, QString(), QStringLiteral("name"), QStringLiteral("Name:"), true);
  Input(f, QString(), QStringLiteral("mail"), QStringLiteral("Email:"), true, QString(),
        QStringLiteral("email"));
  Input(f, QString(), QStringLiteral("tel"), QStringLiteral("Telefon:"), true, QString(),
        QStringLiteral("tel"));
  Input(f, QString(), QStringLiteral("datum"), QStringLiteral("Wunschtermin:"), true,
        QStringLiteral(" placeholder=\"Datum und Uhrzeit\""));
  TextArea(f, QString(), QStringLiteral("Notiz:"));
  HiddenFields(ctx, f, label);
  Line(f, QStringLiteral("<input type=\"hidden\" name=\"mailtyp\" value=\"Termin\">"));
  FormButtons(f);
  PrivacyNote(f, false);
  Line(f, QStringLiteral("</form>"));
  page.Finish(false, true);
}

void WriteMobileNoExternPage(GenerationContext& ctx) {
  // Opened by the mobile preview window from disk and also published as it is: a plain page
  // without PHP, which names no desktop page of its own, so its way back is the start page.
  PageFile f(ctx.OutputPath(QStringLiteral("mobil/noextern.htm")));
  const QString min = ctx.preview_mode ? QString() : QStringLiteral(".min");
  Line(f, QStringLiteral("<!DOCTYPE html> "));
  Line(f, QStringLiteral("<html>"));
  Line(f, QStringLiteral("<head>"));
  Line(f, QStringLiteral("<meta charset=\"utf-8\">"));
  Line(f,
       QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"));
  Line(f, QStringLiteral("<link rel=\"stylesheet\" href=\"../css/jquery.mobile-1.3.2") + min +
              QStringLiteral(".css\">"));
  Line(f, QStringLiteral("<script src=\"../js/jquery-1.10.2") + min +
              QStringLiteral(".js\"></script>"));
  Line(f, QStringLiteral("<script src=\"../js/jquery.mobile-1.3.2") + min +
              QStringLiteral(".js\"></script>"));
  Line(f, QStringLiteral("<link rel=\"stylesheet\" href=\"../css/mobil3.css\">"));
  Line(f, QStringLiteral("<title>Mobile Vorschau</title>"));
  Line(f, QStringLiteral("</head>"));
  Line(f, QStringLiteral("<body>"));
  Line(f, QStringLiteral("<h1>Mobile Vorschau</h1><br>"));
  Line(f, QStringLiteral("<h2>In dieser Vorschau können nur die mobilen Seiten angezeigt "
                         "werden!<br><br><a href=\"index.htm\">Zurück</a></h2>"));
  Line(f, QStringLiteral("<p><a href=\"") +
              DesktopPageLink(ctx, QString(), QStringLiteral("index") + ctx.page_extension) +
              QStringLiteral("\">") + kMobileVersionSentence + QStringLiteral("</a></p>"));
  Line(f, QStringLiteral("</body>"));
  Line(f, QStringLiteral("</html>"));
  f.Close();
}

}  // namespace karvista::generator
