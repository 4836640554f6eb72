#pragma once

#include <QPointer>
#include <QWidget>

#include "base/interaction.h"

namespace karvista::gui {

// The program's message boxes, questions, input and file dialogs, as Qt dialogs in German.
class QtInteraction : public base::Interaction {
 public:
  explicit QtInteraction(QWidget* parent = nullptr) : parent_(parent) {}
  // The window the dialogs belong to (the main window once it exists).
  void SetParent(QWidget* parent) { parent_ = parent; }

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
  QStringList OpenFiles(const QString& caption, const QString& directory,
                        const QString& filter) override;
  int Choose(const QString& caption, const QString& text, const QStringList& options) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace karvista::gui
