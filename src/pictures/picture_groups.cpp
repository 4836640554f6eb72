#include "pictures/picture_groups.h"

#include "store/schema.h"

namespace karvista::pictures {
namespace {

std::vector<PictureGroup> Build() {
  std::vector<PictureGroup> groups;
  PictureGroup home;
  for (const store::TableDef& def : store::SiteTables()) {
    if (def.kind != store::TableKind::kDetail || !def.Field(QStringLiteral("Bild"))) continue;
    PictureGroup g{0, def.name, def.master};
    // The start page's pictures came last, after the gallery; their number says so.
    if (def.master == QStringLiteral("home"))
      home = g;
    else
      groups.push_back(g);
  }
  if (!home.picture_table.isEmpty()) groups.push_back(home);
  for (size_t i = 0; i < groups.size(); ++i) groups[i].number = static_cast<int>(i);
  return groups;
}

}  // namespace

const std::vector<PictureGroup>& PictureGroups() {
  static const std::vector<PictureGroup> groups = Build();
  return groups;
}

const PictureGroup* FindPictureGroup(int number) {
  const auto& groups = PictureGroups();
  if (number < 0 || number >= static_cast<int>(groups.size())) return nullptr;
  return &groups[number];
}

}  // namespace karvista::pictures
