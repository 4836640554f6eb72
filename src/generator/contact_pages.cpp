#include "generator/contact_pages.h"

#include "generator/html_text.h"
#include "generator/page_frame.h"
#include "generator/server_files.h"

namespace karvista::generator {
namespace {

const QString kStar = QStringLiteral("<span style=\"color:#da2128;\"><sup>*</sup></span>");
const QString kClear = QStringLiteral("<DIV class=\"clearfloats\"></DIV>");

// One line of a validation function: the field must not be empty.
QString Check(const char* field, const QString& label) {
  const QString f = QLatin1String(field);
  return QStringLiteral("if (theForm.") + f +
         QStringLiteral(".value == \"\"){alert(\"Bitte geben Sie einen Wert in das Feld \\\"") +
         label + QStringLiteral("\\\" ein.\");theForm.") + f +
         QStringLiteral(".focus();return (false);}");
}

// A labelled text input; the label carries the red asterisk when the field is required.
void Input(PageFile& f, const char* id, const QString& label, bool required,
           const QString& attributes = QString()) {
  const QString i = QLatin1String(id);
  f.WriteLine(QStringLiteral("<LABEL for=") + i + QLatin1Char('>') + label +
              (required ? kStar : QString()) + QStringLiteral("</LABEL>"));
  f.WriteLine(QStringLiteral("<INPUT id=") + i + attributes + QStringLiteral(" name=") + i +
              QLatin1Char('>') + kClear);
}

void TextArea(PageFile& f, const QString& label) {
  f.WriteLine(QStringLiteral("<LABEL for=text>") + label + kStar + QStringLiteral("</LABEL>"));
  f.WriteLine(QStringLiteral("<TEXTAREA id=text name=text rows=3 cols=25></TEXTAREA>"));
}

void Buttons(PageFile& f) {
  f.WriteLine(QStringLiteral("<span style=\"color:#da2128;\"><sup>*</sup>=Pflichtfelder</span>"));
  f.WriteLine(
      QStringLiteral("<DIV class=kontaktbutton><INPUT class=button type=submit value=Abschicken "
                     "name=send_contact_partner>"));
  f.WriteLine(
      QStringLiteral("<INPUT class=button type=reset value=Zurücksetzen name=reset></DIV><br />"));
}

void Hidden(PageFile& f, const char* name, const QString& value) {
  f.WriteLine(QStringLiteral("<input type=\"hidden\" name=\"") + QLatin1String(name) +
              QStringLiteral("\" value=\"") + Attr(value) + QStringLiteral("\">"));
}

void PrivacyParagraphs(PageFile& f, bool order) {
  for (const QString& sentence : ContactPrivacySentences(order))
    f.WriteLine(QStringLiteral("<P>") + sentence + QStringLiteral("</P>"));
}

void GeneralForm(GenerationContext& ctx, PageFile& f, const QString& action, bool parts) {
  const QString anfrage = ctx.kontakt.String(QStringLiteral("Anfrage"));
  f.WriteLine(QStringLiteral("<FORM method=\"POST\" action=\"") + action +
              QStringLiteral("\" onsubmit=\"return Form_Validator(this)\" name=\"Form\">"));
  f.WriteLine(QStringLiteral("<h2 class=\"u2\">") + Html(anfrage) + QStringLiteral("</h2>"));
  f.WriteLine(QStringLiteral("<FIELDSET class=kontaktform>"));
  f.WriteLine(QStringLiteral("<LABEL for=anrede>Betreff:") + kStar + QStringLiteral("</LABEL>"));
  // The id ties the list to its label for screen readers.
  f.WriteLine(QStringLiteral("<select size=\"1\" name=\"betreff\" tabindex=\"1\" id=\"anrede\">"));
  f.WriteLine(QStringLiteral("<option selected>Bitte wählen Sie den Betreff Ihrer Mail</option>"));
  for (const SiteRow& row : ctx.source.Rows(QStringLiteral("betreff")))
    f.WriteLine(QStringLiteral("<option>") + row.Html(QStringLiteral("Text")) +
                QStringLiteral("</option>"));
  f.WriteLine(QStringLiteral("</select>"));
  f.WriteLine(QStringLiteral("<br />"));
  Input(f, "name", QStringLiteral("Name:"), true);
  Input(f, "mail", QStringLiteral("Email:"), true);
  TextArea(f, QStringLiteral("Text an uns:"));
  f.WriteLine(QStringLiteral("</FIELDSET>"));
  Buttons(f);
  Hidden(f, "empfaenger", ctx.settings.customer_number);
  Hidden(f, "grund", anfrage);
  Hidden(f, "endung", ctx.page_extension);
  if (!parts) {
    f.WriteLine(QStringLiteral("<FIELDSET class=kontaktform>"));
    f.WriteLine(QStringLiteral("<LEGEND>Datenschutzerklärung</LEGEND>"));
    PrivacyParagraphs(f, false);
    f.WriteLine(QStringLiteral("</FIELDSET>"));
  }
  // The general form is closed before the parts form begins: forms cannot nest.
  f.WriteLine(QStringLiteral("</FORM>"));
}

void PartsForm(GenerationContext& ctx, PageFile& f, const QString& action) {
  const QString heading = ctx.kontakt.String(QStringLiteral("Teileanfrage"));
  f.WriteLine(QStringLiteral("<hr />"));
  f.WriteLine(QStringLiteral("<DIV class=\"clearfloats\"><br /></DIV>"));
  f.WriteLine(QStringLiteral("<form method=\"POST\" action=\"") + action +
              QStringLiteral("\" onsubmit=\"return Form_Validator2(this)\" name=\"FormT\">"));
  f.WriteLine(QStringLiteral("<h2 class=\"u2\">") + Html(heading) + QStringLiteral("</h2>"));
  f.WriteLine(QStringLiteral("<FIELDSET class=kontaktform>"));
  Input(f, "s2", QStringLiteral("Schlüsselnr. Feld 2(Alt)<br />Feld 2.1(Neu)"), true,
        QStringLiteral(" size=6"));
  Input(f, "s3", QStringLiteral("Schlüsselnr. Feld 3(Alt)<br />Feld 2.2(Neu)"), true,
        QStringLiteral(" size=6"));
  Input(f, "hersteller", QStringLiteral("Hersteller"), false);
  Input(f, "typ", QStringLiteral("Typ"), false);
  Input(f, "fi", QStringLiteral("Fhrzg-IdentNr."), false);
  Input(f, "kw", QStringLiteral("KW"), false);
  Input(f, "ccm", QStringLiteral("Hubraum"), false);
  Input(f, "edat", QStringLiteral("Erstzulassung"), false, QStringLiteral(" size=10"));
  Input(f, "name", QStringLiteral("Name"), true);
  Input(f, "mail", QStringLiteral("Email"), true);
  Input(f, "strasse", QStringLiteral("Strasse"), true);
  f.WriteLine(QStringLiteral("<LABEL for=plz>PLZ und Ort:") + kStar + QStringLiteral("</LABEL>"));
  f.WriteLine(QStringLiteral("<INPUT class=plz id=plz maxLength=5 name=plz><INPUT class=ort id=ort "
                             "name=ort aria-label=Ort>") +
              kClear);
  Input(f, "tel", QStringLiteral("Tel. tagsüber"), true);
  TextArea(f, QStringLiteral("Notiz:"));
  f.WriteLine(QStringLiteral("</FIELDSET>"));
  Buttons(f);
  Hidden(f, "empfaenger", ctx.settings.customer_number);
  Hidden(f, "grund", heading);
  Hidden(f, "endung", ctx.page_extension);
  f.WriteLine(QStringLiteral("<input type=\"hidden\" name=\"mailtyp\" value=\"Bestellung\">"));
  f.WriteLine(QStringLiteral("<h2 class=\"u2\">Datenschutzerklärung</h2>"));
  PrivacyParagraphs(f, true);
  f.WriteLine(QStringLiteral("</form>"));
}

void WriteContactPage(GenerationContext& ctx) {
  const QString page_file = QStringLiteral("meinung") + ctx.page_extension;
  const QString header = ctx.allgemein.String(QStringLiteral("KontaktHeader"));
  const QString action =
      ctx.preview_mode ? QStringLiteral("nomail.htm") : QStringLiteral("qv2mail.php");
  PageFile f(ctx.OutputPath(page_file));
  if (!ctx.preview_mode) AddSitemapEntry(ctx, page_file, QStringLiteral("0.1"));
  ctx.keywords.clear();
  for (const SiteRow& row : ctx.source.Rows(QStringLiteral("betreff"))) {
    const QString text = row.String(QStringLiteral("Text"));
    if (!text.isEmpty()) ctx.keywords << text;
  }
  PageHeadWriter(ctx, f, header, page_file, 23, true, QString());
  f.WriteLine(QStringLiteral("<div class=\"inhalt\">"));
  if (!header.isEmpty())
    f.WriteLine(QStringLiteral("<h1 class=\"u1\">") + Html(header) + QStringLiteral("</h1>"));
  const QString intro = ctx.kontakt.String(QStringLiteral("KontaktText"));
  if (!intro.isEmpty()) {
    f.WriteLine(QStringLiteral("<div class=\"bold\">"));
    for (const QString& line : FormattedTextLines(intro)) f.WriteLine(line);
    f.WriteLine(QStringLiteral("</div>"));
  }
  WriteContactFormValidators(f);
  const bool parts = ctx.kontakt.Bool(QStringLiteral("Teile"));
  GeneralForm(ctx, f, action, parts);
  if (parts) PartsForm(ctx, f, action);
  f.WriteLine(QStringLiteral("</div>"));
  PageTailWriter(ctx, f, QString(), page_file);
  f.Close();
}

// The thank-you page and the preview's stand-in for the mail script share the frame.
void WriteNotePage(GenerationContext& ctx, const QString& page_file, const QString& box_class,
                   bool with_heading, const QString& text) {
  const QString header = ctx.allgemein.String(QStringLiteral("KontaktHeader"));
  PageFile f(ctx.OutputPath(page_file));
  PageHeadWriter(ctx, f, header, page_file, 23, true, QString());
  f.WriteLine(QStringLiteral("<div class=\"") + box_class + QStringLiteral("\">"));
  if (with_heading && !header.isEmpty())
    f.WriteLine(QStringLiteral("<h1 class=\"u1\">") + Html(header) + QStringLiteral("</h1>"));
  f.WriteLine(QStringLiteral("<h2 class=\"u2\">") + text + QStringLiteral("</h2>"));
  f.WriteLine(QStringLiteral("</div>"));
  PageTailWriter(ctx, f, QString(), page_file);
  f.Close();
}

}  // namespace

void WriteContactFormValidators(PageFile& f) {
  f.WriteLine(QStringLiteral("<script Language=\"JavaScript\"><!--"));
  f.WriteLine(QStringLiteral("function Form_Validator(theForm)"));
  f.WriteLine(QStringLiteral("{"));
  f.WriteLine(QStringLiteral(
      "if (theForm.betreff.selectedIndex < 0){alert(\"Wählen Sie eine der \\\"Betreff\\\"-"
      "Optionen.\");theForm.betreff.focus();return (false);}"));
  f.WriteLine(QStringLiteral(
      "if (theForm.betreff.selectedIndex == 0){alert(\"Die erste \\\"Betreff\\\"-Option ist "
      "keine gültige Wahl. Wählen Sie eine der anderen Optionen.\");theForm.betreff.focus();"
      "return (false);}"));
  f.WriteLine(Check("name", QStringLiteral("Name")));
  f.WriteLine(Check("mail", QStringLiteral("Email")));
  f.WriteLine(Check("text", QStringLiteral("Text an uns")));
  f.WriteLine(QStringLiteral("return (true);"));
  f.WriteLine(QStringLiteral("}"));
  f.WriteLine(QStringLiteral("function Form_Validator2(theForm)"));
  f.WriteLine(QStringLiteral("{"));
  f.WriteLine(Check("s2", QStringLiteral("Schlüsselnummern Feld 2")));
  f.WriteLine(Check("s3", QStringLiteral("Schlüsselnummern Feld 3")));
  f.WriteLine(Check("name", QStringLiteral("Ihr Name")));
  f.WriteLine(Check("mail", QStringLiteral("Ihre E-Mailadresse")));
  f.WriteLine(Check("strasse", QStringLiteral("Straße")));
  f.WriteLine(Check("plz", QStringLiteral("PLZ")));
  f.WriteLine(Check("ort", QStringLiteral("Ort")));
  f.WriteLine(Check("tel", QStringLiteral("Tel. tagsüber für Rückfragen")));
  f.WriteLine(Check("text", QStringLiteral("Notiz:")));
  f.WriteLine(QStringLiteral("return (true);"));
  f.WriteLine(QStringLiteral("}"));
  f.WriteLine(QStringLiteral("//--></script>"));
}

QStringList ContactPrivacySentences(bool order) {
  const QString matter = order ? QStringLiteral("Bestellung") : QStringLiteral("Anfrage");
  return {QStringLiteral("Die von Ihnen ") +
              (order ? QStringLiteral("zur Bestellung ") : QString()) +
              QStringLiteral("übermittelten Daten behandeln wir entsprechend den gesetzlichen "
                             "Bestimmungen streng vertraulich."),
          QStringLiteral("Eine unberechtigte Weitergabe an Dritte erfolgt nicht!"),
          QStringLiteral("Wir verarbeiten und nutzen Ihre persönlichen Daten, soweit dies zur "
                         "Bearbeitung, Durchführung und Abwicklung Ihrer ") +
              matter + QStringLiteral(" erforderlich ist.")};
}

void WriteContactPages(GenerationContext& ctx) {
  WriteContactPage(ctx);
  WriteNotePage(ctx, QStringLiteral("mail") + ctx.page_extension, QStringLiteral("inhalt"), true,
                QStringLiteral("Vielen Dank für Ihre Mail!"));
  if (ctx.preview_mode)
    WriteNotePage(ctx, QStringLiteral("nomail.htm"), QStringLiteral("haupttext"), false,
                  QStringLiteral("In der Vorschau kann Karvista keine Mails verschicken"));
}

}  // namespace karvista::generator
