#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "generator/site_source.h"

namespace karvista::generator {

class GenerationContext;
class PictureScaler;

// A stored picture as the run writes it out. When the picture index knows the picture
// unchanged since an earlier run, only its digest is known and its bytes are read from the
// table only if a file needs them; otherwise the bytes were read when it was opened.
class StoredPicture;
using PictureHandle = std::shared_ptr<StoredPicture>;

// The picture files of one run: written on a pool of threads over all cores (scaling is pure
// pixel work), with a bound on the bytes waiting, and without rewriting a file that is
// already what the run would write. A picture known by its digest is read from the table on
// the thread that writes it (SiteSource::Blob must allow calls from several threads); the
// run's thread goes on with the pages meanwhile.
//
// Two small files in the scaler's state folder carry what a run learnt to the next:
// - the picture index of the source: the content digest of each picture read, per table with
//   the table's stamp, so that a picture of an unchanged table is neither read nor hashed;
// - the output record of the site folder: for each picture file written, the digest it was
//   made from and the file's size and time, so that a file still in place is not written
//   again.
// Both are hints only: a missing or damaged file makes the run read and write everything.
class PictureOutput {
 public:
  PictureOutput(const SiteSource& source, const QString& site_directory, PictureScaler* scaler);
  ~PictureOutput();  // waits for the pool; what failed then is not reported
  PictureOutput(const PictureOutput&) = delete;
  PictureOutput& operator=(const PictureOutput&) = delete;

  // The picture in field of row (of table); null when the record holds none that can be read.
  PictureHandle Open(const QString& table, const SiteRow& row, const QString& field);

  // The picture's bytes unchanged as the file path (absolute).
  void Save(const QString& path, const PictureHandle& picture);
  // The picture scaled to width x height (0 keeps the proportion) in the format of the
  // extension; when it cannot be scaled, its bytes unchanged.
  void SaveScaled(const QString& path, const PictureHandle& picture, int width, int height,
                  const QString& extension);
  // Whether the scaler keeps the picture scaled so already (then it need not be read to
  // know that it can be); false without a scaler.
  bool HasScaled(const PictureHandle& picture, int width, int height,
                 const QString& extension) const;
  // The picture's bytes, read now when only its digest was known; empty when unreadable.
  QByteArray Bytes(const PictureHandle& picture);

  // Bytes the run made or read itself.
  void SaveBytes(const QString& path, const QByteArray& bytes);
  void SaveScaledBytes(const QString& path, const QByteArray& bytes, int width, int height,
                       const QString& extension);

  // Waits until every file is written, then notes the index and the record for the next
  // run. Throws karvista::Error with the first failure.
  void Finish();

  int files_kept() const;     // files that were already in place
  int pictures_read() const;  // pictures read from the tables

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// For a change of the source's tables that leaves every picture as it is (a publication
// clearing its upload marks): runs change and lets the picture index that the last run noted
// for source go on trusting each table that nothing else had changed since, under its new
// stamp, so that the next run neither reads nor hashes those pictures again.
void KeepPictureIndexAcross(const SiteSource& source, const PictureScaler* scaler,
                            const std::function<void()>& change);

// The run's picture output, for the files of the site (relative to the site folder). A file
// the run saved already is not saved again, as with GenerationContext::SaveSiteFile.
void SavePictureFile(GenerationContext& ctx, const QString& relative, const PictureHandle& picture);
void SaveScaledPictureFile(GenerationContext& ctx, const QString& relative,
                           const PictureHandle& picture, int width, int height,
                           const QString& extension);
void SaveScaledPictureFile(GenerationContext& ctx, const QString& relative, const QByteArray& bytes,
                           int width, int height, const QString& extension);

}  // namespace karvista::generator
