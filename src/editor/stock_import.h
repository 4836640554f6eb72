#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <vector>

#include "base/interaction.h"
#include "base/progress.h"

namespace karvista::store {
class SiteDataModule;
}

namespace karvista::editor {

// The export of the dealer management system is never more than a few megabytes (the
// pictures lie beside it); a larger file is refused before it is read into memory.
inline constexpr qint64 kMaxStockFileBytes = 32ll * 1024 * 1024;
// The first picture goes into the record's slot, this many more into its picture table.
inline constexpr int kMaxFurtherStockPictures = 5;

// One "Fahrzeug" of the export as it will be stored.
struct StockVehicle {
  int category = 0;      // "KarvistaKategorieIndex": 1..4 are stored
  QString table;         // "neu", "geb", "jahr", "tz"; empty: not stored
  QVariantMap values;    // field name -> value of the vehicle record
  QStringList pictures;  // plain file names inside repdoc/, at most 1 + 5, in order
};

// The whole export, read and checked.
struct StockExport {
  int root_children = 0;               // every child of the root, for the progress bar
  std::vector<StockVehicle> vehicles;  // every "Fahrzeug", also those not stored
  QStringList notes;                   // report lines: refused picture names, ...
};

// Reads the XML of an export. Throws karvista::Error with the German reason for a file that
// is no well-formed export (malformed, cut off, a DTD, a wrong root). A windows-1252 or
// ISO-8859-1 declaration is honoured.
StockExport ReadStockExport(const QByteArray& xml);

// One "Fahrzeug" whose children are given as XML text, mapped alone.
StockVehicle ReadStockVehicle(const QString& children);

// A picture name of the export names a file directly inside repdoc/: no folder part, no
// "..", no drive, nothing absolute.
bool IsPlainPictureName(const QString& name);

// The export file the dealer system writes: repdoc/REPDOC2Karvista.xml in the data folder.
QString DefaultStockFile(const QString& program_directory);

struct StockImportResult {
  bool imported = false;  // false: nothing was changed, the reason has been shown
  int stored = 0;         // vehicles stored
  int skipped = 0;        // "Fahrzeug" elements of an unknown category
  QStringList notes;
};

// ImportDealerStock: reads the export and every picture it names, then replaces the records
// of the earlier import of the four vehicle tables in one transaction, marks the touched
// tables dirty and deletes the export and the stored pictures. Any failure leaves the tables
// and every file as they were and is shown as "REPDOC-Import abgebrochen!" with the reason.
// Pictures larger than the page's limit are scaled down without asking. `progress_done`,
// when given, is called before the closing message (the wait window goes first).
StockImportResult ImportDealerStock(store::SiteDataModule& data, const QString& file,
                                    base::Interaction& interaction, base::Progress& progress,
                                    const std::function<void()>& progress_done = {});

}  // namespace karvista::editor
