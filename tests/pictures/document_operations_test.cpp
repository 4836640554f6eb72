#include "pictures/document_operations.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "picture_fixture.h"
#include "pictures/document_list.h"
#include "store/connection.h"
#include "store/site_catalogue.h"

namespace karvista::pictures {
namespace {

TEST(DocumentNamesTest, ActiveContentIsRefusedInAnyCase) {
  const struct {
    const char* name;
    bool refused;
  } cases[] = {
      {"/home/h/liste.php", true},
      {"/home/h/LISTE.PHP", true},
      {"/home/h/seite.phtml", true},
      {"x.php5", true},
      {"x.php7", true},
      {"archiv.phar", true},
      {"skript.Pl", true},
      {"a.py", true},
      {"a.cgi", true},
      {"a.SHTML", true},
      {"a.asp", true},
      {"a.aspx", true},
      {"a.jsp", true},
      {"/tmp/.htaccess", true},
      {".htpasswd", true},
      {"C:\\Daten\\.versteckt.pdf", true},
      {"preise.php.pdf", true},
      {"Preisliste März 2027.PDF", false},
      {"/home/h/php/liste.pdf", false},
      {"philosophie.pdf", false},
      {"preise.xls", false},
      {"a.plan.doc", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsActiveContent(QString::fromUtf8(c.name)), c.refused) << c.name;
}

TEST(DocumentNamesTest, StoredPathIsLowerCaseWithoutUmlautsAndBlanks) {
  const struct {
    const char* path;
    const char* stored;
  } cases[] = {
      {"/home/Händler/Preisliste März 2027.PDF", "/home/haendler/preisliste_maerz_2027.pdf"},
      {"/d/Preisliste für Übersicht.pdf", "/d/preisliste_fuer_uebersicht.pdf"},
      {"/d/Straße Öl Äpfel.doc", "/d/strasse_oel_aepfel.doc"},
      {"/d/café menü.pdf", "/d/café_menue.pdf"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DocumentPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.stored)) << c.path;
  // A path beyond the field's width keeps its file name whole.
  const QString deep = QStringLiteral("/a").repeated(200) + QStringLiteral("/preise.pdf");
  EXPECT_EQ(DocumentPath(deep).size(), 255);
  EXPECT_TRUE(DocumentPath(deep).endsWith(QStringLiteral("/preise.pdf")));
}

TEST(DocumentGroupsTest, GroupsAreTheFreePagesAndTheProtectedPage) {
  EXPECT_EQ(FindDocumentPage(0)->document_table, "dtop1");
  EXPECT_EQ(FindDocumentPage(13)->document_table, "dtop14");
  EXPECT_EQ(FindDocumentPage(14)->document_table, "dtops1");
  EXPECT_EQ(FindDocumentPage(15), nullptr);
  EXPECT_EQ(FindDocumentPage(-1), nullptr);
}

class DocumentOperationsTest : public testing::PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    DocumentServices s;
    s.interaction = &ui_;
    s.settings = settings_.get();
    s.program_directory = dir_.path();
    docs_ops_ = std::make_unique<DocumentOperations>(std::move(s));
    store::RecordSet& page = T("top1");
    page.Append();
    page.SetValue(QStringLiteral("Titel"), QStringLiteral("Preise"));
    ASSERT_TRUE(page.Post());
    QDir().mkpath(dir_.path() + QStringLiteral("Händler Dokumente"));
  }
  QString MakeFile(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.path() + QStringLiteral("Händler Dokumente/") + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  QStringList Paths(const DocumentList& list) {
    QStringList out;
    for (const auto& e : list.Entries()) out << e.path.section(QLatin1Char('/'), -1);
    return out;
  }
  std::unique_ptr<DocumentOperations> docs_ops_;
};

TEST_F(DocumentOperationsTest, LoadsTheChosenFileWithItsBytesAndRemembersTheFolder) {
  DocumentList list(*dm_, 0);
  const QString file = MakeFile(QStringLiteral("Preisliste März 2027.PDF"), "%PDF-1.4 preise");
  ui_.Queue(file);
  ASSERT_TRUE(docs_ops_->LadeDatei(list.documents()));
  EXPECT_EQ(ui_.shown().front().kind, base::ScriptedInteraction::Kind::kOpenFile);
  store::RecordSet& d = list.documents();
  EXPECT_EQ(d.state(), store::RecordSet::State::kBrowse);
  EXPECT_EQ(d.AsBytes(QStringLiteral("Datei")), QByteArray("%PDF-1.4 preise"));
  EXPECT_TRUE(d.AsString(QStringLiteral("Datei-Pfad"))
                  .endsWith(QStringLiteral("haendler_dokumente/preisliste_maerz_2027.pdf")));
  EXPECT_EQ(list.ButtonCaption(), "+Dateien (1)");
  EXPECT_EQ(docs_ops_->DocumentFolder() + QLatin1Char('/'),
            dir_.path() + QStringLiteral("Händler Dokumente/"));
}

TEST_F(DocumentOperationsTest, RefusedAndCancelledFilesLeaveTheListAsItWas) {
  DocumentList list(*dm_, 0);
  const QString tiny = MakeFile(QStringLiteral("preise.pdf"), "1");
  ui_.Queue(tiny);
  ASSERT_TRUE(docs_ops_->LadeDatei(list.documents()));
  ui_.Clear();
  for (const char* name : {".PHP", "seite.phtml", "x.php5", ".htaccess", "INDEX.PHP"}) {
    ui_.Queue(MakeFile(QString::fromLatin1(name), "<?php echo 1;"));
    EXPECT_FALSE(docs_ops_->LadeDatei(list.documents())) << name;
    EXPECT_EQ(ui_.texts().last(), ActiveContentMessage()) << name;
  }
  ui_.Queue(QString());  // cancelled
  EXPECT_FALSE(docs_ops_->LadeDatei(list.documents()));
  // Too large: one byte above the limit.
  const QString big = MakeFile(QStringLiteral("gross.pdf"), QByteArray());
  ASSERT_TRUE(QFile::resize(big, kMaxDocumentBytes + 1));
  ui_.Queue(big);
  EXPECT_FALSE(docs_ops_->LadeDatei(list.documents()));
  EXPECT_TRUE(ui_.texts().last().contains(QStringLiteral("höchstens 50 MB")));
  EXPECT_EQ(Paths(list), QStringList{"preise.pdf"});
  EXPECT_EQ(list.documents().AsBytes(QStringLiteral("Datei")), QByteArray("1"));
  EXPECT_FALSE(ui_.answers_left());
}

TEST_F(DocumentOperationsTest, DroppedFilesAppendAndUpDownExchangeRows) {
  DocumentList list(*dm_, 0);
  QStringList files;
  for (const char* n : {"a.pdf", "b.pdf", "skript.cgi", "c.pdf"})
    files << MakeFile(QString::fromLatin1(n), QByteArray(n));
  EXPECT_EQ(docs_ops_->LadeDateien(list.documents(), files), 3);
  EXPECT_TRUE(ui_.texts().last().contains(QStringLiteral("„skript.cgi“")));
  store::RecordSet& d = list.documents();
  d.Edit();
  d.SetValue(QStringLiteral("Text"), QStringLiteral("Preisliste C"));
  ASSERT_TRUE(d.Post());
  EXPECT_EQ(Paths(list), (QStringList{"a.pdf", "b.pdf", "c.pdf"}));
  d.First();
  EXPECT_FALSE(list.CanMoveUp());
  EXPECT_TRUE(list.CanMoveDown());
  d.Last();
  EXPECT_FALSE(list.CanMoveDown());
  ASSERT_TRUE(list.MoveUp());
  ASSERT_TRUE(list.MoveUp());
  EXPECT_FALSE(list.MoveUp());
  EXPECT_EQ(Paths(list), (QStringList{"c.pdf", "a.pdf", "b.pdf"}));
  // The moved document stays current with its bytes and text; the rows stay with the page.
  EXPECT_EQ(list.current_row(), 0);
  EXPECT_EQ(d.AsString(QStringLiteral("Text")), "Preisliste C");
  EXPECT_EQ(d.AsBytes(QStringLiteral("Datei")), QByteArray("c.pdf"));
  EXPECT_EQ(list.Entries().front().text, "Preisliste C");
  EXPECT_EQ(dm_->connection()
                .Query(QStringLiteral("SELECT COUNT(DISTINCT MID) AS n FROM dtop1"))
                .front()
                .Int(QStringLiteral("n")),
            1);
}

}  // namespace
}  // namespace karvista::pictures
