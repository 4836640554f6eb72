#include "base/text_helpers.h"
#include "generator/content_pages.h"
#include "generator/html_text.h"
#include "generator/page_frame.h"
#include "generator/server_files.h"
#include "richtext/rtf_reader.h"

namespace karvista::generator {
namespace {

const char kOwner[] = "Inhaber: ";
const char kCourt[] = "Registergericht: ";
const char kRegister[] = "Registernummer: ";
const char kPartners[] = "Vertretungsberechtigte Gesellschafter: ";
const char kDirector[] = "Vertretungsberechtigter Geschäftsführer: ";
const char kGeneralPartner[] = "Persönlich haftende Gesellschafterin: ";
const char kChamber[] = "Zuständige Kammer: ";
const char kProfession[] = "Berufsbezeichnung: ";

struct LegalForm {
  const char* name;
  const char* suffix;
  const char* labels[5];  // labels of the lines Z2 .. Z6; null = line not shown
  bool craftsman;
};

const LegalForm kLegalForms[] = {
    {"sonstige Rechtsform", "", {}, false},
    {"freie Berufe", "", {nullptr, nullptr, kOwner}, false},
    {"Einzelunternehmer", " (Einzelunternehmer)", {nullptr, nullptr, kOwner}, false},
    {"Einzelkaufmann", " (Einzelkaufmann)", {nullptr, nullptr, kOwner}, false},
    {"Einzelkaufmann (eingetragen im Register)",
     " (Eingetragener Kaufmann)",
     {kCourt, kRegister, kOwner},
     false},
    {"GbR (ohne Pflichtmitgliedschaft)", " (Gesellschaft bürgerlichen Rechts)", {kPartners}, false},
    {"GbR im Handelsregister",
     " (Gesellschaft bürgerlichen Rechts)",
     {kPartners, kCourt, kRegister},
     false},
    {"OHG (ohne Pflichtmitgliedschaft)",
     " (Offene Handelsgesellschaft)",
     {kPartners, kCourt, kRegister},
     false},
    {"KG", " (Kommanditgesellschaft)", {kPartners, kCourt, kRegister}, false},
    {"GmbH (ohne reglementierte Berufe)",
     " (Gesellschaft mit beschränkter Haftung)",
     {kDirector, kCourt, kRegister},
     false},
    {"UG (haftungsbeschränkt) (ohne reglementierte Berufe)",
     " (Unternehmergesellschaft (haftungsbeschränkt))",
     {kDirector, kCourt, kRegister},
     false},
    {"GmbH & Co. KG", " (GmbH & Co. KG)", {kGeneralPartner, kDirector, kCourt, kRegister}, false},
    {"Handwerker mit Meisterbrief als Einzelperson",
     " Einzelgewerbetreibender (Handwerker mit Meisterbrief als Einzelperson)",
     {kChamber, kProfession, kOwner},
     true},
    {"Handwerker mit Meisterbrief in GbR",
     " (Gesellschaft bürgerlichen Rechts)",
     {kPartners, kChamber, kProfession},
     true},
    {"Handwerker mit Meisterbrief in OHG",
     " (Offene Handelsgesellschaft)",
     {kPartners, kChamber, kProfession},
     true},
    {"Handwerker mit Meisterbrief in GmbH",
     " (Gesellschaft mit beschränkter Haftung)",
     {kDirector, kCourt, kRegister, kChamber, kProfession},
     true},
    {"Handwerker mit Meisterbrief in UG (haftungsbeschränkt)",
     " (Unternehmergesellschaft (haftungsbeschränkt))",
     {kDirector, kCourt, kRegister, kChamber, kProfession},
     true},
    {"Handwerker mit Meisterbrief in Ltd.",
     " (Limited)",
     {kDirector, kCourt, kRegister, kChamber, kProfession},
     true},
};

const LegalForm* FindLegalForm(const QString& name) {
  const QString n = name.trimmed();
  for (const LegalForm& form : kLegalForms) {
    if (n == QString::fromUtf8(form.name)) return &form;
  }
  return nullptr;
}

void Line(PageFile& f, const QString& s) { f.WriteLine(s); }

}  // namespace

QString LegalFormSuffix(const QString& legal_form) {
  const LegalForm* form = FindLegalForm(legal_form);
  return form ? QString::fromUtf8(form->suffix) : QString();
}

QStringList ImprintLines(const GenerationContext& ctx, const QString& line_break) {
  const SiteRow& a = ctx.allgemein;
  QStringList lines;
  const QString legal_form = a.String(QStringLiteral("Typ"));
  const LegalForm* form = FindLegalForm(legal_form);
  lines << a.Html(QStringLiteral("Firma")) + LegalFormSuffix(legal_form) + line_break;
  for (const char* field : {"N2", "N3", "T1", "T2", "T3"}) {
    const QString v = a.Html(QLatin1String(field));
    if (!v.isEmpty()) lines << v + line_break;
  }
  const QString mail = ctx.kontakt.String(QStringLiteral("Email")).trimmed();
  if (!mail.isEmpty())
    lines << QStringLiteral("Mail: ") + base::ObfuscateMailAddress(Html(mail)) + line_break;
  if (form) {
    bool any = false;
    for (int i = 0; i < 5; ++i) {
      if (!form->labels[i]) continue;
      const QString value = a.Html(QStringLiteral("Z%1").arg(i + 2));
      if (value.trimmed().isEmpty()) continue;
      if (!any) lines << line_break;
      any = true;
      QString text = QString::fromUtf8(form->labels[i]) + value;
      if (form->labels[i] == kProfession)
        text += QStringLiteral(" (verliehen in der Bundesrepublik Deutschland)");
      lines << text + line_break;
    }
  }
  const struct {
    const char* field;
    const char* label;
    bool own_line;  // the label stands on a line of its own above the value
  } numbers[] = {
      {"USID", "Umsatzsteuer-Identifikationsnummer gemäß § 27 a Umsatzsteuergesetz:", true},
      {"WINr", "Wirtschafts-Identifikationsnummer gemäß § 139c Abgabenordnung:", true},
      {"InV", "Inhaltlich Verantwortlicher gemäß § 55 Abs. 2 RStV: ", false}};
  for (const auto& item : numbers) {
    const QString v = a.Html(QLatin1String(item.field));
    if (v.trimmed().isEmpty()) continue;
    lines << line_break;
    lines << QString::fromUtf8(item.label) + (item.own_line ? line_break : QString()) + v +
                 line_break;
  }
  const QString free_text = a.String(QStringLiteral("ImS"));
  if (!free_text.isEmpty()) {
    lines << line_break;
    for (const QString& line : MemoLines(free_text)) lines << line + line_break;
  }
  if (form && form->craftsman) {
    lines << line_break;
    lines
        << QStringLiteral(
               "Berufsrechtliche Regelungen: Gesetz zur Ordnung des Handwerks (Handwerksordnung), "
               "nachzulesen unter http://www.gesetze-im-internet.de/hwo/") +
               line_break;
  }
  lines << line_break;
  lines << QStringLiteral(
      "Haftungshinweis: Wir prüfen die Inhalte verlinkter Seiten sorgfältig, übernehmen für "
      "Inhalte externer Links aber keine Haftung. Für den Inhalt der verlinkten Seiten sind "
      "allein deren Betreiber verantwortlich.");
  return lines;
}

QStringList PrivacyLines(const GenerationContext& ctx) {
  return HtmlLines(richtext::PlainTextOfMemo(ctx.allgemein.String(QStringLiteral("ds"))));
}

void WriteImprintPage(GenerationContext& ctx) {
  const QString page_file = QStringLiteral("impressum") + ctx.page_extension;
  ctx.keywords.clear();
  if (!ctx.preview_mode) AddSitemapEntry(ctx, page_file, QStringLiteral("0.1"));
  PageFile f(ctx.OutputPath(page_file));
  PageHeadWriter(ctx, f, QStringLiteral("Impressum"), page_file, 36, false, QString());
  Line(f, QStringLiteral("<div class=\"inhalt\">"));
  Line(f, QStringLiteral("<h1 class=\"u1\">Impressum</h1>"));
  Line(f, QStringLiteral("<p style=\"text-align:left;\">"));
  for (const QString& line : ImprintLines(ctx, QStringLiteral("<br />"))) Line(f, line);
  Line(f, QStringLiteral("</p>"));
  Line(f, QStringLiteral("</div>"));
  PageTailWriter(ctx, f, QString(), page_file);
  f.Close();
}

void WritePrivacyPage(GenerationContext& ctx) {
  const QString page_file = QStringLiteral("datenschutz") + ctx.page_extension;
  ctx.keywords.clear();
  PageFile f(ctx.OutputPath(page_file));
  PageHeadWriter(ctx, f, QStringLiteral("Datenschutzerklärung"), page_file, 37, false, QString());
  Line(f, QStringLiteral("<div class=\"inhalt\">"));
  Line(f, QStringLiteral("<h1 class=\"u1\">Datenschutzerklärung</h1>"));
  Line(f, QStringLiteral("<p style=\"text-align:left;\">"));
  for (const QString& line : PrivacyLines(ctx)) Line(f, line + QStringLiteral("<br />"));
  Line(f, QStringLiteral("</p>"));
  Line(f, QStringLiteral("</div>"));
  PageTailWriter(ctx, f, QString(), page_file);
  f.Close();
}

namespace {

// The error page and the sitemap page have no mobile page: they name none.
struct WithoutMobilePage {
  explicit WithoutMobilePage(GenerationContext& ctx) : ctx_(ctx) {
    ctx_.mobile_counterpart = false;
  }
  ~WithoutMobilePage() { ctx_.mobile_counterpart = true; }
  GenerationContext& ctx_;
};

}  // namespace

void WriteErrorPage(GenerationContext& ctx) {
  const WithoutMobilePage no_mobile(ctx);
  const QString page_file = QStringLiteral("404") + ctx.page_extension;
  ctx.keywords.clear();
  PageFile f(ctx.OutputPath(page_file));
  PageHeadWriter(ctx, f, QStringLiteral("Seite nicht gefunden"), page_file, 0, false, QString());
  Line(f, QStringLiteral("<div class=\"inhalt\">"));
  Line(f, QStringLiteral("<h1>Error 404 - Seite nicht gefunden</h1><p>"));
  Line(f, QStringLiteral("<h2>Die von Ihnen gewünschte Seite existiert leider nicht</h2>"));
  Line(f, QStringLiteral("</p>"));
  // No outside link-correction script: the page offers the way back to the start page.
  Line(f, QStringLiteral("<p><a href=\"") +
              ctx.SiteRef(QString(), QStringLiteral("index") + ctx.page_extension) +
              QStringLiteral("\">Zur Startseite</a></p>"));
  Line(f, QStringLiteral("</div>"));
  PageTailWriter(ctx, f, QString(), page_file);
  f.Close();
}

void WriteSitemapPage(GenerationContext& ctx) {
  const WithoutMobilePage no_mobile(ctx);
  const QString page_file = QStringLiteral("sitemap") + ctx.page_extension;
  ctx.keywords.clear();
  PageFile f(ctx.OutputPath(page_file));
  PageHeadWriter(ctx, f, QStringLiteral("Sitemap"), page_file, 0, true, QString());
  Line(f, QStringLiteral("<div class=\"inhalt\">"));
  Line(f, QStringLiteral("<h1 class=\"u1\">Sitemap</h1>"));
  Line(f, QStringLiteral("<ul class=\"sitemap\">"));
  const bool grouped = ctx.layout_number == 3 || ctx.layout_number == 4;
  bool open = false;
  for (const NavEntry& e : ShownMenuEntries(ctx, grouped)) {
    const QString label = e.row->Html(QStringLiteral("Neu"));
    if (e.kind == NavEntry::Kind::kHeading) {
      if (open) {
        Line(f, QStringLiteral("</ul>"));
        Line(f, QStringLiteral("</li>"));
      }
      Line(f, QStringLiteral("<li>") + label);
      Line(f, QStringLiteral("<ul>"));
      open = true;
    } else if (e.kind == NavEntry::Kind::kPage) {
      Line(f, QStringLiteral("<li><a href=\"") + PageBaseName(e.nr) + ctx.page_extension +
                  QStringLiteral("\">") + label + QStringLiteral("</a></li>"));
    }
  }
  if (open) {
    Line(f, QStringLiteral("</ul>"));
    Line(f, QStringLiteral("</li>"));
  }
  Line(f, QStringLiteral("</ul>"));
  Line(f, QStringLiteral("</div>"));
  PageTailWriter(ctx, f, QString(), page_file);
  f.Close();
}

}  // namespace karvista::generator
