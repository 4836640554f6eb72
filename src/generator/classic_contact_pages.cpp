#include "generator/classic_pages.h"
#include "generator/contact_pages.h"
#include "generator/html_text.h"
#include "generator/server_files.h"

namespace karvista::generator {
namespace {

const QString kRequired = QStringLiteral("<font color=\"#da2128\"><sup>*</sup></font>");

// One labelled row of a form table.
void FieldRow(PageFile& f, const QString& label, bool required, const QString& input) {
  f.WriteLine(QStringLiteral("<tr><td valign=\"top\"><font face=\"Arial\" size=\"2\">") + label +
              (required ? kRequired : QString()) + QStringLiteral("</font></td><td>") + input +
              QStringLiteral("</td></tr>"));
}

QString Input(const char* name, const QString& extra = QString()) {
  return QStringLiteral("<input type=\"text\" name=\"") + QLatin1String(name) +
         QStringLiteral("\"") + extra + QLatin1Char('>');
}

void Buttons(PageFile& f) {
  f.WriteLine(QStringLiteral(
      "<tr><td></td><td><input type=\"submit\" value=\"Abschicken\" name=\"send_contact_partner\"> "
      "<input type=\"reset\" value=\"Zurücksetzen\" name=\"reset\"></td></tr>"));
}

void Privacy(PageFile& f, bool order) {
  f.WriteLine(QStringLiteral("<p><font face=\"Arial\" size=\"2\"><b>Datenschutzerklärung</b><br>"));
  const QStringList sentences = ContactPrivacySentences(order);
  for (int i = 0; i < sentences.size(); ++i)
    f.WriteLine(sentences[i] + (i + 1 < sentences.size() ? QStringLiteral("<br>") : QString()));
  f.WriteLine(QStringLiteral("</font></p>"));
}

void SubHeading(PageFile& f, const QString& text) {
  if (text.isEmpty()) return;
  f.WriteLine(QStringLiteral("<p><font face=\"Arial\"><big><strong>") + Html(text) +
              QStringLiteral("</strong></big></font></p>"));
}

void WriteContactPage(ClassicRun& run) {
  GenerationContext& ctx = run.ctx;
  const SiteRow& k = ctx.kontakt;
  const QString header = ctx.allgemein.String(QStringLiteral("KontaktHeader"));
  const QString page_file = QStringLiteral("meinung") + ctx.page_extension;
  if (!ctx.preview_mode) AddSitemapEntry(ctx, page_file, QStringLiteral("0.1"));
  ClassicPage page(run, page_file, header, header);
  PageFile& f = page.file();
  ClassicHeading(f, header);
  const QString intro = k.String(QStringLiteral("KontaktText"));
  if (!intro.isEmpty()) {
    f.WriteLine(QStringLiteral("<p><font face=\"Arial\"><strong>"));
    for (const QString& line : FormattedTextLines(intro)) f.WriteLine(line);
    f.WriteLine(QStringLiteral("</strong></font></p>"));
  }
  WriteContactFormValidators(f);
  const QString action =
      ctx.preview_mode ? QStringLiteral("nomail.htm") : QStringLiteral("qv2mail.php");
  const QString recipient = Attr(ctx.settings.customer_number);
  const QString anfrage = k.String(QStringLiteral("Anfrage"));
  const bool parts = k.Bool(QStringLiteral("Teile"));

  f.WriteLine(QStringLiteral("<form method=\"POST\" action=\"") + action +
              QStringLiteral("\" onsubmit=\"return Form_Validator(this)\" name=\"Form\">"));
  SubHeading(f, anfrage);
  f.WriteLine(QStringLiteral("<table border=\"0\" cellpadding=\"3\" cellspacing=\"0\">"));
  f.WriteLine(
      QStringLiteral("<tr><td valign=\"top\"><font face=\"Arial\" size=\"2\">Betreff:") +
      kRequired +
      QStringLiteral("</font></td><td><select size=\"1\" name=\"betreff\" tabindex=\"1\">"));
  f.WriteLine(QStringLiteral("<option selected>Bitte wählen Sie den Betreff Ihrer Mail</option>"));
  for (const SiteRow& row : ctx.source.Rows(QStringLiteral("betreff")))
    f.WriteLine(QStringLiteral("<option>") + row.Html(QStringLiteral("Text")) +
                QStringLiteral("</option>"));
  f.WriteLine(QStringLiteral("</select></td></tr>"));
  FieldRow(f, QStringLiteral("Name:"), true, Input("name", QStringLiteral(" size=\"30\"")));
  FieldRow(f, QStringLiteral("Email:"), true, Input("mail", QStringLiteral(" size=\"30\"")));
  FieldRow(f, QStringLiteral("Text an uns:"), true,
           QStringLiteral("<textarea name=\"text\" rows=\"3\" cols=\"25\"></textarea>"));
  Buttons(f);
  f.WriteLine(QStringLiteral("</table>"));
  f.WriteLine(QStringLiteral("<p><font face=\"Arial\" size=\"2\">") + kRequired +
              QStringLiteral("=Pflichtfelder</font></p>"));
  f.WriteLine(QStringLiteral("<input type=\"hidden\" name=\"empfaenger\" value=\"") + recipient +
              QStringLiteral("\">"));
  f.WriteLine(QStringLiteral("<input type=\"hidden\" name=\"grund\" value=\"") + Attr(anfrage) +
              QStringLiteral("\">"));
  // The mail script sends the visitor to the thank-you page of this extension.
  f.WriteLine(QStringLiteral("<input type=\"hidden\" name=\"endung\" value=\"") +
              Attr(ctx.page_extension) + QStringLiteral("\">"));
  if (!parts) Privacy(f, false);
  f.WriteLine(QStringLiteral("</form>"));

  if (parts) {
    const QString teile = k.String(QStringLiteral("Teileanfrage"));
    f.WriteLine(QStringLiteral("<hr>"));
    f.WriteLine(QStringLiteral("<form method=\"POST\" action=\"") + action +
                QStringLiteral("\" onsubmit=\"return Form_Validator2(this)\" name=\"FormT\">"));
    SubHeading(f, teile);
    f.WriteLine(QStringLiteral("<table border=\"0\" cellpadding=\"3\" cellspacing=\"0\">"));
    FieldRow(f, QStringLiteral("Schlüsselnr. Feld 2(Alt)<br>Feld 2.1(Neu)"), true,
             Input("s2", QStringLiteral(" size=\"6\"")));
    FieldRow(f, QStringLiteral("Schlüsselnr. Feld 3(Alt)<br>Feld 2.2(Neu)"), true,
             Input("s3", QStringLiteral(" size=\"6\"")));
    FieldRow(f, QStringLiteral("Hersteller"), false, Input("hersteller"));
    FieldRow(f, QStringLiteral("Typ"), false, Input("typ"));
    FieldRow(f, QStringLiteral("Fhrzg-IdentNr."), false, Input("fi"));
    FieldRow(f, QStringLiteral("KW"), false, Input("kw"));
    FieldRow(f, QStringLiteral("Hubraum"), false, Input("ccm"));
    FieldRow(f, QStringLiteral("Erstzulassung"), false,
             Input("edat", QStringLiteral(" size=\"10\"")));
    FieldRow(f, QStringLiteral("Name"), true, Input("name", QStringLiteral(" size=\"30\"")));
    FieldRow(f, QStringLiteral("Email"), true, Input("mail", QStringLiteral(" size=\"30\"")));
    FieldRow(f, QStringLiteral("Strasse"), true, Input("strasse", QStringLiteral(" size=\"30\"")));
    FieldRow(f, QStringLiteral("PLZ und Ort:"), true,
             Input("plz", QStringLiteral(" size=\"5\" maxlength=\"5\"")) + QLatin1Char(' ') +
                 Input("ort", QStringLiteral(" size=\"22\"")));
    FieldRow(f, QStringLiteral("Tel. tagsüber"), true,
             Input("tel", QStringLiteral(" size=\"30\"")));
    FieldRow(f, QStringLiteral("Notiz:"), true,
             QStringLiteral("<textarea name=\"text\" rows=\"3\" cols=\"25\"></textarea>"));
    Buttons(f);
    f.WriteLine(QStringLiteral("</table>"));
    f.WriteLine(QStringLiteral("<input type=\"hidden\" name=\"empfaenger\" value=\"") + recipient +
                QStringLiteral("\">"));
    f.WriteLine(QStringLiteral("<input type=\"hidden\" name=\"grund\" value=\"") + Attr(teile) +
                QStringLiteral("\">"));
    f.WriteLine(QStringLiteral("<input type=\"hidden\" name=\"endung\" value=\"") +
                Attr(ctx.page_extension) + QStringLiteral("\">"));
    f.WriteLine(QStringLiteral("<input type=\"hidden\" name=\"mailtyp\" value=\"Bestellung\">"));
    Privacy(f, true);
    f.WriteLine(QStringLiteral("</form>"));
  }
  page.Finish();
}

void WriteThanksPage(ClassicRun& run, const QString& page_file, const QString& message) {
  const QString header = run.ctx.allgemein.String(QStringLiteral("KontaktHeader"));
  ClassicPage page(run, page_file, header, header);
  ClassicHeading(page.file(), header);
  SubHeading(page.file(), message);
  page.Finish();
}

}  // namespace

void WriteClassicContactPages(ClassicRun& run) {
  WriteContactPage(run);
  WriteThanksPage(run, QStringLiteral("mail") + run.ctx.page_extension,
                  QStringLiteral("Vielen Dank für Ihre Mail!"));
  if (run.ctx.preview_mode)
    WriteThanksPage(run, QStringLiteral("nomail.htm"),
                    QStringLiteral("In der Vorschau kann Karvista keine Mails verschicken"));
}

}  // namespace karvista::generator
