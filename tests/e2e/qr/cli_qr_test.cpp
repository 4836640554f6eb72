// karvista-cli qr over the sample dealership: the saved code reads back as the page's address,
// and a page without code or a branch without address ends in a German message and exit 1.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "base/ini_file.h"
#include "support/temp_dir.h"

namespace karvista {
namespace {

struct CliRun {
  int exit_code = -1;
  QString out, err;
};

CliRun Cli(const QString& data, const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(KARVISTA_CLI), QStringList{QStringLiteral("--data-dir"), data} + args);
  p.waitForFinished(120000);
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

QString Decode(const QString& file) {
  QProcess p;
  p.start(QStandardPaths::findExecutable(QStringLiteral("zbarimg")),
          {QStringLiteral("-q"), QStringLiteral("--raw"), file});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

TEST(CliQr, SavesTheCodeOfAListedPage) {
  testing::TempDir temp;
  const QString data = temp.File(QStringLiteral("daten"));
  ASSERT_EQ(Cli(data, {QStringLiteral("demo")}).exit_code, 0);
  const struct {
    const char* page;
    const char* level;
    const char* address;
  } kCases[] = {
      {"0", "L", "https://www.autohaus-sonnental.example"},
      {"22", "M", "https://www.autohaus-sonnental.example/gesichert/"},
      {"36", "Q", "https://www.autohaus-sonnental.example/impressum.php"},
      {"6", "H", "https://www.autohaus-sonnental.example/top1.php"},
  };
  for (const auto& c : kCases) {
    const QString png = temp.File(QStringLiteral("seite%1.png").arg(QLatin1String(c.page)));
    const CliRun run = Cli(data, {QStringLiteral("qr"), QStringLiteral("--page"),
                                  QString::fromLatin1(c.page), QStringLiteral("--out"), png,
                                  QStringLiteral("--level"), QString::fromLatin1(c.level)});
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QString::fromLatin1(c.address))) << run.out.toStdString();
    EXPECT_EQ(Decode(png).toStdString(), c.address);
  }
  const QString svg = temp.File(QStringLiteral("neu.svg"));
  ASSERT_EQ(
      Cli(data, {QStringLiteral("qr"), QStringLiteral("--page"), QStringLiteral("16"),
                 QStringLiteral("--out"), svg, QStringLiteral("--pixel"), QStringLiteral("6")})
          .exit_code,
      0);
  QFile file(svg);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().startsWith("<?xml"));
}

TEST(CliQr, RefusesWhatWouldGiveAWrongCode) {
  testing::TempDir temp;
  const QString data = temp.File(QStringLiteral("daten"));
  ASSERT_EQ(Cli(data, {QStringLiteral("demo")}).exit_code, 0);
  const QString png = temp.File(QStringLiteral("x.png"));
  // 42 is never written, 43 exists only on the mobile site, 24 is an unticked link row.
  for (const char* page : {"42", "43", "24"}) {
    const CliRun run = Cli(data, {QStringLiteral("qr"), QStringLiteral("--page"),
                                  QString::fromLatin1(page), QStringLiteral("--out"), png});
    EXPECT_EQ(run.exit_code, 1) << page;
    EXPECT_TRUE(run.err.contains(QStringLiteral("gibt es keinen QR-Code")))
        << run.err.toStdString();
  }
  EXPECT_FALSE(QFile::exists(png));
  EXPECT_EQ(Cli(data, {QStringLiteral("qr"), QStringLiteral("--page"), QStringLiteral("16"),
                       QStringLiteral("--out"), temp.File(QStringLiteral("x.jpg"))})
                .exit_code,
            2);

  base::IniFile(data + QStringLiteral("/Qel.dat"))
      .WriteString(QStringLiteral("Allgemein"), QStringLiteral("url1"), QString());
  const CliRun run = Cli(data, {QStringLiteral("qr"), QStringLiteral("--page"),
                                QStringLiteral("16"), QStringLiteral("--out"), png});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(run.err.contains(QStringLiteral("keine Internetadresse"))) << run.err.toStdString();
  EXPECT_FALSE(QFile::exists(png));
}

}  // namespace
}  // namespace karvista
