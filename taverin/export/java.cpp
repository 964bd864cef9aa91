// The Java class of a locale: the JDK level, then the generator of the
// layout that level takes.
#include <strings.h>

#include <cstring>

#include "host/locale/locale.h"
#include "taverin/common/errors.h"
#include "taverin/common/globals.h"
#include "taverin/export/exports.h"
#include "taverin/export/java.h"

namespace {

// The window always asks the JDK. The command line takes the level of a
// "-v1.1.6" or "-v1.1.4" behind the switch, keeps the level in force for any
// other "-v" text, and asks the JDK when no "-v" follows.
int JdkLevel(const ExportCall& call) {
  if (call.window != nullptr) return GetCurrentJDKVersion();
  int& level = *call.jdkLevel;
  const char* next = call.next;
  if (!next || strncasecmp(next, "-v", 2) != 0)
    level = GetCurrentJDKVersion();
  else if (strcmp(next + 2, "1.1.6") == 0)
    level = kJdk116;
  else if (strcmp(next + 2, "1.1.4") == 0)
    level = kJdk114;
  return level;
}

}  // namespace

int ExportJavaClass(const ExportCall& call) {
  if (call.window == nullptr) RenewDisplayConverter();
  if (call.window != nullptr) call.window->Busy(true);
  int rc = UsesNewerJavaLayout(JdkLevel(call)) ? CreateJavaLocale116(call.name)
                                               : CreateJavaLocale(call.name);
  if (call.window == nullptr) {
    freeConverter(displayConverter);
    displayConverter = nullptr;
    return rc != 0 ? 1 : 0;
  }
  call.window->Busy(false);
  if (rc != 0) call.window->Failed(ErrorSite::JavaGenerate);
  return rc != 0 ? 1 : 0;
}
