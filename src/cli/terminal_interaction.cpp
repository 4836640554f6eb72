#include "cli/terminal_interaction.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>

namespace karvista::cli {

void TerminalInteraction::Info(const QString&, const QString& text) {
  out_ << text << "\n";
  out_.flush();
}

void TerminalInteraction::Warning(const QString&, const QString& text) {
  err_ << text << "\n";
  err_.flush();
}

void TerminalInteraction::ShowError(const QString&, const QString& text) {
  err_ << text << "\n";
  err_.flush();
}

base::Button TerminalInteraction::Ask(const QString&, const QString& text,
                                      const QList<base::Button>&, base::Icon,
                                      base::Button default_button) {
  err_ << text << "\n";
  err_.flush();
  return default_button;
}

std::optional<QString> TerminalInteraction::InputText(const QString&, const QString& prompt,
                                                      const QString&, bool secret) {
  // A secret typed at a terminal must not show: echo goes off before the prompt appears, so
  // nothing typed after it is ever echoed, and comes back afterwards.
  termios saved{};
  const bool hide = secret && isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
  if (hide) {
    termios quiet = saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  err_ << prompt << " ";
  err_.flush();
  QTextStream in(stdin);
  QString line = in.readLine();
  if (hide) {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    err_ << "\n";  // the Enter that was not echoed either
    err_.flush();
  }
  if (line.isNull()) return std::nullopt;
  return line;
}

QString TerminalInteraction::OpenFile(const QString& caption, const QString&, const QString&) {
  err_ << caption << ": keine Dateiauswahl auf der Kommandozeile.\n";
  return QString();
}

QString TerminalInteraction::SaveFile(const QString& caption, const QString&, const QString&) {
  err_ << caption << ": keine Dateiauswahl auf der Kommandozeile.\n";
  return QString();
}

int TerminalInteraction::Choose(const QString&, const QString& text, const QStringList& options) {
  err_ << text << " (" << options.join(QStringLiteral(", ")) << ")\n";
  return options.isEmpty() ? -1 : 0;
}

void TerminalProgress::SetCaption(const QString& caption) {
  err_ << caption << "\n";
  err_.flush();
  last_percent_ = -1;
}

void TerminalProgress::SetPosition(int position) {
  position_ = position;
  if (maximum_ <= 0) return;
  const int percent = qBound(0, position_ * 100 / maximum_, 100);
  if (percent / 10 == last_percent_ / 10) return;  // one line per tenth keeps logs short
  last_percent_ = percent;
  err_ << "  " << percent << " %\n";
  err_.flush();
}

void TerminalProgress::SetStatus(const QString& status) {
  err_ << status << "\n";
  err_.flush();
}

}  // namespace karvista::cli
