#include "gui/connection/connection_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace karvista::gui {
namespace {

QString Lines(const char* text) {
  QString s = QString::fromUtf8(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

}  // namespace

ConnectionWindow::ConnectionWindow(connection::TransferMode mode, base::IniFile& settings,
                                   base::Interaction& interaction,
                                   connection::DialUpService& dial_up, QWidget* parent)
    : QDialog(parent), logic_(mode, settings, interaction, dial_up, *this) {
  setObjectName(QStringLiteral("ConnectionWindow"));
  setWindowTitle(QStringLiteral("Internetverbindung"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 12);
  layout->setSpacing(10);

  auto* text = new QLabel(
      Lines("Wenn Sie AOL, MSN oder einen anderen Provider benutzen, \r\nbei dem der Zugang "
            "standardmäßig nur über die vom Provider \r\nbereitgestellte Zugangssoftware "
            "möglich ist oder Sie im Moment \r\nbereits eine Verbindung zum Internet haben "
            "oder Ihr PC\r\nüber ein Netzwerk ins Internet geht, gehen Sie bitte so vor:\r\n1. "
            "Öffnen Sie über ihren Provider eine Verbindung ins Internet  \r\n(nicht nur in den "
            "Informationsbereich Ihres Providers)\r\n2. Markieren Sie unten die Checkbox "
            "'manueller Transfer oder Proxy'\r\n3. Starten Sie den Transfer\r\nSie müssen nach "
            "beendigtem Transfer bei diesen Verfahren \r\ndie Verbindung manuell trennen."),
      this);
  text->setObjectName(QStringLiteral("ExplanationLabel"));
  layout->addWidget(text);

  auto* choice = new QGroupBox(this);
  auto* choice_layout = new QVBoxLayout(choice);
  list_label_ = new QLabel(QStringLiteral("Internetverbindung auswählen:"), choice);
  entries_ = new QComboBox(choice);
  entries_->setObjectName(QStringLiteral("EntryList"));
  list_label_->setBuddy(entries_);
  manual_ = new QCheckBox(QStringLiteral("Netzwerk, manueller Transfer oder Proxy"), choice);
  manual_->setObjectName(QStringLiteral("ManualBox"));
  choice_layout->addWidget(list_label_);
  choice_layout->addWidget(entries_);
  choice_layout->addWidget(manual_);
  layout->addWidget(choice);

  safe_mode_ = new QCheckBox(
      QStringLiteral("Safe-Mode (aktivieren Sie diese Option nur auf Anraten des Supports)"), this);
  safe_mode_->setObjectName(QStringLiteral("SafeModeBox"));
  fast_ = new QCheckBox(
      QStringLiteral(
          "schneller Transfer (Datensicherung wird nur bei jedem drittem Senden erzeugt)"),
      this);
  fast_->setObjectName(QStringLiteral("FastTransferBox"));
  fast_note_ = new QLabel(
      QStringLiteral("Aktivieren sie diese Option NICHT, wenn Sie Karvista auf\nmehreren PCs "
                     "verwenden"),
      this);
  fast_note_->setContentsMargins(24, 0, 0, 0);
  layout->addWidget(safe_mode_);
  layout->addWidget(fast_);
  layout->addWidget(fast_note_);

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("StatusLabel"));
  status_->setFrameShape(QFrame::StyledPanel);
  status_->setMinimumHeight(26);
  status_->setContentsMargins(6, 2, 6, 2);
  bar_ = new QProgressBar(this);
  bar_->setObjectName(QStringLiteral("ProgressBar"));
  bar_->setRange(0, 1);
  bar_->setValue(0);
  bar_->setTextVisible(false);
  layout->addWidget(status_);
  layout->addWidget(bar_);

  auto* buttons = new QHBoxLayout;
  const connection::ModeTexts& texts = logic_.texts();
  start_ = new QPushButton(texts.button, this);
  start_->setObjectName(QStringLiteral("StartButton"));
  start_->setDefault(true);
  hang_up_ = new QPushButton(QStringLiteral("Verbindung trennen"), this);
  hang_up_->setObjectName(QStringLiteral("HangUpButton"));
  cancel_ = new QPushButton(QStringLiteral("Abbrechen"), this);
  cancel_->setObjectName(QStringLiteral("CancelButton"));
  cancel_->setAutoDefault(false);
  buttons->addWidget(start_);
  buttons->addWidget(hang_up_);
  buttons->addStretch(1);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  if (texts.help_context >= 0) setProperty("helpContext", texts.help_context);

  // Loading the values does not write them back.
  loading_ = true;
  logic_.Open();
  entries_->addItems(logic_.entry_list());
  if (logic_.selected_entry() >= 0) entries_->setCurrentIndex(logic_.selected_entry());
  manual_->setChecked(logic_.manual());
  safe_mode_->setChecked(logic_.safe_mode());
  fast_->setChecked(logic_.fast_transfer());
  const bool options = logic_.transfer_options_enabled();
  safe_mode_->setEnabled(options);
  fast_->setEnabled(options);
  fast_note_->setEnabled(options);
  UpdateListEnabled();
  loading_ = false;

  connect(manual_, &QCheckBox::toggled, this, [this](bool on) {
    if (loading_) return;
    logic_.SetManual(on);
    UpdateListEnabled();
  });
  connect(safe_mode_, &QCheckBox::clicked, this, [this](bool on) { logic_.SetSafeMode(on); });
  connect(fast_, &QCheckBox::clicked, this, [this](bool on) {
    if (!loading_) logic_.SetFastTransfer(on);
  });
  connect(entries_, &QComboBox::currentIndexChanged, this,
          [this](int index) { logic_.SelectEntry(index); });
  connect(start_, &QPushButton::clicked, this, &ConnectionWindow::Start);
  connect(hang_up_, &QPushButton::clicked, this, [this] { logic_.HangUpClicked(); });
  connect(cancel_, &QPushButton::clicked, this, &ConnectionWindow::reject);
  setMinimumWidth(520);
}

void ConnectionWindow::UpdateListEnabled() {
  list_label_->setEnabled(logic_.entry_list_enabled());
  entries_->setEnabled(logic_.entry_list_enabled());
}

void ConnectionWindow::Start() {
  if (!transfer_) return;
  manual_->setEnabled(false);
  logic_.Start(transfer_);
  manual_->setEnabled(true);
  if (logic_.succeeded()) cancel_->setFocus();
}

void ConnectionWindow::SetStatus(const QString& text) {
  status_->setText(text);
  Q_EMIT StatusShown(text);
}

void ConnectionWindow::SetStartEnabled(bool enabled) { start_->setEnabled(enabled); }
void ConnectionWindow::SetCancelEnabled(bool enabled) { cancel_->setEnabled(enabled); }
void ConnectionWindow::SetCancelCaption(const QString& caption) { cancel_->setText(caption); }
void ConnectionWindow::SetHangUpEnabled(bool enabled) { hang_up_->setEnabled(enabled); }

void ConnectionWindow::SetBusyCursor(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void ConnectionWindow::FreezeControls(bool frozen) {
  if (freezer_) freezer_(frozen);
}

void ConnectionWindow::ProcessEvents() { QCoreApplication::processEvents(); }

void ConnectionWindow::Pause(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

void ConnectionWindow::SetCaption(const QString& caption) { SetStatus(caption); }

void ConnectionWindow::SetMaximum(int maximum) {
  bar_->setRange(0, qMax(1, maximum));
  bar_->setValue(0);
}

void ConnectionWindow::SetPosition(int position) {
  bar_->setValue(qBound(bar_->minimum(), position, bar_->maximum()));
  Q_EMIT PositionShown(bar_->value(), bar_->maximum());
}

void ConnectionWindow::Step(int by) { SetPosition(bar_->value() + by); }

void ConnectionWindow::reject() {
  // While the transfer runs, "Abbrechen" asks it to stop; the window closes afterwards.
  if (!logic_.CancelClicked()) return;
  if (logic_.succeeded()) {
    QDialog::accept();
  } else {
    QDialog::reject();
  }
}

void ConnectionWindow::closeEvent(QCloseEvent* event) {
  if (logic_.running()) {
    logic_.CancelClicked();
    event->ignore();
    return;
  }
  // Goes through reject(): the own connection is hung up, "Manuell" stored.
  QDialog::closeEvent(event);
}

}  // namespace karvista::gui
