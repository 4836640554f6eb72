#include "generator/html_text.h"
#include "generator/page_frame.h"
#include "store/site_fields.h"

namespace karvista::generator {

std::vector<NavEntry> ShownMenuEntries(const GenerationContext& ctx, bool with_groups) {
  std::vector<NavEntry> entries;
  int group = 0;
  for (const SiteRow& row : ctx.menu) {
    const int typ = row.Int(QStringLiteral("typ"));
    if (!row.Bool(QStringLiteral("aktiv")) && typ != 2) continue;
    NavEntry e;
    e.nr = row.Int(QStringLiteral("nr"));
    e.row = &row;
    if (with_groups && (typ == 0 || row.Bool(QStringLiteral("temphaupt")))) {
      e.kind = NavEntry::Kind::kHeading;
      e.group = ++group;
      entries.push_back(e);
      continue;
    }
    if (typ == 0) continue;
    e.group = group;
    if (typ == 3) {
      e.kind = NavEntry::Kind::kLink;
    } else {
      if (PageBaseName(e.nr).isEmpty()) continue;  // no desktop page of its own (termin)
      e.kind = NavEntry::Kind::kPage;
    }
    entries.push_back(e);
  }
  return entries;
}

namespace {

QString EntryLabel(const GenerationContext& ctx, const NavEntry& e) {
  if (ctx.layout_number == 4 && e.nr == store::page::kPrivacy &&
      ctx.lay.Int(QStringLiteral("ButtonBreiteQuermenu")) < 141)
    return QStringLiteral("Datenschutz-erklärung");
  return e.row->String(store::fields::kNeu);
}

QString PageTarget(const GenerationContext& ctx, int nr, const QString& root_prefix) {
  return ctx.SiteRef(root_prefix, PageBaseName(nr) + ctx.page_extension);
}

QString LinkLine(const GenerationContext& ctx, const NavEntry& e, const QString& label) {
  return BuildLinkEntry(ctx.link_templates, e.row->Int(QStringLiteral("ltyp")),
                        e.row->String(QStringLiteral("lurl")),
                        e.row->String(QStringLiteral("lkdnr")), label)
      .line;
}

}  // namespace

void WriteNavigation(GenerationContext& ctx, PageFile& file, const QString& root_prefix) {
  const bool grouped = ctx.layout_number == 3 || ctx.layout_number == 4;
  const std::vector<NavEntry> entries = ShownMenuEntries(ctx, grouped);
  if (ctx.layout_number == 4) {
    file.WriteLine(QStringLiteral("<div id=\"navbar\">"));
    file.WriteLine(QStringLiteral("<div id=\"main-menue\">"));
    file.WriteLine(QStringLiteral("<div id=\"multi_drop_menue\">"));
    file.WriteLine(QStringLiteral("<ul>"));
  } else {
    file.WriteLine(QStringLiteral("<div id=\"trenner\"></div>"));
    file.WriteLine(QStringLiteral("<div id=\"content\">"));
    file.WriteLine(QStringLiteral("<div id=\"left\">"));
    file.WriteLine(QStringLiteral("<div class=\"menue\">"));
    file.WriteLine(QStringLiteral("<ul id=\"menue\">"));
  }
  bool group_open = false;
  auto close_group = [&] {
    if (!group_open) return;
    file.WriteLine(QStringLiteral("</ul>"));
    file.WriteLine(QStringLiteral("</li>"));
    group_open = false;
  };
  for (const NavEntry& e : entries) {
    const QString label = EntryLabel(ctx, e);
    switch (e.kind) {
      case NavEntry::Kind::kHeading: {
        close_group();
        const QString g = QString::number(e.group);
        if (ctx.layout_number == 3) {
          file.WriteLine(QStringLiteral("<li><a href=\"#\" onclick=\"javascript:zeigen('submenue") +
                         g + QStringLiteral("' )\">") + Html(label) + QStringLiteral("</a>"));
          file.WriteLine(QStringLiteral("<ul id=\"submenue") + g +
                         QStringLiteral("\" class=\"submenue\">"));
        } else {
          file.WriteLine(QStringLiteral("<li><a href=\"#\">") + Html(label) +
                         QStringLiteral("</a>"));
          file.WriteLine(QStringLiteral("<ul>"));
        }
        group_open = true;
        break;
      }
      case NavEntry::Kind::kPage: {
        const QString start = QStringLiteral("<li><a href=\"") +
                              PageTarget(ctx, e.nr, root_prefix) + QStringLiteral("\">") +
                              Html(label) + QStringLiteral("</a>");
        file.WriteLine(group_open ? start : start + QStringLiteral("</li>"));
        break;
      }
      case NavEntry::Kind::kLink:
        file.WriteLine(LinkLine(ctx, e, label));
        break;
    }
  }
  close_group();
  file.WriteLine(QStringLiteral("</ul>"));
  file.WriteLine(QStringLiteral("</div>"));
  if (ctx.layout_number == 4) {
    file.WriteLine(QStringLiteral("</div>"));
    file.WriteLine(QStringLiteral("</div>"));
    file.WriteLine(QStringLiteral("<div id=\"content\">"));
    file.WriteLine(QStringLiteral("<div id=\"left\">"));
  }
}

LinkTarget TargetOfPageNumber(const GenerationContext& ctx, int ziel, const QString& root_prefix) {
  LinkTarget target;
  if (ziel < 0 || ziel >= store::page::kFirstHeading || ziel == store::page::kDrivers ||
      ziel == store::page::kAppointment)
    return target;
  if ((ziel >= 24 && ziel <= 33) || (ziel >= 44 && ziel <= 47)) {
    const SiteRow* row = ctx.MenuRow(ziel);
    if (!row) return target;
    const LinkEntry entry = BuildLinkEntry(
        ctx.link_templates, row->Int(QStringLiteral("ltyp")), row->String(QStringLiteral("lurl")),
        row->String(QStringLiteral("lkdnr")), row->String(QStringLiteral("Neu")));
    target.href = entry.href;
    target.window = entry.opens_script ? QStringLiteral("_self") : QStringLiteral("_blank");
    return target;
  }
  if (PageBaseName(ziel).isEmpty() || !ctx.IsPageActive(ziel)) return target;
  target.href = PageTarget(ctx, ziel, root_prefix);
  target.window = QStringLiteral("_self");
  return target;
}

}  // namespace karvista::generator
