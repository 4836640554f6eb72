#pragma once

#include <QTextStream>

#include "base/interaction.h"
#include "base/progress.h"

namespace karvista::cli {

// Message boxes become lines: information on standard output, warnings and errors on
// standard error. Questions take their default answer (commands offer flags such as
// --yes for the answers that change data); text comes from standard input.
class TerminalInteraction : public base::Interaction {
 public:
  TerminalInteraction(QTextStream& out, QTextStream& err) : out_(out), err_(err) {}

  void Info(const QString& caption, const QString& text) override;
  void Warning(const QString& caption, const QString& text) override;
  void ShowError(const QString& caption, const QString& text) override;
  base::Button Ask(const QString& caption, const QString& text, const QList<base::Button>& buttons,
                   base::Icon icon, base::Button default_button) override;
  std::optional<QString> InputText(const QString& caption, const QString& prompt,
                                   const QString& initial, bool secret) override;
  QString OpenFile(const QString& caption, const QString& directory,
                   const QString& filter) override;
  QString SaveFile(const QString& caption, const QString& directory,
                   const QString& filter) override;
  int Choose(const QString& caption, const QString& text, const QStringList& options) override;

 private:
  QTextStream& out_;
  QTextStream& err_;
};

// One progress line on standard error, rewritten in place on a terminal.
class TerminalProgress : public base::Progress {
 public:
  explicit TerminalProgress(QTextStream& err) : err_(err) {}
  void SetCaption(const QString& caption) override;
  void SetMaximum(int maximum) override { maximum_ = maximum; }
  void SetPosition(int position) override;
  void Step(int by) override { SetPosition(position_ + by); }
  void SetStatus(const QString& status) override;

 private:
  QTextStream& err_;
  int maximum_ = 0;
  int position_ = 0;
  int last_percent_ = -1;
};

}  // namespace karvista::cli
