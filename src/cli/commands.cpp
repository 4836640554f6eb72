#include "cli/command_registry.h"

namespace karvista::cli {

// Each subsystem that offers commands declares its Register function here.
void RegisterStoreCommands(CommandRegistry& registry);

void RegisterAllCommands(CommandRegistry& registry) {
  RegisterStoreCommands(registry);
}

}  // namespace karvista::cli
