#include "taverin/taverin/batch.h"

#include <cstring>

#include "taverin/export/exports.h"

int RunBatch(int argc, char** argv) {
  static char defaultName[1] = "";
  char* name = defaultName;  // points into the argument text itself
  int jdkLevel = 0;
  int failed = 0;

  // Each argument that begins with an export's switch runs that export;
  // any other changes nothing. The locale name in force and the Java level
  // carry over from one action to the next.
  for (int i = 1; i < argc; ++i) {
    char* arg = argv[i];
    const ExportEntry* entry = ExportOfFlag(arg);
    if (entry == nullptr) continue;
    size_t length = strlen(entry->flag);
    if (entry->takesLocale && arg[length] == '=') name = arg + length + 1;
    const ExportCall call{name, nullptr, i + 1 < argc ? argv[i + 1] : nullptr, &jdkLevel, arg};
    if (entry->run(call) != 0) failed = 1;
  }
  return failed;
}
