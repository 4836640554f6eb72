#include "editor/stock_import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <optional>
#include <pugixml.hpp>
#include <thread>

#include "base/encoding.h"
#include "base/error.h"
#include "imaging/image_format.h"
#include "imaging/scaled_size.h"
#include "imaging/thumbnail.h"
#include "pictures/picture_operations.h"
#include "pictures/slot_picture.h"
#include "store/schema.h"
#include "store/site_catalogue.h"
#include "store/site_data_module.h"
#include "store/site_fields.h"

namespace karvista::editor {

namespace f = store::fields;

namespace {

const QString kCaption = QStringLiteral("REPDOC Import");
const QString kAborted = QStringLiteral("REPDOC-Import abgebrochen!\r\n");

QString Text(const pugi::xml_node& node) { return QString::fromUtf8(node.text().get()).trimmed(); }

QString Child(const pugi::xml_node& node, const char* name) { return Text(node.child(name)); }

// A number of the dealer system: "1.234,5" or "1234.5"; nullopt when there is none.
std::optional<double> Number(const QString& text) {
  QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  if (t.contains(QLatin1Char(','))) {
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
  }
  bool ok = false;
  const double value = t.toDouble(&ok);
  if (!ok || !std::isfinite(value) || std::abs(value) > 2.0e9) return std::nullopt;
  return value;
}

std::optional<qint64> Integer(const QString& text) {
  const std::optional<double> n = Number(text);
  if (!n) return std::nullopt;
  return static_cast<qint64>(std::llround(*n));
}

// "dd.mm.yyyy" gives "mm/yy"; any other non-empty text stands as it is.
QString FirstRegistration(const QString& text) {
  static const QRegularExpression date(QStringLiteral("^\\d{2}\\.\\d{2}\\.\\d{4}"));
  if (!date.match(text).hasMatch()) return text;
  return text.mid(3, 2) + QLatin1Char('/') + text.mid(8, 2);
}

struct Phrase {
  const char* element;
  const char* phrase;  // nullptr: the element's name
};

// The yes/no items of the equipment.
const Phrase kSwitches[] = {
    {"ABS", nullptr},
    {"Allrad", nullptr},
    {"Anhaengerkupplung", nullptr},
    {"Automatikgetriebe", nullptr},
    {"Bordcomputer", nullptr},
    {"Dachreling", nullptr},
    {"Durchladesystem", nullptr},
    {"EBD", "elektr. Bremskraftverteilung"},
    {"Edelholzausfuehrung", nullptr},
    {"ESP", nullptr},
    {"Freisprecheinrichtung", nullptr},
    {"Frontscheibe_beheizt", nullptr},
    {"KeylessGo", nullptr},
    {"Kopfstuetzen_hinten", "Kopfstuetzen hinten"},
    {"Metallic_Lack", "Metallic"},
    {"Mittelarmlehne", nullptr},
    {"Navigationssystem", nullptr},
    {"Nebelscheinwerfer", nullptr},
    {"Park-Distance-Control", nullptr},
    {"Perlmuttlack", nullptr},
    {"Regensensor", nullptr},
    {"Rueckbank_geteilt", "geteilte Rückbank"},
    {"Schiebedach", nullptr},
    {"Seitenaufprallschutz", nullptr},
    {"Servolenkung", nullptr},
    {"Sitzheizung", nullptr},
    {"Sportsitze", nullptr},
    {"Standheizung", nullptr},
    {"Tempomat", nullptr},
    {"Waschduesen_beheizt", "beheizte Waschdüsen"},
    {"Wegfahrsperre", nullptr},
    {"Zentralverriegelung", nullptr},
    {"Xenon_Scheinwerfer", "Xenon-Scheinwerfer"},
};

// Items with a kind: prefix + kind, or the prefix alone without one.
const Phrase kKinds[] = {
    {"AlarmanlageTyp", "Alarmanlage"},
    {"Aussenspiegelart", "Aussenspiegel"},
    {"KlimaanlageTyp", "Klimaanlage"},
    {"LederausstattungTyp", "Lederausstattung"},
    {"LeichtmetallfelgenTyp", "Leichtmetallfelgen"},
    {"NavigationssystemTyp", "Navigationssystem"},
    {"SchiebedachTyp", "Schiebedach"},
    {"WegfahrsperreTyp", "Wegfahrsperre"},
    {"ZentralverriegelungArt", "Zentralverriegelung"},
};

const Phrase kSteeringWheels[] = {{"Holz", "Holzlenkrad"},
                                  {"Leder", "Lederlenkrad"},
                                  {"Multifunktion", "Multifunktionlenkrad"},
                                  {"Sport", "Sportlenkrad"}};

const char* const kRadios[] = {"Radio",       "Radio/Cassette", "CD-Radio",
                               "CD-Wechsler", "MP3-Player",     "Radiovorbereitung"};

bool Named(const QString& name, const char* element) {
  return name.compare(QLatin1String(element), Qt::CaseInsensitive) == 0;
}

// The phrase one child of "Ausstattung" adds; empty when it adds none.
QString EquipmentPhrase(const QString& name, const QString& value) {
  for (const Phrase& p : kSwitches)
    if (Named(name, p.element))
      return Integer(value) == 1 ? QString::fromUtf8(p.phrase ? p.phrase : p.element) : QString();
  for (const Phrase& p : kKinds)
    if (Named(name, p.element))
      return value.isEmpty() ? QString::fromUtf8(p.phrase)
                             : QString::fromUtf8(p.phrase) + QLatin1Char(' ') + value;
  if (Named(name, "AnzTueren")) {
    const std::optional<qint64> n = Integer(value);
    return n && *n > 0 ? QString::number(*n) : QString();
  }
  if (Named(name, "Airbags_Anzahl") || Named(name, "Fensterheber_elektrisch_Anzahl")) {
    const std::optional<qint64> n = Integer(value);
    if (!n || *n <= 0) return QString();
    return QString::number(*n) + (Named(name, "Airbags_Anzahl")
                                      ? QStringLiteral(" Airbags")
                                      : QStringLiteral(" elektr. Fensterheber"));
  }
  if (Named(name, "KatalysatorKennzeichen"))
    return value.isEmpty() ? QString() : QStringLiteral("Katalysator: ") + value;
  if (Named(name, "Kraftstoffart"))
    return value.isEmpty() ? QString() : QStringLiteral("Kraftstoff: ") + value;
  if (Named(name, "Lenkradart")) {
    for (const Phrase& p : kSteeringWheels)
      if (Named(value, p.element)) return QString::fromUtf8(p.phrase);
    return QString();
  }
  if (Named(name, "Radioart") || Named(name, "Radiotyp")) {
    for (const char* radio : kRadios)
      if (Named(value, radio)) return QString::fromUtf8(radio);
    return QString();
  }
  if (Named(name, "Unfallstatus")) return Named(value, "unbekannt") ? QString() : value;
  if (Named(name, "Weitere_Ausstattung")) return value;
  return QString();
}

QString Description(const pugi::xml_node& equipment) {
  QStringList phrases;
  for (const pugi::xml_node& item : equipment.children()) {
    if (item.type() != pugi::node_element) continue;
    const QString phrase = EquipmentPhrase(QString::fromUtf8(item.name()), Text(item));
    if (!phrase.isEmpty()) phrases << phrase;
  }
  return phrases.join(QStringLiteral(", "));
}

// The vehicle table of a category, empty for any other value.
QString TableOfCategory(int category) {
  static const int kPages[] = {store::page::kNewCars, store::page::kUsedCars,
                               store::page::kYearCars, store::page::kDayRegistrations};
  if (category < 1 || category > 4) return QString();
  const store::VehicleGroup* group = store::FindVehicleGroup(kPages[category - 1]);
  return group ? group->table : QString();
}

StockVehicle MapVehicle(const pugi::xml_node& car, QStringList* notes) {
  StockVehicle v;
  v.category = static_cast<int>(Integer(Child(car, "KarvistaKategorieIndex")).value_or(0));
  v.table = TableOfCategory(v.category);
  QVariantMap& r = v.values;
  r[f::kRepdoc] = Integer(Child(car, "LagerbuchNr")).value_or(0);
  r[f::kHersteller] = Child(car, "Marke");
  const QString model = Child(car, "Modell");
  const QString name = Child(car, "Bezeichnung");
  r[f::kBezeichnung] =
      model.isEmpty() || name.isEmpty() ? model + name : model + QLatin1Char(' ') + name;
  r[f::kBez] = Integer(Child(car, "USt_ausweisbar")) == 1 ? QStringLiteral("ges. MWSt ausweisbar")
                                                          : QStringLiteral("gemäß § 25a USTG");
  r[f::kFarbe] = Child(car, "Farbe");
  if (const auto kw = Integer(Child(car, "Leistung_KW"))) r[f::kKw] = *kw;
  if (const auto ccm = Integer(Child(car, "Hubraum"))) r[f::kCcm] = *ccm;
  const pugi::xml_node prices = car.child("Preisangaben");
  const QString price_fields[] = {f::kPreis, f::kPreis2, f::kPreis3};
  const QString label_fields[] = {f::kPreis1Bez, f::kPreis2Bez, f::kPreis3Bez};
  for (int i = 0; i < 3; ++i) {
    const pugi::xml_node price =
        prices.child(QStringLiteral("KarvistaPreis%1").arg(i + 1).toUtf8());
    const std::optional<qint64> amount = Integer(Text(price));
    if (!price || !amount || *amount == 0) continue;
    r[price_fields[i]] = *amount;
    r[label_fields[i]] = QString::fromUtf8(price.attribute("Bezeichnung").value()).trimmed();
  }
  r[f::kBeschreibung] = Description(car.child("Ausstattung"));

  const QString erst = FirstRegistration(Child(car, "Erstzulassung"));
  const std::optional<qint64> km = Integer(Child(car, "Kilometerstand"));
  switch (v.category) {
    case 1:
    case 4: {
      const QString parts[] = {Child(car, "Verbrauch_innerorts"),
                               Child(car, "Verbrauch_ausserorts"),
                               Child(car, "Verbrauch_kombiniert")};
      if (!parts[0].isEmpty() || !parts[1].isEmpty() || !parts[2].isEmpty())
        r[f::kVerbrauch] = QStringList{parts[0], parts[1], parts[2]}.join(QStringLiteral(" / "));
      r[f::kCo2] = Child(car, "CO2Emission");
      break;
    }
    case 2:
      r[f::kAu] = Child(car, "AUTermin").left(7);
      r[f::kHu] = Child(car, "HUTermin").left(7);
      [[fallthrough]];
    case 3:
      r[f::kErst] = erst;
      if (km) r[f::kKm] = *km;
      break;
    default:
      break;
  }

  for (const pugi::xml_node& bild : car.child("Bilder").children("Bild")) {
    if (v.pictures.size() > kMaxFurtherStockPictures) break;  // the rest is not used
    const QString file = Child(bild, "Dateiname");
    if (file.isEmpty()) continue;
    if (!IsPlainPictureName(file)) {
      if (notes)
        *notes << QStringLiteral(
                      "Bild „%1“ von Fahrzeug %2 übersprungen: nur Dateien direkt im "
                      "Ordner repdoc werden übernommen.")
                      .arg(file, r[f::kRepdoc].toString());
      continue;
    }
    v.pictures << file;
  }
  return v;
}

// The encoding named in the XML declaration, lower case; empty when none.
QByteArray DeclaredEncoding(const QByteArray& xml) {
  if (!xml.startsWith("<?xml")) return QByteArray();
  const qsizetype end = xml.indexOf("?>");
  if (end < 0) return QByteArray();
  static const QRegularExpression encoding(
      QStringLiteral("encoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
  const auto match = encoding.match(QString::fromLatin1(xml.left(end)));
  return match.hasMatch() ? match.captured(1).toLower().toLatin1() : QByteArray();
}

QString ParseFailure(const pugi::xml_parse_result& result) {
  return QStringLiteral(
             "Die Importdatei ist keine gültige XML-Datei (%1 bei Zeichen %2). "
             "Bitte lassen Sie den Export im Warenwirtschaftssystem erneut schreiben.")
      .arg(QString::fromUtf8(result.description()))
      .arg(result.offset);
}

// A picture of the export made ready for its slot: read whole, in a web format, and no
// wider than the page allows.
struct ReadyPicture {
  QString name;  // the file in repdoc/
  QString path;  // recorded in `Bild-Pfad`
  QByteArray bytes;
  int width = 0;
  int height = 0;
};

ReadyPicture ReadStockPicture(const QString& folder, const QString& name) {
  const QString file = folder + name;
  pictures::SlotPicture picture;
  // The header first: a picture that is scaled down is decoded whole by the scaling, which
  // refuses a cut-off file just as the check would, so it is not decoded twice.
  QString error = pictures::ReadPictureFile(file, &picture, false);
  const int limit = pictures::kPagePictureLimits.width;
  const bool animation =
      error.isEmpty() && picture.source_format() == QLatin1String("gif") && picture.frames() > 1;
  // Nobody is there to ask: a larger picture is scaled down, an animation keeps its frames.
  const bool scale = error.isEmpty() && picture.width() > limit && !animation;
  if (error.isEmpty() && !scale) error = pictures::ReadPictureFile(file, &picture, true);
  if (!error.isEmpty()) throw Error(QStringLiteral("Bild „%1“: %2").arg(name, error));
  ReadyPicture ready;
  ready.name = name;
  ready.path = pictures::LowerCaseAsciiLetters(name);
  if (const auto format = pictures::FormatOfExtension(name)) {
    if (!animation) picture.SetFormat(*format);
  } else {
    // A picture in another format goes onto the site as a JPEG, as a photo should.
    picture.SetFormat(imaging::ImageFormat::kJpeg);
    ready.path = pictures::WithExtension(ready.path, imaging::ExtensionFor(picture.format()));
  }
  try {
    if (scale) {
      const QSize size = imaging::ScaledToWidth(picture.width(), picture.height(), limit);
      if (picture.Unchanged() && picture.source_format() == QLatin1String("jpeg")) {
        // A camera JPEG twice the page's width is decoded at that width directly: the
        // import's many pictures spend most of their time in the decoder otherwise.
        const imaging::ImageFormat format = picture.format();
        picture = pictures::SlotPicture::FromBytes(imaging::MakeThumbnail(
            picture.Bytes(), size.width(), size.height(), format, imaging::JpegShrink::kToTarget));
        picture.SetFormat(format);
      } else {
        picture.Resample(size);
      }
    }
    ready.bytes = picture.Bytes();
  } catch (const Error& e) {
    throw Error(QStringLiteral("Bild „%1“: %2").arg(name, e.message()));
  }
  ready.width = picture.width();
  ready.height = picture.height();
  return ready;
}

// Checks that a picture name of the export is a regular file inside the folder; a link that
// leads out of it is not followed.
bool InsideFolder(const QString& folder, const QString& name) {
  const QFileInfo info(folder + name);
  if (!info.exists() || !info.isFile()) return false;
  const QString canonical_folder = QFileInfo(folder).canonicalFilePath();
  const QString canonical = info.canonicalFilePath();
  return !canonical.isEmpty() && QFileInfo(canonical).absolutePath() == canonical_folder;
}

void InsertRecord(store::Connection& connection, const QString& table, const QVariantMap& values) {
  const store::TableDef* def = store::FindTableDef(table);
  if (!def) throw Error(QStringLiteral("Die Tabelle %1 fehlt.").arg(table));
  QVariantMap record;
  for (const store::FieldDef& field : def->fields)
    if (field.type == store::FieldType::kLogical) record[field.name] = false;
  for (const auto& [field, value] : store::NewRecordValues(table)) record[field] = value;
  for (auto it = values.begin(); it != values.end(); ++it) record[it.key()] = it.value();
  QStringList columns;
  QStringList marks;
  store::Params params;
  int i = 0;
  for (auto it = record.begin(); it != record.end(); ++it, ++i) {
    const store::FieldDef* field = def->Field(it.key());
    if (!field) continue;
    QVariant value = it.value();
    // The engine refuses overlong text; a field of the export is cut to what the page holds.
    if (field->type == store::FieldType::kString && value.typeId() == QMetaType::QString)
      value = value.toString().left(field->length);
    const QString mark = QStringLiteral("p%1").arg(i);
    columns << store::QuoteIdentifier(field->name);
    marks << QLatin1Char(':') + mark;
    params[mark] = value;
  }
  connection.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(store::QuoteIdentifier(table), columns.join(QStringLiteral(", ")),
                              marks.join(QStringLiteral(", "))),
                     params);
}

constexpr size_t kStockBatch = 24;

// The pictures of the vehicles [first, last), read on several threads: pure pixel work.
// Throws the first failure in the export's order.
std::vector<std::vector<ReadyPicture>> ReadBatch(const std::vector<StockVehicle>& vehicles,
                                                 size_t first, size_t last, const QString& folder) {
  struct Job {
    size_t vehicle;
    size_t picture;
  };
  std::vector<Job> jobs;
  std::vector<std::vector<ReadyPicture>> ready(last - first);
  for (size_t n = first; n < last; ++n) {
    if (vehicles[n].table.isEmpty()) continue;
    ready[n - first].resize(vehicles[n].pictures.size());
    for (size_t p = 0; p < static_cast<size_t>(vehicles[n].pictures.size()); ++p)
      jobs.push_back({n, p});
  }
  std::vector<QString> errors(jobs.size());
  std::atomic<size_t> next{0};
  // One picture per thread: libvips' own workers would only fight over the cores.
  const imaging::PictureAtATimeScope one_at_a_time;
  const auto work = [&] {
    for (size_t j = next++; j < jobs.size(); j = next++) {
      const Job& job = jobs[j];
      try {
        ready[job.vehicle - first][job.picture] =
            ReadStockPicture(folder, vehicles[job.vehicle].pictures[job.picture]);
      } catch (const Error& e) {
        errors[j] = e.message();
      } catch (const std::exception& e) {
        errors[j] = QString::fromLocal8Bit(e.what());
      }
    }
  };
  const size_t threads = std::min<size_t>(
      jobs.size(), std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
  std::vector<std::thread> pool;
  for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  for (const QString& error : errors)
    if (!error.isEmpty()) throw Error(error);
  return ready;
}

qint64 LastId(store::Connection& connection, const QString& table) {
  const store::Rows rows = connection.Query(
      QStringLiteral("SELECT MAX(ID) AS k FROM %1").arg(store::QuoteIdentifier(table)));
  return rows.empty() ? 0 : rows.front().Int(QStringLiteral("k"));
}

}  // namespace

bool IsPlainPictureName(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  for (const QChar c : name)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
        c.unicode() < 32)
      return false;
  return !name.contains(QLatin1String(".."));
}

QString DefaultStockFile(const QString& program_directory) {
  return QDir(program_directory).filePath(QStringLiteral("repdoc/REPDOC2Karvista.xml"));
}

StockExport ReadStockExport(const QByteArray& xml) {
  const QByteArray encoding = DeclaredEncoding(xml);
  QByteArray utf8 = xml;
  if (encoding == "windows-1252" || encoding == "cp1252" || encoding == "iso-8859-1" ||
      encoding == "iso-8859-15" || encoding == "latin1") {
    // pugixml knows no ANSI code page: the text is made UTF-8 before it is parsed.
    utf8 = base::FromWindows1252(xml).toUtf8();
  }
  pugi::xml_document doc;
  // parse_doctype keeps a DOCTYPE as a node so that it can be refused; pugixml itself never
  // loads external entities.
  const pugi::xml_parse_result result =
      doc.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()),
                      pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
  if (!result) throw Error(ParseFailure(result));
  pugi::xml_node root;
  for (const pugi::xml_node& node : doc.children()) {
    if (node.type() == pugi::node_doctype)
      throw Error(
          QStringLiteral("Die Importdatei enthält eine DTD (DOCTYPE). Solche Dateien "
                         "werden nicht gelesen; bitte den Export ohne DTD schreiben."));
    if (node.type() == pugi::node_element) root = node;
  }
  if (!root) throw Error(QStringLiteral("Die Importdatei enthält keine Fahrzeugliste."));
  StockExport out;
  for (const pugi::xml_node& child : root.children()) {
    if (child.type() != pugi::node_element) continue;
    ++out.root_children;
    if (std::string_view(child.name()) == "Fahrzeug")
      out.vehicles.push_back(MapVehicle(child, &out.notes));
  }
  return out;
}

StockVehicle ReadStockVehicle(const QString& children) {
  const StockExport e = ReadStockExport(
      QStringLiteral("<Export><Fahrzeug>%1</Fahrzeug></Export>").arg(children).toUtf8());
  if (e.vehicles.empty()) throw Error(QStringLiteral("Kein Fahrzeug."));
  return e.vehicles.front();
}

StockImportResult ImportDealerStock(store::SiteDataModule& data, const QString& file,
                                    base::Interaction& interaction, base::Progress& progress,
                                    const std::function<void()>& progress_done) {
  StockImportResult result;
  const auto abort = [&](const QString& reason) {
    if (progress_done) progress_done();
    interaction.ShowError(kCaption, kAborted + reason);
    result.imported = false;
    return result;
  };
  const QFileInfo info(file);
  if (!info.isFile()) return abort(QStringLiteral("Es konnte keine Importdatei gefunden werden."));
  if (info.size() > kMaxStockFileBytes)
    return abort(QStringLiteral("Die Importdatei ist mit %1 MB größer als die erlaubten %2 MB.")
                     .arg(info.size() / (1024 * 1024))
                     .arg(kMaxStockFileBytes / (1024 * 1024)));
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly))
    return abort(
        QStringLiteral("Die Importdatei kann nicht gelesen werden: %1").arg(in.errorString()));
  const QByteArray xml = in.readAll();
  in.close();
  if (xml.size() != info.size())
    return abort(QStringLiteral("Die Importdatei konnte nicht vollständig gelesen werden."));

  StockExport stock;
  try {
    stock = ReadStockExport(xml);
  } catch (const Error& e) {
    return abort(e.message());
  }
  const QString folder = info.absolutePath() + QLatin1Char('/');
  result.notes = stock.notes;
  for (StockVehicle& v : stock.vehicles) {
    if (v.table.isEmpty()) continue;
    QStringList kept;
    for (const QString& name : v.pictures) {
      if (InsideFolder(folder, name)) {
        kept << name;
      } else if (QFileInfo::exists(folder + name) || QFileInfo(folder + name).isSymLink()) {
        result.notes
            << QStringLiteral("Bild „%1“ übersprungen: es liegt nicht im Ordner repdoc.").arg(name);
      } else {
        result.notes << QStringLiteral("Bild „%1“ nicht gefunden.").arg(name);
      }
    }
    v.pictures = kept;
  }

  store::Connection& connection = data.connection();
  QStringList tables;
  std::vector<const store::VehicleGroup*> groups;
  for (int category = 1; category <= 4; ++category) {
    const store::VehicleGroup* group = store::FindVehicleGroupOfTable(TableOfCategory(category));
    groups.push_back(group);
    tables << group->table << group->picture_table;
  }

  progress.SetCaption(kCaption);
  progress.SetMaximum(stock.root_children);
  progress.SetPosition(0);
  QStringList stored_pictures;
  std::vector<bool> touched(groups.size(), false);
  try {
    data.PostPendingEdits();
    connection.Begin(tables);
    try {
      // The earlier import goes with its pictures; records entered by hand stay.
      for (const store::VehicleGroup* g : groups) {
        const QString master = store::QuoteIdentifier(g->table);
        connection.Execute(QStringLiteral("DELETE FROM %1 WHERE MID IN (SELECT ID FROM %2 WHERE "
                                          "repdoc IS NOT NULL AND repdoc <> 0)")
                               .arg(store::QuoteIdentifier(g->picture_table), master));
        connection.Execute(
            QStringLiteral("DELETE FROM %1 WHERE repdoc IS NOT NULL AND repdoc <> 0").arg(master));
      }
      // The pictures of a batch of vehicles are read and scaled on every core while the
      // records of the batch before go in one after the other; two batches bound the memory
      // the pictures take.
      int step = 0;
      const size_t count = stock.vehicles.size();
      const auto read_batch = [&](size_t first) {
        return std::async(std::launch::async, ReadBatch, std::cref(stock.vehicles), first,
                          std::min(count, first + kStockBatch), std::cref(folder));
      };
      std::future<std::vector<std::vector<ReadyPicture>>> next;
      if (count > 0) next = read_batch(0);
      for (size_t first = 0; first < count; first += kStockBatch) {
        const size_t last = std::min(count, first + kStockBatch);
        std::vector<std::vector<ReadyPicture>> ready = next.get();
        if (last < count) next = read_batch(last);
        for (size_t n = first; n < last; ++n) {
          const StockVehicle& v = stock.vehicles[n];
          if (v.table.isEmpty()) {
            ++result.skipped;
          } else {
            const std::vector<ReadyPicture>& pics = ready[n - first];
            QVariantMap values = v.values;
            if (!pics.empty()) {
              values[f::kBild] = pics.front().bytes;
              values[f::kBildPfad] = pics.front().path;
              values[f::kBreite] = pics.front().width;
              values[f::kHoehe] = pics.front().height;
            }
            InsertRecord(connection, v.table, values);
            const store::VehicleGroup* group = store::FindVehicleGroupOfTable(v.table);
            const qint64 id = LastId(connection, v.table);
            for (size_t i = 1; i < pics.size(); ++i)
              InsertRecord(connection, group->picture_table,
                           {{f::kMid, id},
                            {f::kBild, pics[i].bytes},
                            {f::kBildPfad, pics[i].path},
                            {f::kBreite, pics[i].width},
                            {f::kHoehe, pics[i].height}});
            for (const ReadyPicture& p : pics) stored_pictures << p.name;
            for (size_t g = 0; g < groups.size(); ++g)
              if (groups[g] == group) touched[g] = true;
            ++result.stored;
          }
          progress.SetPosition(++step);
          progress.ProcessEvents();
        }
      }
      // The other children of the root count on the bar as the dealer system sent them.
      progress.SetPosition(stock.root_children);
      progress.SetStatus(QStringLiteral("Geänderte Datensätze überprüfen"));
      progress.SetMaximum(8);
      progress.SetPosition(0);
      for (size_t g = 0; g < groups.size(); ++g) {
        for (const QString& t : {groups[g]->table, groups[g]->picture_table}) {
          if (touched[g])
            connection.Execute(
                QStringLiteral("UPDATE %1 SET dirty = 1").arg(store::QuoteIdentifier(t)));
          progress.Step(1);
        }
      }
      connection.Commit();
    } catch (...) {
      connection.Rollback();
      throw;
    }
  } catch (const Error& e) {
    for (const QString& t : tables)
      if (store::RecordSet* set = data.FindTable(t)) set->Refresh();
    return abort(e.message());
  }
  for (const QString& t : tables)
    if (store::RecordSet* set = data.FindTable(t)) set->Refresh();

  stored_pictures.removeDuplicates();
  // Only now are the files done with; one that cannot be deleted is read again next time.
  for (const QString& name : stored_pictures)
    if (!QFile::remove(folder + name))
      result.notes << QStringLiteral("Bild „%1“ konnte nicht gelöscht werden.").arg(name);
  if (!QFile::remove(file))
    result.notes << QStringLiteral("Die Importdatei konnte nicht gelöscht werden.");
  result.imported = true;
  QString text = QStringLiteral("Es wurden %1 Fahrzeuge aus REPDOC importiert").arg(result.stored);
  if (!result.notes.isEmpty())
    text += QStringLiteral("\r\n\r\n") + result.notes.join(QStringLiteral("\r\n"));
  if (progress_done) progress_done();
  interaction.Info(kCaption, text);
  return result;
}

}  // namespace karvista::editor
