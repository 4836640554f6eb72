#pragma once

#include <QDialog>
#include <QMap>

#include "pictures/protected_users.h"

class QPushButton;
class QTableWidget;

namespace karvista::gui {

class SourceProvider;

// "Passwortverwaltung": the users of the protected page. The login is edited in its cell;
// a password is only ever typed (twice, hidden) and shown as a mask.
class PasswordWindow : public QDialog {
  Q_OBJECT
 public:
  explicit PasswordWindow(SourceProvider& sources, QWidget* parent = nullptr);

  enum class Command { kAdd, kPassword, kDelete, kUp, kDown, kDone };
  QPushButton* button(Command command) const { return buttons_.value(command); }
  QTableWidget* grid() const { return grid_; }
  pictures::ProtectedUsers& users() { return users_; }

  // "Neuer Benutzer": asks for the login and the password twice.
  void AddUser();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Run(Command command);
  void Refresh();

  SourceProvider& sources_;
  pictures::ProtectedUsers users_;
  QTableWidget* grid_ = nullptr;
  QMap<Command, QPushButton*> buttons_;
  bool refreshing_ = false;
};

}  // namespace karvista::gui
