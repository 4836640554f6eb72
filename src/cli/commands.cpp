#include "cli/command_registry.h"

namespace karvista::cli {

// Each subsystem that offers commands declares its Register function here.

void RegisterAllCommands(CommandRegistry& registry) {
  (void)registry;
}

}  // namespace karvista::cli
