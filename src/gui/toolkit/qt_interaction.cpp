#include "gui/toolkit/qt_interaction.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace karvista::gui {
namespace {

// The program's texts carry Windows line breaks; a label wants plain ones.
QString ForDisplay(const QString& text) {
  QString shown = text;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

QMessageBox::Icon ToQt(base::Icon icon) {
  switch (icon) {
    case base::Icon::kInformation:
      return QMessageBox::Information;
    case base::Icon::kWarning:
      return QMessageBox::Warning;
    case base::Icon::kError:
      return QMessageBox::Critical;
    case base::Icon::kQuestion:
      return QMessageBox::Question;
    case base::Icon::kNone:
      break;
  }
  return QMessageBox::NoIcon;
}

struct ButtonLook {
  QMessageBox::StandardButton standard;
  QString text;
};

ButtonLook LookOf(base::Button button) {
  switch (button) {
    case base::Button::kOk:
      return {QMessageBox::Ok, QStringLiteral("OK")};
    case base::Button::kCancel:
      return {QMessageBox::Cancel, QStringLiteral("Abbrechen")};
    case base::Button::kYes:
      return {QMessageBox::Yes, QStringLiteral("&Ja")};
    case base::Button::kNo:
      return {QMessageBox::No, QStringLiteral("&Nein")};
    case base::Button::kAbort:
      return {QMessageBox::Abort, QStringLiteral("&Abbrechen")};
    case base::Button::kRetry:
      return {QMessageBox::Retry, QStringLiteral("&Wiederholen")};
    case base::Button::kIgnore:
      return {QMessageBox::Ignore, QStringLiteral("&Ignorieren")};
  }
  return {QMessageBox::Ok, QStringLiteral("OK")};
}

base::Button Show(QWidget* parent, base::Icon icon, const QString& caption, const QString& text,
                  const QList<base::Button>& buttons, base::Button default_button) {
  QMessageBox box(ToQt(icon), caption, ForDisplay(text), QMessageBox::NoButton, parent);
  QList<QPair<QAbstractButton*, base::Button>> made;
  for (base::Button b : buttons) {
    const ButtonLook look = LookOf(b);
    QPushButton* button = box.addButton(look.standard);
    button->setText(look.text);
    made.append({button, b});
    if (b == default_button) box.setDefaultButton(button);
  }
  box.exec();
  for (const auto& [button, b] : made) {
    if (box.clickedButton() == button) return b;
  }
  // Closed with Escape or the window's close box: the cancelling answer where there is one.
  for (base::Button b : {base::Button::kCancel, base::Button::kNo, base::Button::kAbort}) {
    if (buttons.contains(b)) return b;
  }
  return default_button;
}

}  // namespace

void QtInteraction::Info(const QString& caption, const QString& text) {
  Show(parent_, base::Icon::kInformation, caption, text, {base::Button::kOk}, base::Button::kOk);
}

void QtInteraction::Warning(const QString& caption, const QString& text) {
  Show(parent_, base::Icon::kWarning, caption, text, {base::Button::kOk}, base::Button::kOk);
}

void QtInteraction::ShowError(const QString& caption, const QString& text) {
  Show(parent_, base::Icon::kError, caption, text, {base::Button::kOk}, base::Button::kOk);
}

base::Button QtInteraction::Ask(const QString& caption, const QString& text,
                                const QList<base::Button>& buttons, base::Icon icon,
                                base::Button default_button) {
  return Show(parent_, icon, caption, text, buttons, default_button);
}

std::optional<QString> QtInteraction::InputText(const QString& caption, const QString& prompt,
                                                const QString& initial, bool secret) {
  QInputDialog dialog(parent_);
  dialog.setWindowTitle(caption);
  dialog.setLabelText(ForDisplay(prompt));
  dialog.setTextValue(initial);
  dialog.setTextEchoMode(secret ? QLineEdit::Password : QLineEdit::Normal);
  dialog.setOkButtonText(QStringLiteral("OK"));
  dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue();
}

QString QtInteraction::OpenFile(const QString& caption, const QString& directory,
                                const QString& filter) {
  return QFileDialog::getOpenFileName(parent_, caption, directory, filter);
}

QString QtInteraction::SaveFile(const QString& caption, const QString& directory,
                                const QString& filter) {
  // The caller asks before an existing file is replaced, in German; Qt's own question would be
  // in English.
  return QFileDialog::getSaveFileName(parent_, caption, directory, filter, nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

QStringList QtInteraction::OpenFiles(const QString& caption, const QString& directory,
                                     const QString& filter) {
  return QFileDialog::getOpenFileNames(parent_, caption, directory, filter);
}

int QtInteraction::Choose(const QString& caption, const QString& text, const QStringList& options) {
  if (options.isEmpty()) return -1;
  // A few choices (the picture format) are buttons side by side, with "Abbrechen" last.
  if (options.size() <= 4) {
    QMessageBox box(QMessageBox::Question, caption, ForDisplay(text), QMessageBox::NoButton,
                    parent_);
    QList<QAbstractButton*> buttons;
    for (const QString& option : options) buttons << box.addButton(option, QMessageBox::AcceptRole);
    QAbstractButton* cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box.setEscapeButton(cancel);
    box.setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));
    box.exec();
    return static_cast<int>(buttons.indexOf(box.clickedButton()));
  }
  QInputDialog dialog(parent_);
  dialog.setWindowTitle(caption);
  dialog.setLabelText(ForDisplay(text));
  dialog.setComboBoxItems(options);
  dialog.setComboBoxEditable(false);
  dialog.setOkButtonText(QStringLiteral("OK"));
  dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
  if (dialog.exec() != QDialog::Accepted) return -1;
  return static_cast<int>(options.indexOf(dialog.textValue()));
}

}  // namespace karvista::gui
