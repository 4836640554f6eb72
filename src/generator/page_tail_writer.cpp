#include "base/text_helpers.h"
#include "generator/html_text.h"
#include "generator/page_frame.h"

namespace karvista::generator {
namespace {

void WriteContactBox(GenerationContext& ctx, PageFile& file) {
  const SiteRow& a = ctx.allgemein;
  const bool address = a.Bool(QStringLiteral("AdresseZeigen"));
  const bool hours = a.Bool(QStringLiteral("ZeitenZeigen"));
  if (!address && !hours) return;
  file.WriteLine(QStringLiteral("<div class=\"infoboxrechts\">"));
  if (address) {
    file.WriteLine(QStringLiteral("<h1 class=\"infoheader\">Kontakt</h1>"));
    file.WriteLine(QStringLiteral("<p class=\"bold\">") + a.Html(QStringLiteral("N1L")) +
                   QStringLiteral("<br />"));
    file.WriteLine(a.Html(QStringLiteral("N1R")) + QStringLiteral("</p>"));
    file.WriteLine(QStringLiteral("<p class=\"bold\">"));
    for (const char* field : {"N2", "N3", "T1", "T2", "T3"}) {
      const QString v = a.Html(QLatin1String(field));
      if (!v.isEmpty()) file.WriteLine(v + QStringLiteral("<br />"));
    }
    file.WriteLine(QStringLiteral("</p>"));
    const QString mail = ctx.kontakt.String(QStringLiteral("Email")).trimmed();
    if (!mail.isEmpty())
      file.WriteLine(QStringLiteral("<p><a href=\"mailto:") + Attr(mail) + QStringLiteral("\">") +
                     base::ObfuscateMailAddress(Html(mail)) + QStringLiteral("</a></p>"));
  }
  if (hours) {
    file.WriteLine(QStringLiteral("<p>Unsere Öffnungszeiten:<br />"));
    for (int i = 1; i <= 6; ++i) {
      const QString from_day = a.Html(QStringLiteral("VTag%1").arg(i));
      if (from_day.trimmed().isEmpty()) continue;
      const QString to_day = a.Html(QStringLiteral("BTag%1").arg(i));
      file.WriteLine(QStringLiteral("<span class=\"tage\">") + from_day);
      if (!to_day.trimmed().isEmpty()) file.WriteLine(QStringLiteral("-") + to_day);
      file.WriteLine(QStringLiteral("</span>"));
      file.WriteLine(QStringLiteral("<span class=\"von\">von</span>"));
      file.WriteLine(QStringLiteral("<span class=\"zeit\">") +
                     OpeningTime(a.Html(QStringLiteral("VZ%1").arg(i))) +
                     QStringLiteral("</span>"));
      file.WriteLine(QStringLiteral("<span class=\"strich\">-</span>"));
      file.WriteLine(QStringLiteral("<span class=\"zeit\">") +
                     OpeningTime(a.Html(QStringLiteral("BZ%1").arg(i))) +
                     QStringLiteral("</span>"));
      file.WriteLine(QStringLiteral("<br />"));
    }
    for (const char* field : {"Ftext", "Ftext2"}) {
      const QString v = a.Html(QLatin1String(field));
      if (!v.isEmpty()) file.WriteLine(v + QStringLiteral("<br />"));
    }
    file.WriteLine(QStringLiteral("</p>"));
  }
  file.WriteLine(QStringLiteral("</div>"));
}

}  // namespace

void PageTailWriter(GenerationContext& ctx, PageFile& file, const QString& root_prefix,
                    const QString& page_file) {
  file.WriteLine(QStringLiteral("</div>"));
  file.WriteLine(QStringLiteral("<div id=\"right\">"));
  WriteContactBox(ctx, file);
  WriteTeaserColumn(ctx, file, root_prefix, QStringLiteral("r"));
  for (int i = 0; i < 2; ++i) {
    file.WriteLine(QStringLiteral("</div>"));
    file.WriteLine(QStringLiteral("<div class=\"clearfloats\"></div>"));
  }
  file.WriteLine(QStringLiteral("<div id=\"footer\">"));
  file.WriteLine(QStringLiteral("<div id=\"subnavigation\">"));
  file.WriteLine(QStringLiteral("<ul>"));
  file.WriteLine(QStringLiteral("<li class=\"subnavi\">(c) ") + QString::number(ctx.Year()) +
                 QLatin1Char(' ') + ctx.allgemein.Html(QStringLiteral("N1L")) + QLatin1Char(' ') +
                 ctx.allgemein.Html(QStringLiteral("N1R")) + QStringLiteral("</li>"));
  const struct {
    const char* name;
    const char* label;
  } items[] = {{"index", "Startseite"},
               {"sitemap", "Sitemap"},
               {"meinung", "Kontakt"},
               {"datenschutz", "Datenschutzerklärung"},
               {"impressum", "Impressum"}};
  for (const auto& item : items) {
    file.WriteLine(QStringLiteral("<li class=\"subnavi\"><a href=\"") +
                   ctx.SiteRef(root_prefix, QLatin1String(item.name) + ctx.page_extension) +
                   QStringLiteral("\">") + QString::fromUtf8(item.label) +
                   QStringLiteral("</a></li>"));
  }
  if (!ctx.preview_mode && ctx.mobile_counterpart) {
    file.WriteLine(QStringLiteral("<?php"));
    file.WriteLine(QStringLiteral("if( $force_desktop == 'true' ){"));
    file.WriteLine(QStringLiteral("  echo '<li class=\"subnavi\"><a href=\"/mobil/") + page_file +
                   QStringLiteral("?view=mobil\">Mobile Ansicht</a></li>';"));
    file.WriteLine(QStringLiteral("}"));
    file.WriteLine(QStringLiteral("?>"));
  }
  file.WriteLine(QStringLiteral("</ul>"));
  file.WriteLine(QStringLiteral("</div>"));
  file.WriteLine(QStringLiteral("</div>"));
  file.WriteLine(QStringLiteral("</div>"));
  if (!ctx.preview_mode) file.WriteLine(QStringLiteral("<?php include 'sitefooter.php';?>"));
  file.WriteLine(QStringLiteral("</body>"));
  file.WriteLine(QStringLiteral("</html>"));
}

}  // namespace karvista::generator
