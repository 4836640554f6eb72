#pragma once

#include <QString>
#include <vector>

namespace karvista::store {
class RecordSet;
class SiteDataModule;
struct SitePage;
}  // namespace karvista::store

namespace karvista::pictures {

// The documents for download of the current record of one free page or of the protected page,
// as the "+Datei" window shows and orders them. Document group 0..13 is free page 1..14, group
// 14 the protected page; the group is fixed for the object's life.
class DocumentList {
 public:
  // Throws karvista::Error for an unknown group or a table that is not open.
  DocumentList(store::SiteDataModule& data, int group);

  const store::SitePage& page_info() const { return *page_info_; }
  store::RecordSet& documents() const { return *documents_; }
  store::RecordSet& page() const { return *page_; }

  // On opening: a page record being entered is posted, so that its documents attach to a
  // stored record.
  void PreparePage();

  struct Entry {
    qint64 bookmark = 0;  // the record's bookmark in the document table
    QString path;         // `Datei-Pfad`
    QString text;         // `Text`
    qint64 size = 0;      // bytes of `Datei`
  };
  // The documents of the current page record in their order, read without their bytes and
  // without moving the cursor.
  std::vector<Entry> Entries() const;
  int count() const;
  int current_row() const;  // -1 when none

  bool CanMoveUp() const;
  bool CanMoveDown() const;
  // "Hoch" / "Runter": the current document changes places with its neighbour (the rows
  // exchange their contents); it stays current. False without a neighbour that way.
  bool MoveUp();
  bool MoveDown();

  // "+Dateien (n)" for the page's button after closing.
  QString ButtonCaption() const;

 private:
  const store::SitePage* page_info_ = nullptr;
  store::RecordSet* documents_ = nullptr;
  store::RecordSet* page_ = nullptr;
};

// The page of a document group; nullptr when none.
const store::SitePage* FindDocumentPage(int group);

}  // namespace karvista::pictures
