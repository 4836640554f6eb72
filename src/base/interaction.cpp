#include "base/interaction.h"

#include "base/error.h"

namespace karvista::base {

QStringList Interaction::OpenFiles(const QString& caption, const QString& directory,
                                   const QString& filter) {
  const QString file = OpenFile(caption, directory, filter);
  return file.isEmpty() ? QStringList() : QStringList{file};
}

QStringList ScriptedInteraction::texts() const {
  QStringList out;
  for (const Shown& s : shown_) out << s.text;
  return out;
}

void ScriptedInteraction::Info(const QString& caption, const QString& text) {
  shown_.push_back({Kind::kInfo, caption, text, {}, Icon::kInformation});
}

void ScriptedInteraction::Warning(const QString& caption, const QString& text) {
  shown_.push_back({Kind::kWarning, caption, text, {}, Icon::kWarning});
}

void ScriptedInteraction::ShowError(const QString& caption, const QString& text) {
  shown_.push_back({Kind::kError, caption, text, {}, Icon::kError});
}

ScriptedInteraction::Answer ScriptedInteraction::Next(Kind kind, const QString& text) {
  if (answers_.empty()) {
    throw Error(QStringLiteral("ScriptedInteraction: keine Antwort vorbereitet für: ") + text);
  }
  Answer a = std::move(answers_.front());
  answers_.pop_front();
  (void)kind;
  return a;
}

Button ScriptedInteraction::Ask(const QString& caption, const QString& text,
                                const QList<Button>& buttons, Icon icon, Button) {
  shown_.push_back({Kind::kQuestion, caption, text, buttons, icon});
  Answer a = Next(Kind::kQuestion, text);
  if (auto* b = std::get_if<Button>(&a)) return *b;
  throw Error(QStringLiteral("ScriptedInteraction: Knopf erwartet für: ") + text);
}

std::optional<QString> ScriptedInteraction::InputText(const QString& caption, const QString& prompt,
                                                      const QString&, bool) {
  shown_.push_back({Kind::kInput, caption, prompt, {}, Icon::kNone});
  Answer a = Next(Kind::kInput, prompt);
  if (auto* t = std::get_if<std::optional<QString>>(&a)) return *t;
  if (auto* t = std::get_if<QString>(&a)) return *t;
  throw Error(QStringLiteral("ScriptedInteraction: Text erwartet für: ") + prompt);
}

QString ScriptedInteraction::OpenFile(const QString& caption, const QString&, const QString&) {
  shown_.push_back({Kind::kOpenFile, caption, caption, {}, Icon::kNone});
  Answer a = Next(Kind::kOpenFile, caption);
  if (auto* t = std::get_if<QString>(&a)) return *t;
  throw Error(QStringLiteral("ScriptedInteraction: Dateiname erwartet für: ") + caption);
}

QString ScriptedInteraction::SaveFile(const QString& caption, const QString&, const QString&) {
  shown_.push_back({Kind::kSaveFile, caption, caption, {}, Icon::kNone});
  Answer a = Next(Kind::kSaveFile, caption);
  if (auto* t = std::get_if<QString>(&a)) return *t;
  throw Error(QStringLiteral("ScriptedInteraction: Dateiname erwartet für: ") + caption);
}

QStringList ScriptedInteraction::OpenFiles(const QString& caption, const QString&, const QString&) {
  shown_.push_back({Kind::kOpenFile, caption, caption, {}, Icon::kNone});
  Answer a = Next(Kind::kOpenFile, caption);
  if (auto* t = std::get_if<QString>(&a))
    return t->isEmpty() ? QStringList() : t->split(QLatin1Char('\n'));
  throw Error(QStringLiteral("ScriptedInteraction: Dateinamen erwartet für: ") + caption);
}

int ScriptedInteraction::Choose(const QString& caption, const QString& text, const QStringList&) {
  shown_.push_back({Kind::kChoose, caption, text, {}, Icon::kNone});
  Answer a = Next(Kind::kChoose, text);
  if (auto* i = std::get_if<int>(&a)) return *i;
  throw Error(QStringLiteral("ScriptedInteraction: Auswahl erwartet für: ") + text);
}

}  // namespace karvista::base
