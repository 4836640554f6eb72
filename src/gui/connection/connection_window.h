#pragma once

#include <QDialog>
#include <functional>

#include "base/progress.h"
#include "connection/connection_window_logic.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace karvista::gui {

// "Internetverbindung": the window through which a transfer runs. It shows the connection
// choice, the options of the publication, the status line and the bar of the running
// transfer (it is the transfer's Progress), and wires its buttons to the logic.
class ConnectionWindow : public QDialog, public connection::ConnectionView, public base::Progress {
  Q_OBJECT

 public:
  ConnectionWindow(connection::TransferMode mode, base::IniFile& settings,
                   base::Interaction& interaction, connection::DialUpService& dial_up,
                   QWidget* parent = nullptr);

  // What the start button runs.
  void SetTransfer(connection::Transfer transfer) { transfer_ = std::move(transfer); }
  // The editor's controls while the changed pictures are walked.
  void SetFreezer(std::function<void(bool)> freezer) { freezer_ = std::move(freezer); }

  connection::ConnectionWindowLogic& logic() { return logic_; }
  QPushButton* start_button() const { return start_; }
  QPushButton* cancel_button() const { return cancel_; }
  QPushButton* hang_up_button() const { return hang_up_; }
  QCheckBox* manual_box() const { return manual_; }
  QCheckBox* safe_mode_box() const { return safe_mode_; }
  QCheckBox* fast_transfer_box() const { return fast_; }
  QComboBox* entry_list() const { return entries_; }
  QLabel* status_label() const { return status_; }
  QProgressBar* progress_bar() const { return bar_; }

  // connection::ConnectionView
  void SetStatus(const QString& text) override;
  void SetStartEnabled(bool enabled) override;
  void SetCancelEnabled(bool enabled) override;
  void SetCancelCaption(const QString& caption) override;
  void SetHangUpEnabled(bool enabled) override;
  void SetBusyCursor(bool busy) override;
  void FreezeControls(bool frozen) override;
  void ProcessEvents() override;
  void Pause(int milliseconds) override;

  // base::Progress
  void SetCaption(const QString& caption) override;
  void SetMaximum(int maximum) override;
  void SetPosition(int position) override;
  void Step(int by) override;

  void reject() override;

 Q_SIGNALS:
  // Every status text and bar position as it is shown, for whoever watches the transfer.
  void StatusShown(const QString& text);
  void PositionShown(int position, int maximum);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Start();
  void UpdateListEnabled();

  connection::ConnectionWindowLogic logic_;
  connection::Transfer transfer_;
  std::function<void(bool)> freezer_;
  QLabel* list_label_ = nullptr;
  QComboBox* entries_ = nullptr;
  QCheckBox* manual_ = nullptr;
  QCheckBox* safe_mode_ = nullptr;
  QCheckBox* fast_ = nullptr;
  QLabel* fast_note_ = nullptr;
  QLabel* status_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* hang_up_ = nullptr;
  QPushButton* cancel_ = nullptr;
  bool loading_ = false;
};

}  // namespace karvista::gui
