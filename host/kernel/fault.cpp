#include "host/kernel/fault.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

constexpr const char* kNames[] = {
#define HOST_FAULT_NAME(name, operation) operation,
    HOST_FAULT_POINTS(HOST_FAULT_NAME)
#undef HOST_FAULT_NAME
};
constexpr size_t kPoints = std::size(kNames);

struct Armed {
  int left = 0;  // 0: not armed
  bool sticky = false;
  bool pending = false;  // armed and not failed yet
  bool kill = false;
};

struct Table {
  Armed points[kPoints];
  int armed = 0;    // points with left > 0: none, and a call costs one test
  int pending = 0;  // armed and not failed yet
};

Table& table() {
  static Table t;
  return t;
}

size_t indexOf(FaultPoint point) { return static_cast<size_t>(point); }

}  // namespace

const char* hostFaultPointName(FaultPoint point) {
  return indexOf(point) < kPoints ? kNames[indexOf(point)] : "?";
}

namespace {

void arm(FaultPoint point, int nth, bool sticky, bool kill) {
  if (indexOf(point) >= kPoints || nth < 1) {
    fprintf(stderr, "hostArmFault: unknown fault point %d or call number %d\n",
            static_cast<int>(point), nth);
    abort();
  }
  Table& t = table();
  Armed& a = t.points[indexOf(point)];
  if (a.left == 0) ++t.armed;
  if (!a.pending) ++t.pending;
  a = Armed{nth, sticky, true, kill};
}

}  // namespace

void hostArmFault(FaultPoint point, int nth, bool sticky) { arm(point, nth, sticky, false); }

void hostArmKill(FaultPoint point, int nth) { arm(point, nth, false, true); }

bool hostFaultPointOfName(const char* name, FaultPoint* point) {
  for (size_t i = 0; name && i < kPoints; ++i) {
    if (strcmp(kNames[i], name) == 0) {
      *point = static_cast<FaultPoint>(i);
      return true;
    }
  }
  return false;
}

void hostClearFaults() { table() = Table{}; }

int hostArmedFaults() { return table().pending; }

bool hostFault(FaultPoint point) {
  Table& t = table();
  if (t.armed == 0 || indexOf(point) >= kPoints) return false;
  Armed& a = t.points[indexOf(point)];
  if (a.left == 0) return false;
  if (a.left > 1) {
    --a.left;
    return false;
  }
  if (a.kill) kill(getpid(), SIGKILL);
  if (a.pending) {
    a.pending = false;
    --t.pending;
  }
  if (!a.sticky) {
    a.left = 0;
    --t.armed;
  }
  return true;
}
