#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "connection/dial_up_service.h"
#include "publish/publish_hooks.h"

namespace karvista::base {
class IniFile;
class Interaction;
}  // namespace karvista::base

namespace karvista::connection {

// The transfer a connection window runs, set by the command that opens it.
enum class TransferMode {
  kUpdate = 0,
  kPublish = 1,
  kRestore = 2,
  kStatistics = 3,
  kLoadCampaign = 4,
  kSendCampaign = 5,
};

struct ModeTexts {
  QString button;    // caption of the start button
  QString status;    // status text when the window opens
  int help_context;  // -1: unchanged
  QString done;      // status after a transfer that completed
  QString failed;    // status after one that did not
};

ModeTexts TextsOf(TransferMode mode);

// What the window shows; the window implements it with its widgets, tests record it.
class ConnectionView {
 public:
  virtual ~ConnectionView() = default;
  virtual void SetStatus(const QString& text) = 0;
  virtual void SetStartEnabled(bool enabled) = 0;
  virtual void SetCancelEnabled(bool enabled) = 0;
  virtual void SetCancelCaption(const QString& caption) = 0;
  virtual void SetHangUpEnabled(bool enabled) = 0;
  virtual void SetBusyCursor(bool busy) = 0;
  // The editor's data-aware controls while the changed pictures are walked.
  virtual void FreezeControls(bool) {}
  // Lets the window repaint and take a click on "Abbrechen" while something runs.
  virtual void ProcessEvents() {}
  // Waits before the connections are looked at again after a hang-up.
  virtual void Pause(int milliseconds) { (void)milliseconds; }
};

// The transfer of the mode; true when it completed. It has shown its own messages.
using Transfer = std::function<bool()>;

// The logic of the connection window "Internetverbindung": the settings of section
// "Verbindung", the dial-up entries, dialling and hanging up, the run of the transfer and
// what the window shows before, during and after it. Publishing and restoring reach it as
// their ConnectionControl (hang-up after a failure, the frozen controls, "Abbrechen").
class ConnectionWindowLogic : public publish::ConnectionControl {
 public:
  static const QString kNoEntry;  // "Keine Wählverbindung!"

  ConnectionWindowLogic(TransferMode mode, base::IniFile& settings, base::Interaction& interaction,
                        DialUpService& dial_up, ConnectionView& view);

  TransferMode mode() const { return mode_; }
  const ModeTexts& texts() const { return texts_; }

  // Reads the settings and the phonebook; the values the window shows.
  void Open();
  bool manual() const { return manual_; }
  bool safe_mode() const { return safe_mode_; }
  bool fast_transfer() const { return fast_transfer_; }
  // Only the publication has a safe mode and a fast transfer.
  bool transfer_options_enabled() const { return mode_ == TransferMode::kPublish; }
  // The list as shown: the entries, or "Keine Wählverbindung!" alone.
  QStringList entry_list() const;
  int selected_entry() const { return selected_; }
  // The list and its label take part only while the manual box is off.
  bool entry_list_enabled() const { return !manual_; }

  // The check boxes; each stores its key at once.
  void SetManual(bool manual);
  void SetSafeMode(bool on);
  void SetFastTransfer(bool on);
  void SelectEntry(int index) { selected_ = index; }

  // The start button: dials when needed, runs the transfer, offers to hang up.
  void Start(const Transfer& transfer);
  // "Verbindung trennen".
  void HangUpClicked();
  // "Abbrechen" / "Fertig". While a transfer runs it asks the transfer to stop and returns
  // false (the window stays); otherwise hangs up the window's own connection, stores
  // "Manuell" and returns true (the window may close).
  bool CancelClicked();

  bool running() const { return running_; }
  bool connected() const { return connected_; }
  // The result of the last transfer; false before any ran.
  bool succeeded() const { return succeeded_; }
  quint64 own_handle() const { return handle_; }

  // publish::ConnectionControl
  void HangUp() override;
  void FreezeControls(bool frozen) override { view_.FreezeControls(frozen); }
  bool CancelRequested() override;

 private:
  void LookAtConnections();
  bool HangUpOwn();  // false when the hang-up failed

  TransferMode mode_;
  ModeTexts texts_;
  base::IniFile& settings_;
  base::Interaction& interaction_;
  DialUpService& dial_up_;
  ConnectionView& view_;
  QStringList entries_;
  int selected_ = -1;
  bool manual_ = true;
  bool safe_mode_ = false;
  bool fast_transfer_ = false;
  bool connected_ = false;
  bool running_ = false;
  bool cancel_requested_ = false;
  bool succeeded_ = false;
  quint64 handle_ = 0;  // the connection this window dialled; 0 when none
};

}  // namespace karvista::connection
