/*
 * Keeps a list of release functions that outlives each life of the host; hostEnd calls them newest
 * first, and hostStart ends any earlier life before it fixes the new root.
 */
#include "host/kernel/lifecycle.h"

#include <vector>

#include "host/kernel/fault.h"
#include "host/kernel/settings_internal.h"

namespace {

std::vector<void (*)()>& releases() {
  // Built at first use, because registrations arrive during static initialisation.
  static std::vector<void (*)()> list;
  return list;
}

}  // namespace

bool hostAtEnd(void (*release)()) {
  releases().push_back(release);
  return true;
}

void hostStart(const std::string& root) {
  hostEnd();
  hostFixRoot(root);
}

void hostEnd() {
  auto& list = releases();
  // The releases run before the root is forgotten, so they can still use it.
  for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
  hostClearFaults();
  hostForgetRoot();
}

bool hostRunning() { return hostRootFixed(); }
