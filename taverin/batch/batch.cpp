#include "taverin/batch/batch.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "taverin/export/exports.h"

namespace {

// The usage: the table's switches, each with what it makes.
void PrintUsage() {
  fputs("Usage: taverin [action]...\n"
        "Without arguments the editor's window opens. Each action works on the locale\n"
        "its =name gives, else on the one an earlier action named, else on the default\n"
        "locale:\n",
        stdout);
  ForEachExport([](const ExportEntry& entry) {
    if (entry.flag != nullptr && entry.usage != nullptr) fputs(entry.usage, stdout);
  });
  fputs("  -h, --help           this text\n"
        "The exit status is 1 when any action failed, else 0.\n",
        stdout);
}

}  // namespace

int RunBatch(int argc, char** argv) {
  static char defaultName[1] = "";
  char* name = defaultName;  // points into the argument text itself
  int jdkLevel = 0;
  int failed = 0;

  // Each argument that begins with an export's switch runs that export. The
  // locale name in force and the Java level carry over from one action to
  // the next.
  const ExportEntry* previous = nullptr;
  for (int i = 1; i < argc; ++i) {
    char* arg = argv[i];
    const ExportEntry* entry = ExportOfFlag(arg);
    if (entry == nullptr) {
      if (strcmp(arg, "-h") == 0 || strcmp(arg, "--help") == 0) {
        PrintUsage();
      } else if (previous != nullptr && previous->takesLevel && strncasecmp(arg, "-v", 2) == 0) {
        // The level of the action before it.
      } else {
        // Ignored, as the command line always has; said so, that a typo shows.
        fprintf(stderr, "taverin: %s: not an action; ignored (taverin --help lists them)\n", arg);
      }
      previous = nullptr;
      continue;
    }
    size_t length = strlen(entry->flag);
    if (entry->takesLocale && arg[length] == '=') name = arg + length + 1;
    previous = entry;
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    // A file or a name behind the switch is the action's own.
    if (entry->takesOperand && next != nullptr && next[0] != '-') ++i;
    if (entry->takesLocale && !MayExportLocale(name)) {
      failed = 1;
      continue;
    }
    const ExportCall call{name, nullptr, next, &jdkLevel, arg};
    if (entry->run(call) != 0) failed = 1;
  }
  return failed;
}
