#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include "cli/command_registry.h"
#include "imaging/image.h"
#include "store/connection.h"
#include "support/temp_dir.h"

namespace karvista::cli {
namespace {

struct CliRun {
  int code;
  QString out, err;
};

CliRun Cli(const QString& dir, QStringList args) {
  CliRun r;
  QTextStream out(&r.out), err(&r.err);
  args.prepend(dir);
  args.prepend(QStringLiteral("--data-dir"));
  r.code = RunCli(args, out, err);
  out.flush();
  err.flush();
  return r;
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// An export of `count` vehicles, new and used cars in turn, each with a main picture and two
// further ones of its own colour, written into repdoc/ as the dealer system does.
void WriteExport(const QString& repdoc, int count) {
  QDir().mkpath(repdoc);
  QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<REPDOC>\n";
  for (int i = 1; i <= count; ++i) {
    QString pictures;
    for (int p = 1; p <= 3; ++p) {
      const QString name = QStringLiteral("FZ%1_%2.JPG").arg(i).arg(p);
      Write(repdoc + name,
            imaging::Image::Blank(1024, 768, QColor::fromHsv((i * 7) % 360, 200, 200))
                .Encode(imaging::ImageFormat::kJpeg));
      pictures += QStringLiteral("<Bild><Dateiname>%1</Dateiname></Bild>").arg(name);
    }
    xml +=
        QStringLiteral(
            "<Fahrzeug><LagerbuchNr>%1</LagerbuchNr><Marke>Opel</Marke><Modell>Astra</Modell>"
            "<Bezeichnung>Lager%1</Bezeichnung><KarvistaKategorieIndex>%2</"
            "KarvistaKategorieIndex><Erstzulassung>01.02.2020</Erstzulassung>"
            "<Kilometerstand>%3</Kilometerstand><Preisangaben><KarvistaPreis1 "
            "Bezeichnung=\"Barpreis\">%4</KarvistaPreis1></Preisangaben><Ausstattung><ABS>1</"
            "ABS><Airbags_Anzahl>6</Airbags_Anzahl></Ausstattung><Bilder>%5</Bilder></Fahrzeug>\n")
            .arg(7000 + i)
            .arg(i % 2 ? 1 : 2)
            .arg(i * 1000)
            .arg(9000 + i * 10)
            .arg(pictures)
            .toUtf8();
  }
  xml += "</REPDOC>\n";
  Write(repdoc + QStringLiteral("REPDOC2Karvista.xml"), xml);
}

QString AllPages(const QString& folder) {
  QString text;
  QDirIterator it(folder, {QStringLiteral("*.htm"), QStringLiteral("*.html")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile f(it.next());
    if (f.open(QIODevice::ReadOnly)) text += QString::fromUtf8(f.readAll());
  }
  return text;
}

TEST(ImportStockCliTest, FiftyVehiclesWithPicturesReachTheGeneratedPages) {
  karvista::testing::TempDir dir;
  const QString data = dir.path() + QStringLiteral("daten");
  ASSERT_EQ(Cli(data, {QStringLiteral("demo")}).code, 0);
  const QString repdoc = data + QStringLiteral("/repdoc/");
  WriteExport(repdoc, 50);

  const CliRun run = Cli(data, {QStringLiteral("import-stock")});
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("Es wurden 50 Fahrzeuge aus REPDOC importiert")))
      << run.out.toStdString();
  // Every file of the export is used up; a second run finds nothing to import.
  EXPECT_TRUE(QDir(repdoc).isEmpty(QDir::Files));
  const CliRun again = Cli(data, {QStringLiteral("import-stock")});
  EXPECT_EQ(again.code, 1);
  EXPECT_TRUE(again.err.contains(QStringLiteral("Es konnte keine Importdatei gefunden werden.")));

  store::Connection c(data + QStringLiteral("/10001"));
  c.Connect();
  auto count = [&](const QString& sql) { return c.Query(sql).front().At(0).toInt(); };
  EXPECT_EQ(count("SELECT count(*) FROM neu WHERE repdoc > 7000 AND Breite = 800 AND Hoehe = 600 "
                  "AND Beschreibung = 'ABS, 6 Airbags'"),
            25);
  EXPECT_EQ(count("SELECT count(*) FROM geb WHERE repdoc > 7000 AND Erst = '02/20'"), 25);
  EXPECT_EQ(count("SELECT count(*) FROM wneu WHERE MID IN (SELECT ID FROM neu WHERE repdoc > 0)"),
            50);

  const QString out = dir.path() + QStringLiteral("site");
  const CliRun generate = Cli(data, {"generate", "--preview", "--out", out});
  ASSERT_EQ(generate.code, 0) << generate.err.toStdString();
  const QString pages = AllPages(out);
  for (int i = 1; i <= 50; ++i)
    EXPECT_TRUE(
        pages.contains(QStringLiteral("<h2 class=\"u2\">Opel Astra Lager%1</h2>").arg(7000 + i)))
        << i;
  // Each offer with a picture has its picture file, and each further picture its own.
  for (const char* table : {"neu", "geb"}) {
    const QString t = QString::fromLatin1(table);
    const QStringList images = QDir(out + "/images").entryList(QDir::Files);
    EXPECT_EQ(images.filter(QRegularExpression("^" + t + "-\\d+\\.jpg$")).size(),
              count(QStringLiteral("SELECT count(*) FROM %1 WHERE Bild IS NOT NULL").arg(t)))
        << table;
    EXPECT_EQ(images.filter(QRegularExpression("^" + t + "-\\d+-\\d+\\.jpg$")).size(),
              count(QStringLiteral("SELECT count(*) FROM w%1").arg(t)))
        << table;
  }
}

}  // namespace
}  // namespace karvista::cli
