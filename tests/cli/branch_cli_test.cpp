#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <functional>

#include "base/ini_file.h"
#include "cli/command_registry.h"
#include "sample/demo_site.h"
#include "store/connection.h"
#include "support/temp_dir.h"

namespace karvista::store {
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
  r.code = cli::RunCli(args, out, err);
  out.flush();
  err.flush();
  return r;
}

class BranchCliTest : public ::testing::Test {
 protected:
  karvista::testing::TempDir dir_;
  QString Data() const { return dir_.path() + QStringLiteral("daten"); }
};

TEST_F(BranchCliTest, DemoFillsAFreshDirectoryWithACompleteDealership) {
  const CliRun demo = Cli(Data(), {QStringLiteral("demo")});
  ASSERT_EQ(demo.code, 0) << demo.err.toStdString();
  Connection c(Data() + QStringLiteral("/10001"));
  c.Connect();
  auto count = [&](const QString& sql) { return c.Query(sql).front().At(0).toInt(); };
  for (const char* group : {"neu", "geb", "jahr", "tz", "nz", "uf"}) {
    const QString t = QString::fromLatin1(group);
    EXPECT_GE(count(QStringLiteral("SELECT count(*) FROM %1 WHERE Bild IS NOT NULL").arg(t)), 2)
        << group;
    EXPECT_GE(count(QStringLiteral("SELECT count(*) FROM w%1").arg(t)), 4) << group;
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 WHERE Preis IS NULL OR Hersteller "
                                   "IS NULL OR Waehrung <> 'EUR'")
                        .arg(t)),
              0)
        << group;
  }
  for (const char* t : {"home", "team", "serl", "serr", "garantie", "link", "top1", "dtop1", "tl",
                        "tr", "uh", "betreff", "key", "wbg1"})
    EXPECT_GE(count(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(t))), 1) << t;
  const Rows pictures = c.Query(QStringLiteral("SELECT Bild, Breite, Hoehe FROM team"));
  ASSERT_FALSE(pictures.empty());
  EXPECT_TRUE(pictures.front().Bytes(QStringLiteral("Bild")).startsWith("\xFF\xD8"));
  EXPECT_EQ(pictures.front().Int(QStringLiteral("Breite")), 300);
  EXPECT_TRUE(c.Query(QStringLiteral("SELECT Datei FROM dtop1"))
                  .front()
                  .Bytes(QStringLiteral("Datei"))
                  .startsWith("%PDF"));
  const Row a = c.Query(QStringLiteral("SELECT Firma, VZ1, BZ1, Z4, ds FROM allgemein")).front();
  EXPECT_EQ(a.String(QStringLiteral("Firma")), QStringLiteral("Autohaus Sonnental GmbH"));
  EXPECT_EQ(a.String(QStringLiteral("VZ1")), QStringLiteral("08:00"));
  EXPECT_FALSE(a.String(QStringLiteral("ds")).contains(QStringLiteral("MUSTER")));
  EXPECT_EQ(count(QStringLiteral("SELECT aktiv FROM menu WHERE nr = 18")), 1);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM kontakt WHERE Email LIKE '%sonnental%'")),
            1);

  // A directory with branches is never overwritten with sample data.
  const CliRun again = Cli(Data(), {QStringLiteral("demo")});
  EXPECT_EQ(again.code, 1);
  EXPECT_TRUE(again.err.contains(QStringLiteral("bereits Filialen")));
}

TEST_F(BranchCliTest, BranchListCreateAndRename) {
  ASSERT_EQ(Cli(Data(), {QStringLiteral("branch"), QStringLiteral("list")}).out,
            QStringLiteral("Es sind noch keine Filialen registriert.\n"));
  const CliRun bad =
      Cli(Data(), {QStringLiteral("branch"), QStringLiteral("create"), QStringLiteral("--id"),
                   QStringLiteral("../../x"), QStringLiteral("--name"), QStringLiteral("Böse")});
  EXPECT_EQ(bad.code, 1);
  EXPECT_TRUE(bad.err.contains(QStringLiteral("17 Zeichen")));
  EXPECT_FALSE(QDir(Data()).exists(QStringLiteral("Qel.dat")));

  const CliRun first = Cli(Data(), {QStringLiteral("branch"), QStringLiteral("create"),
                                    QStringLiteral("--id"), QStringLiteral("20001ZENTRALE00001"),
                                    QStringLiteral("--name"), QStringLiteral("Zentrale")});
  EXPECT_EQ(first.code, 1);  // 18 characters
  ASSERT_EQ(Cli(Data(), {QStringLiteral("branch"), QStringLiteral("create"), QStringLiteral("--id"),
                         QStringLiteral("20001ZENTRALE0001"), QStringLiteral("--name"),
                         QStringLiteral("Zentrale")})
                .code,
            0);
  const CliRun second =
      Cli(Data(), {QStringLiteral("branch"), QStringLiteral("create"), QStringLiteral("--id"),
                   QStringLiteral("20002SUED00000002"), QStringLiteral("--name"),
                   QStringLiteral("Süd"), QStringLiteral("--empty")});
  ASSERT_EQ(second.code, 0) << second.err.toStdString();
  EXPECT_TRUE(second.out.contains(QStringLiteral("Die neue Filiale wurde registriert")));
  const CliRun dup = Cli(Data(), {QStringLiteral("branch"), QStringLiteral("create"),
                                  QStringLiteral("--id"), QStringLiteral("20003SUED00000003"),
                                  QStringLiteral("--name"), QStringLiteral("SÜD")});
  EXPECT_EQ(dup.code, 1);
  EXPECT_TRUE(
      dup.err.contains(QStringLiteral("Eine Filiale mit diesem Namen ist bereits registriert")));

  const CliRun renamed = Cli(Data(), {QStringLiteral("branch"), QStringLiteral("rename"),
                                      QStringLiteral("--id"), QStringLiteral("20002SUED00000002"),
                                      QStringLiteral("--name"), QStringLiteral("Süd-West")});
  EXPECT_EQ(renamed.code, 0);
  EXPECT_EQ(Cli(Data(), {QStringLiteral("branch"), QStringLiteral("list")}).out,
            QStringLiteral("  1 20001ZENTRALE0001:Zentrale\n* 2 20002SUED00000002:Süd-West\n"));
  EXPECT_EQ(Cli(Data(), {QStringLiteral("branch"), QStringLiteral("wechsel")}).code, 2);
}

// generate opens its branch as publish does: every table must be there, and the branch's
// identifier must name a directory inside the data directory.
TEST_F(BranchCliTest, GenerateRefusesAMissingTableOrAForeignBranchPath) {
  const struct {
    const char* name;
    std::function<void(const QString& data)> spoil;
    const char* text;
  } cases[] = {
      {"missing table", [](const QString& d) { QFile::remove(d + "/10001/neu.adt"); },
       "Tabelle „neu“ (neu.adt): Die Tabellendatei fehlt"},
      {"missing menu", [](const QString& d) { QFile::remove(d + "/10001/menu.adt"); },
       "Die Tabellendatei fehlt"},
      {"table is a folder",
       [](const QString& d) {
         QFile::remove(d + "/10001/home.adt");
         QDir().mkpath(d + "/10001/home.adt");
       },
       "keine Datei"},
      {"path upwards",
       [](const QString& d) {
         base::IniFile(d + "/Qel.dat").WriteString("Allgemein", "SN1", "../..ABCDEFGHIJKL");
       },
       "ist ungültig"},
      {"absolute path",
       [](const QString& d) {
         base::IniFile(d + "/Qel.dat").WriteString("Allgemein", "SN1", "/tmp/");
       },
       "ist ungültig"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(Data()).removeRecursively();
    ASSERT_EQ(Cli(Data(), {QStringLiteral("demo")}).code, 0);
    c.spoil(Data());
    const QString out = dir_.path() + QStringLiteral("out");
    QDir(out).removeRecursively();
    const CliRun run = Cli(Data(), {"generate", "--preview", "--branch", "1", "--out", out});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.text))) << run.err.toStdString();
    EXPECT_TRUE(QDir(out).isEmpty());
  }
}

// A branch name or identifier with a line break would write raw lines into Qel.dat (a
// second SN1=, a [Konto] with another FTP server that publishing would then use).
TEST_F(BranchCliTest, NamesWithLineBreaksAreRefusedAndNothingIsWritten) {
  ASSERT_EQ(Cli(Data(), {"branch", "create", "--id", "10001ABCDEFGHIJKL", "--name", "Erste"}).code,
            0);
  QFile settings(Data() + QStringLiteral("/Qel.dat"));
  const QString hostile[] = {
      QStringLiteral("Zweite\nSN1=../../X"),
      QStringLiteral("Zweite\r\n[Konto]\r\nServer=ftp.example.org"),
      QStringLiteral("Zwei\tte"),
  };
  for (const QString& name : hostile) {
    SCOPED_TRACE(name.toStdString());
    const CliRun create =
        Cli(Data(), {"branch", "create", "--id", "10002ABCDEFGHIJKL", "--name", name});
    EXPECT_NE(create.code, 0);
    EXPECT_TRUE(create.err.contains(QStringLiteral("Steuerzeichen"))) << create.err.toStdString();
    const CliRun rename =
        Cli(Data(), {"branch", "rename", "--id", "10001ABCDEFGHIJKL", "--name", name});
    EXPECT_NE(rename.code, 0);
    EXPECT_TRUE(rename.err.contains(QStringLiteral("Steuerzeichen"))) << rename.err.toStdString();
    const CliRun id =
        Cli(Data(), {"branch", "create", "--id", "10003ABC\n[Konto]x", "--name", "Dritte"});
    EXPECT_NE(id.code, 0);
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray after = settings.readAll();
    settings.close();
    // Opening the data module may record its own values; no line of the input arrives.
    EXPECT_EQ(after.count("SN1="), 1);
    EXPECT_EQ(after.count("["), 1) << after.toStdString();
    EXPECT_FALSE(after.contains("Zwei") || after.contains("10002") || after.contains("10003") ||
                 after.contains("../"))
        << after.toStdString();
    EXPECT_TRUE(after.contains("Name1=Erste"));
    EXPECT_FALSE(QFileInfo::exists(Data() + QStringLiteral("/10002")));
  }
}

// What killed processes leave behind goes at the next start; what still counts stays.
TEST_F(BranchCliTest, LeftoversOfKilledRunsAreRemovedAtTheNextStart) {
  ASSERT_EQ(Cli(Data(), {QStringLiteral("demo")}).code, 0);
  const QString d = Data() + QStringLiteral("/");
  auto write = [](const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  const QStringList leftovers = {
      d + "Qel.dat.Ab12Cd",          d + "10001/ads_err.adt-mj0A1B2C3D",
      d + "ads_err.adt-mjDEADBEEF",  d + "temp/upgrade.adi",
      d + "temp/restore.adi",        d + "10001/backup.zip",
      d + "10001/backup.zip.Qx81Lm", d + "10001/res.txt",
  };
  const QStringList kept = {
      d + "10001/notiz.txt",
      d + "10001/bild.jpg.Ab12Cd",
      d + "Qel.dat",
  };
  for (const QString& f : leftovers) write(f, "x");
  write(d + "10001/notiz.txt", "bleibt");
  write(d + "10001/bild.jpg", "jpg");
  write(d + "10001/bild.jpg.Ab12Cd", "jpg");
  const CliRun start = Cli(Data(), {QStringLiteral("upgrade")});
  ASSERT_EQ(start.code, 0) << start.err.toStdString();
  for (const QString& f : leftovers) EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
  for (const QString& f : kept) EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();

  // A super-journal whose table journal still waits is part of a transaction to roll back.
  write(d + "10001/home.adt-journal", "");
  write(d + "10001/ads_err.adt-mj11223344", "x");
  ASSERT_EQ(Cli(Data(), {QStringLiteral("upgrade")}).code, 0);
  EXPECT_TRUE(QFileInfo::exists(d + "10001/ads_err.adt-mj11223344"));
}

}  // namespace
}  // namespace karvista::store
