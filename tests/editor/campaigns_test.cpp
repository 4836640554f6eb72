#include "editor/campaigns.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <functional>

#include "base/error.h"
#include "base/progress.h"
#include "campaign_test_service.h"
#include "store/data_module_fixture.h"

namespace karvista::editor {

std::ostream& operator<<(std::ostream& out, const CampaignLists& lists) {
  for (CampaignKind kind : kCampaignKinds) {
    out << CampaignHeading(kind).toStdString() << ":";
    for (const Campaign& c : lists.Of(kind))
      out << " [" << c.id << " " << c.name.toStdString() << " " << c.active << "]";
    out << "\n";
  }
  return out;
}

namespace {

using store::testing::kFirstId;

// The service's lists in its own order, which is not the order of the IDs: the client keys
// every campaign by ID and name, never by position.
const char kConfig[] =
    "[Dienst]\n"
    "protokoll=schalter.log\n"
    "[Haendler 10001HAUPTSITZ001]\n"
    "webseite=12|Winter & Reifen <Spezial>|0\n"
    "webseite=3|Frühjahrs-Check|1\n"
    "infobox=7|Reifenwechsel|0\n"
    "infobox=2|Probefahrt-Wochen|1\n"
    "[Haendler 10002NORDSTADT002]\n"
    "webseite=3|Nordstadt-Aktion|1\n";

const CampaignLists kServiceLists{
    {{3, QStringLiteral("Frühjahrs-Check"), true},
     {12, QStringLiteral("Winter & Reifen <Spezial>"), false}},
    {{2, QStringLiteral("Probefahrt-Wochen"), true}, {7, QStringLiteral("Reifenwechsel"), false}}};

// What the dealer had before a load that must fail.
const CampaignLists kEarlier{{{1, QStringLiteral("Alte Aktion"), true}},
                             {{4, QStringLiteral("Alte Box"), false}}};

class CampaignTest : public store::testing::DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    dir_.Write(QStringLiteral("aktionen.ini"), kConfig);
    service_ = std::make_unique<karvista::testing::CampaignTestService>(
        dir_.File(QStringLiteral("aktionen.ini")));
    UseService(QStringLiteral("/aktionen"));
  }

  void UseService(const QString& path) {
    settings_->WriteString(QStringLiteral("Dienst"), QStringLiteral("AktionenURL"),
                           service_->Url(path));
  }

  CampaignLists Stored() { return ReadCampaigns(dm_->connection()); }
  QByteArray TableBytes(CampaignKind kind) {
    QFile f(dm_->connection().TablePath(CampaignTable(kind)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QStringList SwitchLog() {
    return QString::fromUtf8(dir_.Read(QStringLiteral("schalter.log")))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

  std::unique_ptr<karvista::testing::CampaignTestService> service_;
  base::RecordingProgress progress_;
};

TEST_F(CampaignTest, RoundTripLoadToggleSend) {
  ASSERT_TRUE(GetZLAData(*dm_, interaction_, progress_))
      << interaction_.texts().join("\n").toStdString();
  EXPECT_TRUE(interaction_.texts().isEmpty());
  EXPECT_EQ(Stored(), kServiceLists);
  // The tab's record sets were opened on the loaded tables.
  store::RecordSet& ac = T("TableAC");
  ASSERT_TRUE(ac.IsOpen());
  EXPECT_EQ(ac.RecordCount(), 2);

  // The dealer switches on the winter campaign and off the test-drive box; the winter switch
  // is still being edited when "senden" runs.
  ac.Last();
  ASSERT_EQ(ac.AsString(QStringLiteral("Name")), QStringLiteral("Winter & Reifen <Spezial>"));
  ac.Edit();
  ac.SetValue(QStringLiteral("Aktiv"), true);
  store::RecordSet& ar = T("TableAR");
  ar.First();
  ar.Edit();
  ar.SetValue(QStringLiteral("Aktiv"), false);
  ASSERT_TRUE(ar.Post());

  ASSERT_TRUE(SendeZLADaten(*dm_, interaction_, progress_))
      << interaction_.texts().join("\n").toStdString();
  // The service took every switch by kind, ID and name.
  EXPECT_EQ(SwitchLog(),
            QStringList({"10001HAUPTSITZ001\twebseiten\t3\tFrühjahrs-Check\t1",
                         "10001HAUPTSITZ001\twebseiten\t12\tWinter & Reifen <Spezial>\t1",
                         "10001HAUPTSITZ001\tinfoboxen\t2\tProbefahrt-Wochen\t0",
                         "10001HAUPTSITZ001\tinfoboxen\t7\tReifenwechsel\t0"}));

  // Loading again gives back what was sent.
  CampaignLists expected = kServiceLists;
  expected.web_pages[1].active = true;
  expected.info_boxes[0].active = false;
  ASSERT_TRUE(GetZLAData(*dm_, interaction_, progress_));
  EXPECT_EQ(Stored(), expected);
}

TEST_F(CampaignTest, LoadingTakesTheServicesListsOverUnsentSwitches) {
  ASSERT_TRUE(GetZLAData(*dm_, interaction_, progress_));
  store::RecordSet& ac = T("TableAC");
  ac.First();
  ac.Edit();
  ac.SetValue(QStringLiteral("Aktiv"), false);
  ASSERT_TRUE(GetZLAData(*dm_, interaction_, progress_));
  EXPECT_EQ(Stored(), kServiceLists);
  EXPECT_EQ(ac.state(), store::RecordSet::State::kBrowse);
  EXPECT_TRUE(ac.AsBoolean(QStringLiteral("Aktiv")));
}

TEST_F(CampaignTest, SwitchesOfCampaignsTheServiceDoesNotKnowAreRefused) {
  ReplaceCampaigns(dm_->connection(),
                   {{{3, QStringLiteral("Frühjahrs-Check"), false},
                     // Same ID as a campaign of the service, another name: not the same one.
                     {12, QStringLiteral("Sommer"), true}},
                    {}});
  EXPECT_FALSE(SendeZLADaten(*dm_, interaction_, progress_));
  ASSERT_EQ(interaction_.texts().size(), 1);
  EXPECT_TRUE(interaction_.texts().front().contains(
      QStringLiteral("Der Aktionsdienst kennt diese Aktionen nicht (mehr): „Sommer“ (ID 12)")))
      << interaction_.texts().front().toStdString();
  EXPECT_EQ(SwitchLog(), QStringList("10001HAUPTSITZ001\twebseiten\t3\tFrühjahrs-Check\t0"));
}

struct FailureCase {
  const char* name;
  std::function<void()> prepare;
  const char* message;  // part of the one message shown
};

TEST_F(CampaignTest, AFailedLoadLeavesBothTablesAsTheyWere) {
  const std::vector<FailureCase> cases = {
      {"malformed", [this] { UseService(QStringLiteral("/kaputt/aktionen")); },
       "Die Antwort des Aktionsdienstes ist unbrauchbar: Sie ist kein gültiges XML"},
      {"http error", [this] { UseService(QStringLiteral("/fehler/aktionen")); },
       "Der Aktionsdienst hat mit dem Fehler 503"},
      {"document type", [this] { UseService(QStringLiteral("/doctype/aktionen")); },
       "Sie enthält eine Dokumenttyp-Deklaration."},
      {"other dealer", [this] { UseService(QStringLiteral("/fremd/aktionen")); },
       "Sie gilt für den Händler „99999FREMD001“ statt „10001HAUPTSITZ001“."},
      {"too large", [this] { UseService(QStringLiteral("/gross/aktionen")); },
       "Sie ist größer als 1024 KB."},
      {"no address",
       [this] {
         settings_->WriteString(QStringLiteral("Dienst"), QStringLiteral("AktionenURL"), "");
       },
       "Es ist kein Aktionsdienst eingestellt (AktionenURL im Abschnitt Dienst)."},
      {"not a web address",
       [this] {
         settings_->WriteString(QStringLiteral("Dienst"), QStringLiteral("AktionenURL"),
                                QStringLiteral("file:///etc/passwd"));
       },
       "ist keine gültige http- oder https-Adresse"},
      {"engine error",
       [this] {
         // A trigger in ar.adt refuses every new row: ac.adt has already been replaced when
         // it fires, inside the same transaction.
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(dm_->connection().TablePath("ar").toUtf8().constData(), &db),
                   SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(db,
                                "CREATE TRIGGER refuse BEFORE INSERT ON ar BEGIN "
                                "SELECT RAISE(ABORT, 'Datenträger voll'); END",
                                nullptr, nullptr, nullptr),
                   SQLITE_OK);
         sqlite3_close(db);
       },
       "Die Aktionen konnten nicht gespeichert werden"},
      {"unreachable", [this] { service_->Stop(); },
       "ist nicht erreichbar. Bitte prüfen Sie die Internetverbindung"},
  };
  // The cases run one after the other on the same tables; the two that break something for
  // good (the trigger, the stopped service) come last.
  ReplaceCampaigns(dm_->connection(), kEarlier);
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    interaction_.Clear();
    UseService(QStringLiteral("/aktionen"));
    c.prepare();
    const QByteArray ac = TableBytes(CampaignKind::kWebPage);
    const QByteArray ar = TableBytes(CampaignKind::kInfoBox);
    EXPECT_FALSE(GetZLAData(*dm_, interaction_, progress_));
    EXPECT_EQ(Stored(), kEarlier);
    EXPECT_EQ(TableBytes(CampaignKind::kWebPage), ac);
    EXPECT_EQ(TableBytes(CampaignKind::kInfoBox), ar);
    ASSERT_EQ(interaction_.texts().size(), 1);
    EXPECT_TRUE(interaction_.texts().front().contains(QString::fromUtf8(c.message)))
        << interaction_.texts().front().toStdString();
  }
}

TEST_F(CampaignTest, ADealerTheServiceDoesNotKnowIsToldSo) {
  // The service knows another dealer only.
  dir_.Write(QStringLiteral("aktionen.ini"), "[Haendler 55555ANDERER001]\nwebseite=1|A|1\n");
  service_ = std::make_unique<karvista::testing::CampaignTestService>(
      dir_.File(QStringLiteral("aktionen.ini")));
  UseService(QStringLiteral("/aktionen"));
  EXPECT_FALSE(GetZLAData(*dm_, interaction_, progress_));
  EXPECT_EQ(interaction_.texts(),
            QStringList("Der Aktionsdienst kennt den Händler „10001HAUPTSITZ001“ nicht. Bitte "
                        "wenden Sie sich an den Kundendienst."));
}

TEST_F(CampaignTest, AFailedSendIsReportedInGerman) {
  ReplaceCampaigns(dm_->connection(), kServiceLists);
  const std::pair<const char*, const char*> cases[] = {
      {"/kaputt/aktionen", "Die Antwort des Aktionsdienstes ist unbrauchbar"},
      {"/fehler/aktionen", "Der Aktionsdienst hat mit dem Fehler 503"},
      {"/fremd/aktionen",
       "Die Antwort des Aktionsdienstes ist unbrauchbar: Sie ist keine "
       "Bestätigung der Schalter."},
  };
  for (const auto& [path, message] : cases) {
    SCOPED_TRACE(path);
    interaction_.Clear();
    UseService(QString::fromLatin1(path));
    EXPECT_FALSE(SendeZLADaten(*dm_, interaction_, progress_));
    ASSERT_EQ(interaction_.texts().size(), 1);
    EXPECT_TRUE(interaction_.texts().front().contains(QString::fromUtf8(message)))
        << interaction_.texts().front().toStdString();
  }
  EXPECT_EQ(Stored(), kServiceLists);
}

// ---- the documents, without a service ----

struct ListCase {
  const char* name;
  const char* xml;
  const char* error;  // nullptr: accepted
};

TEST(CampaignListTest, OddListsAreRefusedWithTheirReason) {
  const char* head = "<aktionen haendler=\"D1\">";
  auto doc = [&](const char* web, const char* boxes = "<infoboxen/>") {
    return QByteArray(head) + web + boxes + "</aktionen>";
  };
  const std::vector<std::pair<QByteArray, const char*>> cases = {
      {doc("<webseiten><aktion id=\" 5 \" name=\" A \" aktiv=\"1\"/></webseiten>"), nullptr},
      {doc("<webseiten><aktion name=\"A\" aktiv=\"1\"/></webseiten>"), "keine gültige ID („“)"},
      {doc("<webseiten><aktion id=\"0\" name=\"A\" aktiv=\"1\"/></webseiten>"), "keine gültige ID"},
      {doc("<webseiten><aktion id=\"x1\" name=\"A\" aktiv=\"1\"/></webseiten>"),
       "keine gültige ID („x1“)"},
      {doc("<webseiten><aktion id=\"1\" name=\"A\" aktiv=\"1\"/>"
           "<aktion id=\"1\" name=\"B\" aktiv=\"0\"/></webseiten>"),
       "Die ID 1 steht unter „Webseiten“ zweimal."},
      {doc("<webseiten><aktion id=\"1\" name=\"  \" aktiv=\"1\"/></webseiten>"),
       "Die Aktion 1 unter „Webseiten“ hat keinen Namen."},
      {doc(("<webseiten><aktion id=\"1\" name=\"" + std::string(101, 'x') +
            "\" aktiv=\"1\"/></webseiten>")
               .c_str()),
       "länger als 100 Zeichen"},
      {doc("<webseiten><aktion id=\"1\" name=\"A&#9;B\" aktiv=\"1\"/></webseiten>"),
       "enthält Steuerzeichen"},
      {doc("<webseiten><aktion id=\"1\" name=\"A\" aktiv=\"ja\"/></webseiten>"),
       "keinen gültigen Schalter „aktiv“"},
      {doc("<webseiten/>", ""), "Die Liste „Infoboxen“ fehlt."},
      {"<konto haendler=\"D1\"/>", "Sie ist keine Liste von Aktionen."},
      {"", "Sie ist kein gültiges XML"},
  };
  for (const auto& [xml, error] : cases) {
    SCOPED_TRACE(xml.toStdString());
    if (!error) {
      const CampaignLists lists = ParseCampaignList(xml, QStringLiteral("D1"));
      ASSERT_EQ(lists.web_pages.size(), 1u);
      EXPECT_EQ(lists.web_pages.front(), (Campaign{5, QStringLiteral("A"), true}));
      continue;
    }
    try {
      ParseCampaignList(xml, QStringLiteral("D1"));
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      EXPECT_TRUE(e.message().startsWith(
          QStringLiteral("Die Antwort des Aktionsdienstes ist unbrauchbar: ")));
      EXPECT_TRUE(e.message().contains(QString::fromUtf8(error))) << e.message().toStdString();
    }
  }
}

TEST(CampaignListTest, TheSwitchReportNamesEachCampaignByKindIdAndName) {
  const QByteArray xml = SwitchReport(QStringLiteral("D&1"), kServiceLists);
  EXPECT_TRUE(xml.contains("<schalter haendler=\"D&amp;1\">")) << xml.toStdString();
  EXPECT_TRUE(
      xml.contains("<aktion id=\"12\" name=\"Winter &amp; Reifen &lt;Spezial>\" "
                   "aktiv=\"0\" />"))
      << xml.toStdString();
  EXPECT_LT(xml.indexOf("<webseiten>"), xml.indexOf("id=\"3\""));
  EXPECT_LT(xml.indexOf("id=\"12\""), xml.indexOf("<infoboxen>"));
  EXPECT_LT(xml.indexOf("<infoboxen>"), xml.indexOf("id=\"2\""));
}

}  // namespace
}  // namespace karvista::editor
