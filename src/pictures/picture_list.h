#pragma once

#include <QString>
#include <vector>

#include "pictures/picture_groups.h"

namespace karvista::store {
class RecordSet;
class SiteDataModule;
}  // namespace karvista::store

namespace karvista::pictures {

// The further pictures of the current page record of one picture group, as the "+Bilder"
// window shows and orders them. The group is fixed for the object's life.
class PictureList {
 public:
  // Throws karvista::Error for an unknown group or a table that is not open.
  PictureList(store::SiteDataModule& data, int group);

  const PictureGroup& group() const { return group_; }
  store::RecordSet& pictures() const { return *pictures_; }
  store::RecordSet& page() const { return *page_; }

  // On opening: a page record being entered is posted, so that its pictures attach to a
  // stored record.
  void PreparePage();

  struct Entry {
    qint64 bookmark = 0;  // the record's bookmark in the picture table
    QString path;         // `Bild-Pfad`
    int width = 0;
    int height = 0;
  };
  // The pictures of the current page record in their order, read without any picture bytes
  // and without moving the cursor.
  std::vector<Entry> Entries() const;
  int count() const;
  // The row of the current picture, -1 when none.
  int current_row() const;

  bool CanMoveUp() const;
  bool CanMoveDown() const;
  // "Hoch" / "Runter": the current picture changes places with its neighbour. The pictures
  // of one record share one `MID`, so the two rows exchange their contents (both marked
  // dirty) in one transaction; the moved picture stays current. False when there is no
  // neighbour that way.
  bool MoveUp();
  bool MoveDown();

  // "+Bilder (n)" for the page's button after closing.
  QString ButtonCaption() const;

 private:
  bool Move(int delta);

  PictureGroup group_;
  store::RecordSet* pictures_ = nullptr;
  store::RecordSet* page_ = nullptr;
};

}  // namespace karvista::pictures
