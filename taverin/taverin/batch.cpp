#include "taverin/taverin/batch.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "host/locale/locale.h"
#include "taverin/export/icubundle.h"
#include "taverin/export/localedef.h"
#include "taverin/export/providerjar.h"
#include "taverin/export/writers.h"
#include "taverin/common/globals.h"
#include "taverin/export/java.h"

namespace {

// Each action makes the display converter afresh; the one it replaces is
// released first so that repeated actions do not pile up converters.
void RenewDisplayConverter() {
  if (displayConverter) freeConverter(displayConverter);
  displayConverter = nullptr;
  createConverter("@path=no", &displayConverter);
}

// The glibc export; localedef's warnings and the reason of a failure go to
// the standard error stream, since a batch run has no box to show them in.
int MakeGlibcLocale(const char* name) {
  GlibcExport result;
  int rc = CreateGlibcLocale(name, &result);
  std::string shown = result.name.empty() ? std::string("(default)") : result.name;
  for (const std::string& note : result.notes)
    fprintf(stderr, "taverin: %s: %s\n", shown.c_str(), note.c_str());
  if (!result.output.empty()) fputs(result.output.c_str(), stderr);
  if (rc != 0) fprintf(stderr, "taverin: %s: %s\n", shown.c_str(), GlibcResultText(result.result));
  return rc;
}

// The exports for programs on ICU and on a JVM report as the glibc one:
// what the tools printed, what could not be carried and why one failed.
template <typename Export>
int ReportExport(int rc, const Export& result, const char* why) {
  std::string shown = result.name.name.empty() ? std::string("(default)") : result.name.name;
  for (const std::string& note : result.notes)
    fprintf(stderr, "taverin: %s: %s\n", shown.c_str(), note.c_str());
  if (!result.output.empty()) fputs(result.output.c_str(), stderr);
  if (rc != 0) fprintf(stderr, "taverin: %s: %s\n", shown.c_str(), why);
  return rc;
}

int MakeIcuBundle(const char* name) {
  IcuExport result;
  int rc = CreateIcuBundle(name, &result);
  return ReportExport(rc, result, IcuResultText(result.result));
}

int MakeProviderJar(const char* name) {
  JarExport result;
  int rc = CreateProviderJar(name, &result);
  return ReportExport(rc, result, JarResultText(result.result));
}

}  // namespace

int RunBatch(int argc, char** argv) {
  static char defaultName[1] = "";
  char* name = defaultName;  // points into the argument text itself
  int jdkLevel = 0;
  int failed = 0;

  for (int i = 1; i < argc; ++i) {
    char* arg = argv[i];
    if (strncasecmp(arg, "-ini", 4) == 0) {
      if (arg[4] == '=') name = arg + 5;
      RenewDisplayConverter();
      if (WriteIntlWinIni(name) != 0) failed = 1;
      if (WriteIntlWin(1, name) == 0) failed = 1;
      if (WriteIntlWin(2, name) == 0) failed = 1;
    } else if (strncasecmp(arg, "-java", 5) == 0) {
      if (arg[5] == '=') name = arg + 6;
      RenewDisplayConverter();
      const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
      if (!next || strncasecmp(next, "-v", 2) != 0)
        jdkLevel = GetCurrentJDKVersion();
      else if (strcmp(next + 2, "1.1.6") == 0)
        jdkLevel = kJdk116;
      else if (strcmp(next + 2, "1.1.4") == 0)
        jdkLevel = kJdk114;
      int rc = UsesNewerJavaLayout(jdkLevel) ? CreateJavaLocale116(name) : CreateJavaLocale(name);
      if (rc != 0) failed = 1;
      freeConverter(displayConverter);
      displayConverter = nullptr;
    } else if (strncasecmp(arg, "-localedef", 10) == 0) {
      if (arg[10] == '=') name = arg + 11;
      if (MakeGlibcLocale(name) != 0) failed = 1;
    } else if (strncasecmp(arg, "-icu", 4) == 0) {
      if (arg[4] == '=') name = arg + 5;
      if (MakeIcuBundle(name) != 0) failed = 1;
    } else if (strncasecmp(arg, "-jar", 4) == 0) {
      if (arg[4] == '=') name = arg + 5;
      if (MakeProviderJar(name) != 0) failed = 1;
    }
  }
  return failed;
}
