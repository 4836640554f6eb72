#pragma once

#include <QString>

#include "base/progress.h"

namespace karvista::platform {

// What the shell needs of the data module (SiteDataModule) while it starts and ends. The
// data module implements it; the main window accepts any implementation and runs on an
// empty frame without one. Failures throw karvista::Error with the engine's message.
class DataModuleHooks {
 public:
  virtual ~DataModuleHooks() = default;

  // True while the connection to the current branch's table set is open.
  virtual bool IsConnected() const = 0;
  // `Neu` of the menu entry with that `nr`; empty when there is none.
  virtual QString MenuLabel(int nr) const = 0;
  // Posts every table that is being edited or inserted into.
  virtual void PostPendingEdits() = 0;
  virtual void PackAllTables(base::Progress& progress) = 0;
  virtual void CloseAllTables() = 0;
  // The "Filialen" menu item with this caption was clicked (Filialwechsel).
  virtual void SwitchBranch(const QString& menu_caption) { (void)menu_caption; }
};

}  // namespace karvista::platform
