#include "connection/connection_window_logic.h"

#include <gtest/gtest.h>

#include "base/ini_file.h"
#include "base/interaction.h"
#include "connection/recording_view.h"
#include "support/temp_dir.h"

namespace karvista::connection {
namespace {

using base::Button;
using base::ScriptedInteraction;

class ConnectionWindowLogicTest : public ::testing::Test {
 protected:
  ConnectionWindowLogicTest() : settings_(dir_.File(QStringLiteral("Qel.dat"))) {}

  ConnectionWindowLogic& Window(TransferMode mode = TransferMode::kPublish) {
    logic_ =
        std::make_unique<ConnectionWindowLogic>(mode, settings_, interaction_, dial_up_, view_);
    logic_->Open();
    return *logic_;
  }
  // A transfer that records that it ran and answers ok.
  Transfer Run(bool ok = true) {
    return [this, ok] {
      ++transfers_;
      return ok;
    };
  }
  QString Read(const char* key) {
    return settings_.ReadString(QStringLiteral("Verbindung"), QString::fromLatin1(key),
                                QStringLiteral("<fehlt>"));
  }

  karvista::testing::TempDir dir_;
  base::IniFile settings_;
  ScriptedInteraction interaction_;
  ScriptedDialUpService dial_up_;
  RecordingView view_;
  std::unique_ptr<ConnectionWindowLogic> logic_;
  int transfers_ = 0;
};

TEST(ModeTextsTest, CaptionsStatusAndHelpOfEveryMode) {
  const struct {
    TransferMode mode;
    const char* button;
    const char* status;
    int help;
    const char* done;
  } kCases[] = {
      {TransferMode::kUpdate, "Update", "Update", 200, "Update beendet"},
      {TransferMode::kPublish, "Daten senden", "Daten senden", 100, "Übertragung beendet"},
      {TransferMode::kRestore, "Empfangen", "Datensicherung empfangen", 200,
       "Datenwiederherstellung beendet"},
      {TransferMode::kStatistics, "Statistik", "Statistik aktualisieren", 4400,
       "Übertragung beendet"},
      {TransferMode::kLoadCampaign, "Daten laden", "QMX-Aktionen holen", -1, "Übertragung beendet"},
      {TransferMode::kSendCampaign, "Daten senden", "QMX-Aktionen senden", -1,
       "Übertragung beendet"},
  };
  for (const auto& c : kCases) {
    const ModeTexts t = TextsOf(c.mode);
    SCOPED_TRACE(c.button);
    EXPECT_EQ(t.button, QString::fromUtf8(c.button));
    EXPECT_EQ(t.status, QString::fromUtf8(c.status));
    EXPECT_EQ(t.help_context, c.help);
    EXPECT_EQ(t.done, QString::fromUtf8(c.done));
    EXPECT_NE(t.failed, t.done);
  }
}

TEST_F(ConnectionWindowLogicTest, OpeningReadsTheSettingsWithoutWritingThem) {
  settings_.WriteBool("Verbindung", "Manuell", false);
  settings_.WriteBool("Verbindung", "sTransfer", true);
  settings_.WriteString("Verbindung", "Letzte Verbindung", "Büro");
  dial_up_.entries = {"Zuhause", "Büro"};
  ConnectionWindowLogic& w = Window();
  EXPECT_FALSE(w.manual());
  EXPECT_TRUE(w.fast_transfer());
  EXPECT_FALSE(w.safe_mode());
  EXPECT_EQ(w.entry_list(), (QStringList{"Zuhause", "Büro"}));
  EXPECT_EQ(w.selected_entry(), 1);
  EXPECT_TRUE(w.entry_list_enabled());
  EXPECT_EQ(view_.statuses, QStringList{"Daten senden"});
  EXPECT_EQ(Read("sTransferCount"), "<fehlt>");
  EXPECT_TRUE(w.transfer_options_enabled());
  EXPECT_FALSE(Window(TransferMode::kRestore).transfer_options_enabled());
}

TEST_F(ConnectionWindowLogicTest, EmptyPhonebookAndTheBoxesStoreAtOnce) {
  ConnectionWindowLogic& w = Window();
  EXPECT_EQ(w.entry_list(), QStringList{"Keine Wählverbindung!"});
  EXPECT_TRUE(w.manual());
  EXPECT_FALSE(w.entry_list_enabled());
  w.SetManual(false);
  EXPECT_EQ(Read("Manuell"), "0");
  EXPECT_TRUE(w.entry_list_enabled());
  w.SetFastTransfer(true);
  EXPECT_EQ(Read("sTransfer"), "1");
  EXPECT_EQ(Read("sTransferCount"), "3");
  settings_.WriteInteger("Verbindung", "sTransferCount", 2);
  w.SetFastTransfer(false);
  EXPECT_EQ(Read("sTransferCount"), "2");
  w.SetSafeMode(true);
  EXPECT_EQ(Read("SafeMode"), "1");
}

TEST_F(ConnectionWindowLogicTest, ManualTransferNeitherDialsNorAsksAndEndsWithFertig) {
  dial_up_.entries = {"Zuhause"};
  ConnectionWindowLogic& w = Window();
  w.Start(Run());
  EXPECT_EQ(transfers_, 1);
  EXPECT_EQ(dial_up_.calls(), QStringList{"entries"});
  EXPECT_TRUE(interaction_.shown().isEmpty());
  EXPECT_EQ(view_.statuses.last(), "Übertragung beendet");
  EXPECT_EQ(view_.cancel_caption, "Fertig");
  EXPECT_TRUE(view_.cancel);
  EXPECT_FALSE(view_.start);
  EXPECT_EQ(Read("Letzte Verbindung"), "Zuhause");
  EXPECT_TRUE(w.CancelClicked());
  EXPECT_EQ(Read("Manuell"), "1");
}

// A transfer that did not complete is not reported as ended: the window stays open on it and
// may start again.
TEST_F(ConnectionWindowLogicTest, FailedTransferKeepsTheWindowOnItsFailure) {
  for (TransferMode mode : {TransferMode::kPublish, TransferMode::kRestore}) {
    view_ = RecordingView();
    ConnectionWindowLogic& w = Window(mode);
    w.Start(Run(false));
    EXPECT_EQ(view_.statuses.last(), TextsOf(mode).failed);
    EXPECT_NE(view_.statuses.last(), TextsOf(mode).done);
    EXPECT_EQ(view_.cancel_caption, "Abbrechen");
    EXPECT_TRUE(view_.start);
    EXPECT_FALSE(w.succeeded());
  }
  EXPECT_EQ(TextsOf(TransferMode::kRestore).failed, "Datenwiederherstellung fehlgeschlagen");
}

TEST_F(ConnectionWindowLogicTest, MissingDialParametersStopTheStart) {
  dial_up_.entries = {"Zuhause"};
  dial_up_.dial_params_error = 623;
  ConnectionWindowLogic& w = Window();
  w.SetManual(false);
  w.Start(Run());
  EXPECT_EQ(interaction_.texts(), QStringList{"Wähldaten holen fehlgeschlagen: Fehler 623"});
  EXPECT_EQ(transfers_, 0);
  EXPECT_FALSE(dial_up_.calls().contains("dial Zuhause"));
  EXPECT_TRUE(view_.start);
  EXPECT_TRUE(view_.cancel);
}

TEST_F(ConnectionWindowLogicTest, ConnectionOfAnotherProgramIsUsedButNotHungUp) {
  dial_up_.entries = {"Zuhause"};
  dial_up_.active_connections = 1;
  ConnectionWindowLogic& w = Window();
  w.SetManual(false);
  w.Start(Run());
  EXPECT_EQ(transfers_, 1);
  EXPECT_FALSE(dial_up_.calls().contains("dial Zuhause"));
  EXPECT_TRUE(w.connected());
  EXPECT_FALSE(view_.start);
  // Not the window's connection: nothing to hang up, no question about it.
  EXPECT_FALSE(view_.hang_up);
  EXPECT_TRUE(interaction_.shown().isEmpty());
  EXPECT_TRUE(w.CancelClicked());
  for (const QString& call : dial_up_.calls())
    EXPECT_FALSE(call.startsWith("hangup")) << call.toStdString();
}

TEST_F(ConnectionWindowLogicTest, DialledConnectionIsOfferedForHangUpAfterTheTransfer) {
  dial_up_.entries = {"Zuhause"};
  ConnectionWindowLogic& w = Window();
  w.SetManual(false);
  interaction_.Queue(Button::kYes);
  w.Start(Run());
  EXPECT_EQ(transfers_, 1);
  EXPECT_TRUE(view_.statuses.contains("Wähle ..."));
  EXPECT_TRUE(view_.statuses.contains("Verbindung hergestellt"));
  EXPECT_EQ(interaction_.texts(), QStringList{"Soll die Verbindung zum Internet abgebaut werden?"});
  EXPECT_TRUE(dial_up_.calls().contains("hangup 7"));
  EXPECT_EQ(w.own_handle(), 0u);
  EXPECT_FALSE(view_.busy);
}

TEST_F(ConnectionWindowLogicTest, ConnectionKeptAfterNoIsHungUpWhenTheWindowCloses) {
  dial_up_.entries = {"Zuhause"};
  ConnectionWindowLogic& w = Window();
  w.SetManual(false);
  interaction_.Queue(Button::kNo);
  w.Start(Run());
  EXPECT_FALSE(dial_up_.calls().contains("hangup 7"));
  EXPECT_TRUE(view_.hang_up);
  EXPECT_TRUE(w.CancelClicked());
  EXPECT_TRUE(dial_up_.calls().contains("hangup 7"));
}

TEST_F(ConnectionWindowLogicTest, FailedDialHangsUpTheHalfOpenHandleAndRunsNothing) {
  dial_up_.entries = {"Zuhause"};
  dial_up_.dial_error = 678;
  dial_up_.dial_handle = 9;
  ConnectionWindowLogic& w = Window();
  w.SetManual(false);
  w.Start(Run());
  EXPECT_EQ(transfers_, 0);
  EXPECT_EQ(view_.statuses.last(), "Verbindungsfehler");
  EXPECT_TRUE(dial_up_.calls().contains("hangup 9"));
  EXPECT_EQ(interaction_.texts(), QStringList{"Verbindung fehlgeschlagen: Fehler 678"});
  EXPECT_TRUE(view_.start);
}

TEST_F(ConnectionWindowLogicTest, FailedHangUpAndUnreadableListAreReported) {
  dial_up_.entries = {"Zuhause"};
  ConnectionWindowLogic& w = Window();
  w.SetManual(false);
  dial_up_.hang_up_error = 5;
  interaction_.Queue(Button::kYes);
  w.Start(Run());
  EXPECT_TRUE(interaction_.texts().last().startsWith("Verbindungstrennen fehlgeschlagen."));
  EXPECT_EQ(w.own_handle(), 7u);

  ScriptedInteraction other;
  ScriptedDialUpService broken;
  broken.entries = {"Zuhause"};
  broken.enum_connections_error = 1;
  RecordingView view;
  ConnectionWindowLogic w2(TransferMode::kPublish, settings_, other, broken, view);
  w2.Open();
  other.Queue(Button::kNo);
  w2.Start(Run());
  EXPECT_EQ(other.texts().front(), "Zugriff auf Verbindungsliste fehlgeschlagen.");
}

TEST_F(ConnectionWindowLogicTest, AbbrechenWhileTheTransferRunsAsksItToStop) {
  ConnectionWindowLogic& w = Window();
  bool asked_during_run = false;
  bool stays_open = true;
  w.Start([&] {
    EXPECT_TRUE(view_.cancel);  // "Abbrechen" can be pressed during the transfer
    EXPECT_FALSE(w.CancelRequested());
    stays_open = !w.CancelClicked();
    asked_during_run = w.CancelRequested();
    return false;
  });
  EXPECT_TRUE(stays_open);
  EXPECT_TRUE(asked_during_run);
  EXPECT_EQ(view_.statuses.last(), "Übertragung fehlgeschlagen");
  // The next start begins without the old request.
  w.Start([&] { return !w.CancelRequested(); });
  EXPECT_TRUE(w.succeeded());
}

TEST(NoDialUpServiceTest, HasNoEntriesAndNoConnections) {
  NoDialUpService none;
  QStringList entries{"x"};
  int count = 5;
  EXPECT_EQ(none.EnumEntries(&entries), 0);
  EXPECT_TRUE(entries.isEmpty());
  EXPECT_EQ(none.EnumConnections(&count), 0);
  EXPECT_EQ(count, 0);
  DialParams params;
  const int error = none.GetEntryDialParams(QString(), &params);
  EXPECT_NE(error, 0);
  EXPECT_TRUE(none.ErrorString(error).contains("manueller Transfer"));
}

}  // namespace
}  // namespace karvista::connection
