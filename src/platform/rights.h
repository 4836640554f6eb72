#pragma once

namespace karvista::platform {

// What the rights check at start-up needs to know about the system.
struct SystemRights {
  // Major version of Windows; 0 on every other system. Only release 6 (Vista, 7) demanded
  // administrator rights, because the program wrote into its own directory there.
  int windows_major_version = 0;
  bool is_administrator = false;
};

// The running system. Here the data lives in the user's data directory, so no release asks
// for administrator rights; is_administrator tells whether the process runs as root or as a
// member of an administrators' group (sudo, wheel, admin).
SystemRights CurrentSystemRights();

// True when the program must not start: Windows release 6 without administrator rights, or
// the switch "/debug:noadmin" that pretends exactly that.
bool RightsMissing(const SystemRights& system, bool debug_noadmin);

}  // namespace karvista::platform
