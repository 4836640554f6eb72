#pragma once

#include <QString>
#include <vector>

namespace karvista::pictures {

// A page group that carries further pictures: its `PictureGroup` number, its picture table
// and the page table the pictures belong to (both as table file names, "wneu", "neu").
struct PictureGroup {
  int number = -1;
  QString picture_table;
  QString page_table;
};

// Every picture group, numbered 0..22: the vehicle groups, the free pages, the protected
// page, the gallery, and the start page last. Read from the site's catalogue, so a group
// named there is named nowhere else.
const std::vector<PictureGroup>& PictureGroups();
// nullptr for an unknown number.
const PictureGroup* FindPictureGroup(int number);

}  // namespace karvista::pictures
