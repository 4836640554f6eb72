#include "platform/rights.h"

#include <grp.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace karvista::platform {
namespace {

bool InAdministratorsGroup() {
  const int count = getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<size_t>(count));
  if (getgroups(count, groups.data()) < 0) return false;
  for (gid_t gid : groups) {
    const group* g = getgrgid(gid);
    if (!g || !g->gr_name) continue;
    for (const char* name : {"sudo", "wheel", "admin"}) {
      if (std::strcmp(g->gr_name, name) == 0) return true;
    }
  }
  return false;
}

}  // namespace

SystemRights CurrentSystemRights() {
  SystemRights rights;
  rights.windows_major_version = 0;
  rights.is_administrator = geteuid() == 0 || InAdministratorsGroup();
  return rights;
}

bool RightsMissing(const SystemRights& system, bool debug_noadmin) {
  if (debug_noadmin) return true;
  return system.windows_major_version == 6 && !system.is_administrator;
}

}  // namespace karvista::platform
