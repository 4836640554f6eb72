#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace karvista::publish {

// What publishing needs of the generation run (GeneratorSiteGeneration binds the generator).
class SiteGeneration {
 public:
  virtual ~SiteGeneration() = default;
  // Deletes the generated files of SiteDirectory (and only those).
  virtual void ClearSiteDirectory() = 0;
  // After a publication: takes the generated files out of SiteDirectory as
  // ClearSiteDirectory does, but keeps them for the next publication (PutSiteAside).
  virtual void PutSiteAside() { ClearSiteDirectory(); }
  // Before a publication generates: puts back what the last one kept (TakeSiteBack).
  virtual void TakeSiteBack() {}
  // Writes the whole site in its publishing form (PreviewMode cleared) into SiteDirectory.
  // Throws karvista::Error.
  virtual void GenerateSite(const QString& start_page) = 0;
  // True when the settings now name another site address than the one the last GenerateSite
  // wrote into the pages (the account data of the publication brought it); false when they
  // name none.
  virtual bool AddressChangedSinceGenerated() const { return false; }
  // Runs change, a change of the tables that leaves every picture as it is (the clearing of
  // the upload marks), so that the next run still knows the pictures it read.
  virtual void KeepPicturesAcross(const std::function<void()>& change) { change(); }
};

// A row of a table, by the engine's row number.
struct RowRef {
  QString table;
  qint64 rowid = 0;
};

// One picture slot of a record: its dirty flag, "Bild-Pfad" and whether "Bild" holds data.
struct PictureSlot {
  bool dirty = false;
  QString path;
  bool has_picture = false;
  bool sendable() const { return dirty && !path.isEmpty() && has_picture; }
  // The row's own flag, also where the site does not show the row (dirty is false then), and
  // the row: a changed picture that does not go up keeps the flag for a later publication.
  bool row_dirty = false;
  RowRef row;
};

// One record of a table with pictures: the main picture and the further pictures of its
// picture table (detail rows with the record's MID, in their order).
struct PictureRecord {
  PictureSlot main;
  std::vector<PictureSlot> further;
};

// A table as TransferChangedPictures walks it, in table order. Every record counts for the
// running number, as the generator numbers the picture files; a record the site does not show
// (parked) stays in the list with slots that are not sendable.
struct PictureTable {
  QString prefix;               // "home-", "top3-", "logo"
  bool numbered = true;         // false: the one picture is called prefix + extension
  bool has_main = true;         // false for bg1.adt: only further pictures
  bool protected_area = false;  // tops1.adt: sent from and to gesichert/images
  std::vector<PictureRecord> records;
};

// A row of a file table (dtop1 .. dtop14, dtops1).
struct FileRow {
  bool dirty = false;
  QString path;  // "Datei-Pfad"
  bool has_file = false;
  bool protected_area = false;  // dtops1: sent from and to gesichert/data
  bool row_dirty = false;       // as in PictureSlot
  RowRef row;
};

// What publishing and restoring need of the data module (DataModuleSiteTables binds it).
class SiteTables {
 public:
  virtual ~SiteTables() = default;
  // The picture tables of the transfer table, in its order: lay (logo, bga, bgk, bgi, bgg),
  // anfahrt, home, uh, team, serl, tl, tr, link, neu, tz, nz, uf, jahr, geb, top1..top14,
  // bg1, tops1.
  virtual std::vector<PictureTable> PictureTables() = 0;
  virtual std::vector<FileRow> FileRows() = 0;
  // Clears the dirty flags of all tables.
  virtual void ClearAllDirty() = 0;
  // Sets the flags of rows whose changes did not go up again, after ClearAllDirty.
  virtual void KeepDirty(const std::vector<RowRef>& rows) { (void)rows; }
  virtual void CloseAllTables() = 0;
  virtual void OpenAllTables() = 0;
  virtual QString BranchDirectory() = 0;
};

// The connection window's part in a transfer.
class ConnectionControl {
 public:
  virtual ~ConnectionControl() = default;
  virtual void HangUp() {}
  // Freezes (true) or releases the data-aware controls while the dirty pictures are walked.
  virtual void FreezeControls(bool) {}
  // True once the user asked to end the running transfer ("Abbrechen").
  virtual bool CancelRequested() { return false; }
};

}  // namespace karvista::publish
