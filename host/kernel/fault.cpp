#include "host/kernel/fault.h"

#include <map>
#include <string>

namespace {
struct Armed {
  int left;
  bool sticky;
};
std::map<std::string, Armed>& armed() {
  static std::map<std::string, Armed> table;
  return table;
}
}  // namespace

void hostArmFault(const char* operation, int nth, bool sticky) {
  armed()[operation] = Armed{nth, sticky};
}

void hostClearFaults() { armed().clear(); }

bool hostFault(const char* operation) {
  auto& table = armed();
  if (table.empty()) return false;
  auto it = table.find(operation);
  if (it == table.end()) return false;
  if (--it->second.left > 0) return false;
  if (!it->second.sticky) table.erase(it);
  return true;
}
