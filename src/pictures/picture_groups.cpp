#include "pictures/picture_groups.h"

#include <algorithm>

#include "store/site_catalogue.h"

namespace karvista::pictures {
namespace {

std::vector<PictureGroup> Build() {
  std::vector<PictureGroup> groups;
  for (const store::SitePage& page : store::SitePages())
    if (page.picture_group >= 0 && !page.picture_table.isEmpty())
      groups.push_back({page.picture_group, page.picture_table, page.table});
  std::sort(groups.begin(), groups.end(),
            [](const PictureGroup& a, const PictureGroup& b) { return a.number < b.number; });
  return groups;
}

}  // namespace

const std::vector<PictureGroup>& PictureGroups() {
  static const std::vector<PictureGroup> groups = Build();
  return groups;
}

const PictureGroup* FindPictureGroup(int number) {
  for (const PictureGroup& g : PictureGroups())
    if (g.number == number) return &g;
  return nullptr;
}

}  // namespace karvista::pictures
