#include "generator/menu_lookup.h"

namespace karvista::generator {
namespace {

SiteRow FindRow(const SiteSource& source, const QString& field, const QVariant& value) {
  for (const SiteRow& row : source.Rows(QStringLiteral("menu"))) {
    const QVariant v = row.Value(field);
    if (value.typeId() == QMetaType::Int ? row.Int(field, -100000) == value.toInt()
                                         : v.toString() == value.toString())
      return row;
  }
  return SiteRow();
}

}  // namespace

bool IsPageActive(const SiteSource& source, int nr, MenuLinkInfo* info) {
  const SiteRow row = FindRow(source, QStringLiteral("nr"), nr);
  if (!row.IsValid()) return false;
  if (info) {
    info->ltyp = row.Int(QStringLiteral("ltyp"));
    info->lurl = row.String(QStringLiteral("lurl"));
    info->lkdnr = row.String(QStringLiteral("lkdnr"));
  }
  return row.Bool(QStringLiteral("aktiv"));
}

QString MenuLabel(const SiteSource& source, int nr) {
  return FindRow(source, QStringLiteral("nr"), nr).String(QStringLiteral("Neu"));
}

QString MenuLabelByOrg(const SiteSource& source, const QString& org) {
  return FindRow(source, QStringLiteral("Org"), org).String(QStringLiteral("Neu"));
}

}  // namespace karvista::generator
