#include "connection/connection_window_logic.h"

#include "base/error.h"
#include "base/ini_file.h"
#include "base/interaction.h"

namespace karvista::connection {
namespace {

const QString kCaption = QStringLiteral("Internetverbindung");
const QString kSection = QStringLiteral("Verbindung");

}  // namespace

const QString ConnectionWindowLogic::kNoEntry = QStringLiteral("Keine Wählverbindung!");

ModeTexts TextsOf(TransferMode mode) {
  const QString sent = QStringLiteral("Übertragung beendet");
  const QString not_sent = QStringLiteral("Übertragung fehlgeschlagen");
  switch (mode) {
    case TransferMode::kUpdate:
      return {QStringLiteral("Update"), QStringLiteral("Update"), 200,
              QStringLiteral("Update beendet"), QStringLiteral("Update fehlgeschlagen")};
    case TransferMode::kPublish:
      return {QStringLiteral("Daten senden"), QStringLiteral("Daten senden"), 100, sent, not_sent};
    case TransferMode::kRestore:
      return {QStringLiteral("Empfangen"), QStringLiteral("Datensicherung empfangen"), 200,
              QStringLiteral("Datenwiederherstellung beendet"),
              QStringLiteral("Datenwiederherstellung fehlgeschlagen")};
    case TransferMode::kStatistics:
      return {QStringLiteral("Statistik"), QStringLiteral("Statistik aktualisieren"), 4400, sent,
              not_sent};
    case TransferMode::kLoadCampaign:
      return {QStringLiteral("Daten laden"), QStringLiteral("QMX-Aktionen holen"), -1, sent,
              not_sent};
    case TransferMode::kSendCampaign:
      return {QStringLiteral("Daten senden"), QStringLiteral("QMX-Aktionen senden"), -1, sent,
              not_sent};
  }
  return {};
}

ConnectionWindowLogic::ConnectionWindowLogic(TransferMode mode, base::IniFile& settings,
                                             base::Interaction& interaction, DialUpService& dial_up,
                                             ConnectionView& view)
    : mode_(mode),
      texts_(TextsOf(mode)),
      settings_(settings),
      interaction_(interaction),
      dial_up_(dial_up),
      view_(view) {}

void ConnectionWindowLogic::Open() {
  manual_ = settings_.ReadBool(kSection, QStringLiteral("Manuell"), true);
  safe_mode_ = settings_.ReadBool(kSection, QStringLiteral("SafeMode"), false);
  fast_transfer_ = settings_.ReadBool(kSection, QStringLiteral("sTransfer"), false);
  entries_.clear();
  dial_up_.EnumEntries(&entries_);
  const QString last = settings_.ReadString(kSection, QStringLiteral("Letzte Verbindung"), {});
  selected_ = entries_.isEmpty() ? -1 : qMax(0, int(entries_.indexOf(last)));
  view_.SetStatus(texts_.status);
  view_.SetStartEnabled(true);
  view_.SetCancelEnabled(true);
  view_.SetCancelCaption(QStringLiteral("Abbrechen"));
  view_.SetHangUpEnabled(false);
}

QStringList ConnectionWindowLogic::entry_list() const {
  return entries_.isEmpty() ? QStringList{kNoEntry} : entries_;
}

void ConnectionWindowLogic::SetManual(bool manual) {
  manual_ = manual;
  settings_.WriteBool(kSection, QStringLiteral("Manuell"), manual);
}

void ConnectionWindowLogic::SetSafeMode(bool on) {
  safe_mode_ = on;
  settings_.WriteBool(kSection, QStringLiteral("SafeMode"), on);
}

void ConnectionWindowLogic::SetFastTransfer(bool on) {
  fast_transfer_ = on;
  settings_.WriteBool(kSection, QStringLiteral("sTransfer"), on);
  if (on) settings_.WriteInteger(kSection, QStringLiteral("sTransferCount"), 3);
}

void ConnectionWindowLogic::LookAtConnections() {
  view_.SetHangUpEnabled(false);
  view_.SetStartEnabled(true);
  int count = 0;
  if (dial_up_.EnumConnections(&count) != 0) {
    interaction_.ShowError(kCaption,
                           QStringLiteral("Zugriff auf Verbindungsliste fehlgeschlagen."));
    return;
  }
  if (count > 0) {
    connected_ = true;
    view_.SetStartEnabled(false);
    // Only the window's own connection can be hung up from here: one that another program
    // made has no handle of this window.
    view_.SetHangUpEnabled(handle_ != 0);
  }
}

void ConnectionWindowLogic::Start(const Transfer& transfer) {
  if (running_) return;
  view_.SetStartEnabled(false);
  view_.SetCancelEnabled(false);
  connected_ = false;
  const QString entry =
      selected_ >= 0 && selected_ < entries_.size() ? entries_[selected_] : QString();
  if (!manual_) {
    DialParams params;
    const int error = dial_up_.GetEntryDialParams(entry, &params);
    if (error != 0) {
      // Without the entry's data there is nothing to dial with: the start ends here.
      interaction_.ShowError(kCaption, QStringLiteral("Wähldaten holen fehlgeschlagen: ") +
                                           dial_up_.ErrorString(error));
      view_.SetStartEnabled(true);
      view_.SetCancelEnabled(true);
      return;
    }
    LookAtConnections();
    if (!connected_) {
      view_.SetBusyCursor(true);
      view_.SetStatus(QStringLiteral("Wähle ..."));
      view_.ProcessEvents();
      quint64 handle = 0;
      const int dial = dial_up_.Dial(params, &handle);
      if (dial == 0) {
        handle_ = handle;
        view_.SetStatus(QStringLiteral("Verbindung hergestellt"));
        LookAtConnections();
        connected_ = true;
        view_.SetBusyCursor(false);
      } else {
        view_.SetStatus(QStringLiteral("Verbindungsfehler"));
        if (handle != 0) dial_up_.HangUp(handle);
        view_.SetBusyCursor(false);
        interaction_.ShowError(
            kCaption, QStringLiteral("Verbindung fehlgeschlagen: ") + dial_up_.ErrorString(dial));
      }
    }
  }
  if (manual_ || connected_) {
    settings_.WriteString(kSection, QStringLiteral("Letzte Verbindung"), entry);
    running_ = true;
    cancel_requested_ = false;
    // "Abbrechen" stays usable while the transfer runs: it ends the transfer.
    view_.SetCancelEnabled(true);
    bool ok = false;
    try {
      ok = transfer();
    } catch (const Error& e) {
      interaction_.ShowError(kCaption, e.message());
    } catch (const std::exception& e) {
      interaction_.ShowError(kCaption, QString::fromLocal8Bit(e.what()));
    }
    running_ = false;
    succeeded_ = ok;
    // The window stays on a failure, with its status, and may start again.
    view_.SetStatus(ok ? texts_.done : texts_.failed);
    view_.SetCancelCaption(ok ? QStringLiteral("Fertig") : QStringLiteral("Abbrechen"));
    if (!ok) view_.SetStartEnabled(true);
    if (!manual_ && handle_ != 0) {
      if (interaction_.Ask(kCaption,
                           QStringLiteral("Soll die Verbindung zum Internet abgebaut werden?"),
                           {base::Button::kYes, base::Button::kNo}, base::Icon::kQuestion,
                           base::Button::kYes) == base::Button::kYes) {
        HangUpClicked();
      }
    }
  } else {
    view_.SetStartEnabled(true);
  }
  view_.SetCancelEnabled(true);
}

bool ConnectionWindowLogic::HangUpOwn() {
  if (handle_ == 0) return true;
  if (dial_up_.HangUp(handle_) != 0) return false;
  handle_ = 0;
  return true;
}

void ConnectionWindowLogic::HangUpClicked() {
  if (HangUpOwn()) {
    view_.Pause(3000);
    LookAtConnections();
    if (succeeded_) view_.SetStartEnabled(false);
  } else {
    interaction_.ShowError(
        kCaption, QStringLiteral("Verbindungstrennen fehlgeschlagen. Bitte trennen Sie manuell die "
                                 "Verbindung (in Windows unten rechts), da sonst Verbindungskosten "
                                 "anfallen."));
  }
  view_.SetCancelEnabled(true);
}

bool ConnectionWindowLogic::CancelClicked() {
  if (running_) {
    cancel_requested_ = true;
    view_.SetStatus(QStringLiteral("Übertragung wird abgebrochen ..."));
    view_.SetCancelEnabled(false);
    return false;
  }
  if (handle_ != 0) HangUpClicked();
  settings_.WriteBool(kSection, QStringLiteral("Manuell"), manual_);
  return true;
}

void ConnectionWindowLogic::HangUp() {
  // A transfer that failed hangs up; only a connection this window made.
  if (handle_ != 0 && HangUpOwn()) view_.SetHangUpEnabled(false);
}

bool ConnectionWindowLogic::CancelRequested() {
  view_.ProcessEvents();
  return cancel_requested_;
}

}  // namespace karvista::connection
