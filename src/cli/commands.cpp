#include "cli/command_registry.h"

namespace karvista::cli {

// Each subsystem that offers commands declares its Register function here.
void RegisterStoreCommands(CommandRegistry& registry);
void RegisterBranchCommands(CommandRegistry& registry);
void RegisterDemoCommands(CommandRegistry& registry);
void RegisterGenerateCommands(CommandRegistry& registry);
void RegisterUpgradeCommands(CommandRegistry& registry);
void RegisterPublishCommands(CommandRegistry& registry);
void RegisterWebspaceCommands(CommandRegistry& registry);
void RegisterQrCommands(CommandRegistry& registry);
void RegisterExposeCommands(CommandRegistry& registry);
void RegisterImportCommands(CommandRegistry& registry);

void RegisterAllCommands(CommandRegistry& registry) {
  RegisterStoreCommands(registry);
  RegisterBranchCommands(registry);
  RegisterDemoCommands(registry);
  RegisterGenerateCommands(registry);
  RegisterUpgradeCommands(registry);
  RegisterPublishCommands(registry);
  RegisterWebspaceCommands(registry);
  RegisterQrCommands(registry);
  RegisterExposeCommands(registry);
  RegisterImportCommands(registry);
}

}  // namespace karvista::cli
