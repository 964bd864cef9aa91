// The command line with one fault point armed, as a process of its own:
//
//   fault_run kill|fail <point> <n> <taverin's arguments...>
//
// kills the process (or fails the call) at the nth call of the point, so
// that a test sees what a run killed or failed there leaves for the next
// one. Its status is the command line's, plus 100 when the point was never
// reached (n is past the last call).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/kernel/fault.h"
#include "host/kernel/lifecycle.h"
#include "host/kernel/settings.h"
#include "taverin/batch/batch.h"

int main(int argc, char** argv) {
  FaultPoint point{};
  if (argc < 5 || !hostFaultPointOfName(argv[2], &point) || atoi(argv[3]) < 1) {
    fprintf(stderr, "usage: fault_run kill|fail <point> <n> <arguments>\n");
    return 2;
  }
  hostStart();
  if (!hostRootRefusal().empty()) return 2;
  if (strcmp(argv[1], "kill") == 0)
    hostArmKill(point, atoi(argv[3]));
  else
    hostArmFault(point, atoi(argv[3]));
  // argv[3] stands where the program's name would.
  int status = RunBatch(argc - 3, argv + 3);
  bool reached = hostArmedFaults() == 0;
  hostEnd();
  return reached ? status : 100 + status;
}
