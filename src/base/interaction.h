#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <variant>

namespace karvista::base {

enum class Button { kOk, kCancel, kYes, kNo, kAbort, kRetry, kIgnore };
enum class Icon { kNone, kInformation, kWarning, kError, kQuestion };

// Every message box, question, input and file dialog of the program goes through this
// port. The windows implement it with Qt dialogs, the command-line tool on the terminal,
// tests with ScriptedInteraction, so every flow and its German texts run without a display.
class Interaction {
 public:
  virtual ~Interaction() = default;

  virtual void Info(const QString& caption, const QString& text) = 0;
  virtual void Warning(const QString& caption, const QString& text) = 0;
  virtual void ShowError(const QString& caption, const QString& text) = 0;
  // A question; returns the button chosen (the default one when the user just confirms).
  virtual Button Ask(const QString& caption, const QString& text, const QList<Button>& buttons,
                     Icon icon, Button default_button) = 0;
  // A line of text; nullopt when cancelled. `secret` hides what is typed.
  virtual std::optional<QString> InputText(const QString& caption, const QString& prompt,
                                           const QString& initial, bool secret) = 0;
  // A file to open or to save; empty when cancelled. `filter` in Qt's "Name (*.x)" form;
  // `directory` may end in a proposed file name. SaveFile does not ask about replacing an
  // existing file: the caller does, with its own German question.
  virtual QString OpenFile(const QString& caption, const QString& directory,
                           const QString& filter) = 0;
  virtual QString SaveFile(const QString& caption, const QString& directory,
                           const QString& filter) = 0;
  // Several files to open at once (the bulk load of pictures); empty when cancelled. A port
  // that cannot offer more than one file asks for one.
  virtual QStringList OpenFiles(const QString& caption, const QString& directory,
                                const QString& filter);
  // One of several choices (a format, a page, ...); the index, or -1 when cancelled.
  virtual int Choose(const QString& caption, const QString& text, const QStringList& options) = 0;
};

// Records every text shown and answers from a queue; an unexpected question fails loudly,
// so a test sees a flow that asks more than it should.
class ScriptedInteraction : public Interaction {
 public:
  enum class Kind { kInfo, kWarning, kError, kQuestion, kInput, kOpenFile, kSaveFile, kChoose };
  struct Shown {
    Kind kind;
    QString caption;
    QString text;
    QList<Button> buttons;
    Icon icon = Icon::kNone;
  };
  using Answer = std::variant<Button, std::optional<QString>, QString, int>;

  void Queue(Answer answer) { answers_.push_back(std::move(answer)); }
  const QList<Shown>& shown() const { return shown_; }
  QStringList texts() const;  // the text of everything shown, in order
  bool answers_left() const { return !answers_.empty(); }
  void Clear() {
    shown_.clear();
    answers_.clear();
  }

  void Info(const QString& caption, const QString& text) override;
  void Warning(const QString& caption, const QString& text) override;
  void ShowError(const QString& caption, const QString& text) override;
  Button Ask(const QString& caption, const QString& text, const QList<Button>& buttons, Icon icon,
             Button default_button) override;
  std::optional<QString> InputText(const QString& caption, const QString& prompt,
                                   const QString& initial, bool secret) override;
  QString OpenFile(const QString& caption, const QString& directory,
                   const QString& filter) override;
  QString SaveFile(const QString& caption, const QString& directory,
                   const QString& filter) override;
  // Answered with a QString holding the file names separated by '\n'.
  QStringList OpenFiles(const QString& caption, const QString& directory,
                        const QString& filter) override;
  int Choose(const QString& caption, const QString& text, const QStringList& options) override;

 private:
  Answer Next(Kind kind, const QString& text);

  QList<Shown> shown_;
  std::deque<Answer> answers_;
};

}  // namespace karvista::base
