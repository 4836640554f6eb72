#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "imaging/image_format.h"

namespace karvista::imaging {

// Scales an encoded picture to width x height with Lanczos-3 and encodes it in `out`
// (JPEG with quality 75). A width or height of 0 keeps the aspect ratio with the
// rounding of ScaledSize. JPEG pictures are shrunk while they are decoded, so a camera
// picture never lands in memory at full size. GIF animations give their first frame.
// The result has exactly the asked size (also when that is larger than the picture).
// Throws karvista::Error (German) on unreadable or oversized pictures.
//
// How far the JPEG decoder shrinks: kKeepKernelRoom leaves at least a factor of two for the
// Lanczos-3 pass, as vipsthumbnail does (the pages' thumbnails and their cache);
// kToTarget decodes straight at the largest 1/2, 1/4 or 1/8 that is not smaller than the
// target, so a 1600-wide photo bound to 800 is decoded at 800 and not resampled at all.
// It differs from the other by about one grey level on average, and is for bulk work.
enum class JpegShrink { kKeepKernelRoom, kToTarget };
QByteArray MakeThumbnail(const QByteArray& data, int width, int height, ImageFormat out,
                         JpegShrink shrink = JpegShrink::kKeepKernelRoom);

// The same picture scaled alike as WebP (quality kWebpQuality, alpha kept), the lighter form
// the site offers to browsers that read it beside its JPEG.
inline constexpr int kWebpQuality = 80;
QByteArray MakeWebp(const QByteArray& data, int width, int height);

// The threads each picture pipeline may use; 0 restores the library's default (one per
// core). A caller that runs several pictures at once on its own threads lowers it for that
// time, so the cores are not shared out many times over and memory stays bounded.
void SetPipelineThreads(int threads);

// Starts the imaging library now (that takes some tens of milliseconds), so that the first
// picture processed later need not wait for it. Throws karvista::Error as that first use
// would.
void StartImaging();

// While one lives, libvips runs the pipeline of each picture on the thread that asked for
// it: a pool that scales one picture per core gains nothing from further threads per
// picture, which only cost memory and switching. Nor does it keep libvips' operation
// cache, which a run of distinct pictures never hits. Scopes may nest and overlap.
class PictureAtATimeScope {
 public:
  PictureAtATimeScope();
  ~PictureAtATimeScope();
  PictureAtATimeScope(const PictureAtATimeScope&) = delete;
  PictureAtATimeScope& operator=(const PictureAtATimeScope&) = delete;
};

// A cache of thumbnails on disk, keyed by the picture's content digest, the asked size
// and the output format, so that a second preview of an unchanged site scales nothing. It
// keeps at most max_bytes on disk and drops the least recently used files first, but never
// one that the current run used: a run is what lies between two Flush calls, and a branch
// whose thumbnails outgrow the bound keeps one run's working set (so a warm run of any size
// scales nothing), while the files older runs left are trimmed to the bound. Safe
// to use from several threads at once (the previews scale on a thread pool); two
// processes sharing the folder at worst scale a picture twice. Entries are not synced to
// the disk: one that a crash cut short is recognised and made again. The use order is kept
// in an index file (".index" in the folder, written by Flush and on destruction), so that
// a run neither lists the folder nor touches the files it reads.
class ThumbnailCache {
 public:
  ThumbnailCache(QString directory, qint64 max_bytes);
  ~ThumbnailCache();
  ThumbnailCache(const ThumbnailCache&) = delete;
  ThumbnailCache& operator=(const ThumbnailCache&) = delete;

  // Changes whenever MakeThumbnail computes different pixels.
  static QString Version();
  // The key of a picture's content (hex SHA-256).
  static QByteArray ContentDigest(const QByteArray& data);

  // The thumbnail from the cache, or made with MakeThumbnail and stored. A failure to
  // write the cache file is not an error: the thumbnail is then only returned.
  QByteArray Get(const QByteArray& data, int width, int height, ImageFormat out);
  // Whether an entry for the picture with this digest is there, without reading it.
  bool Contains(const QByteArray& digest, int width, int height, ImageFormat out) const;
  // The stored thumbnail of the picture with this digest; empty when there is none (or it
  // was damaged, which removes it).
  QByteArray Find(const QByteArray& digest, int width, int height, ImageFormat out);
  // Scales data (whose digest is given) and stores the result; throws as MakeThumbnail.
  QByteArray Make(const QByteArray& data, const QByteArray& digest, int width, int height,
                  ImageFormat out);
  // The same for the WebP copy of a picture (MakeWebp): a site folder that starts empty (a
  // first publication, a preview into a new folder) then takes the copies an earlier run
  // made instead of encoding every one again.
  QByteArray FindWebp(const QByteArray& digest, int width, int height);
  bool ContainsWebp(const QByteArray& digest, int width, int height) const;
  QByteArray MakeWebp(const QByteArray& data, const QByteArray& digest, int width, int height);
  // Ends a run: trims what this run did not use to the bound and writes the index, so that
  // the next run (of this or another process) reads no folder.
  void Flush();

  QString directory() const;
  qint64 max_bytes() const;
  qint64 size_on_disk() const;  // bytes of the cache files as this object counts them
  int hits() const;             // Get calls answered from the cache
  int misses() const;           // Get calls that scaled
  void Clear();                 // removes every cache file

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace karvista::imaging
