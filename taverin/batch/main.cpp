#include <cstdio>
#include <string>

#include "host/kernel/kernel.h"
#include "host/kernel/lifecycle.h"
#include "host/kernel/settings.h"
#include "taverin/batch/batch.h"
#include "taverin/batch/window.h"

namespace {

// The interactive program lives in the window part; a program without it
// can still run its command line.
int RunWindowPart() {
  void* entry = nullptr;
  std::string why;
  if (hostLoadProgramPart(kWindowPartFile, kWindowPartEntry, &entry, &why) != kKernelOk) {
    fprintf(stderr, "taverin: cannot load the window part %s: %s\n", kWindowPartFile,
            why.c_str());
    return 1;
  }
  return reinterpret_cast<WindowPartMain>(entry)();
}

}  // namespace

int main(int argc, char** argv) {
  hostStart();
  // Another user's settings or journals must not steer this user's files.
  if (const std::string& refusal = hostRootRefusal(); !refusal.empty()) {
    fprintf(stderr, "taverin: %s\n", refusal.c_str());
    hostEnd();
    return 1;
  }
  int status = argc > 1 ? RunBatch(argc, argv) : RunWindowPart();
  hostEnd();
  return status;
}
