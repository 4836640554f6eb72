#pragma once

#include <QDialog>
#include <QMap>

#include "editor/link_assistant.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace karvista::gui {

// "Autobörsenassistent": the providers of ablink.dat in two columns, and the fields the
// chosen provider needs.
class LinkAssistantDialog : public QDialog {
  Q_OBJECT
 public:
  LinkAssistantDialog(const editor::LinkProviders& providers,
                      const editor::LinkAssistantValues& values, QWidget* parent = nullptr);

  // The values as the user left them (provider empty: none chosen).
  editor::LinkAssistantValues values() const;
  QString selected_provider() const;
  void SelectProvider(const QString& name);
  QLineEdit* field(editor::LinkField f) const { return edits_.value(f); }
  bool IsFieldShown(editor::LinkField f) const;

 private:
  void ShowFieldsFor(const QString& name);

  const editor::LinkProviders& providers_;
  QButtonGroup* group_ = nullptr;
  QMap<editor::LinkField, QLineEdit*> edits_;
  QMap<editor::LinkField, QLabel*> labels_;
};

}  // namespace karvista::gui
