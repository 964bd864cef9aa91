#include "taverin/taverin/batch.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "host/locale/locale.h"
#include "taverin/convert/convert.h"
#include "taverin/export/localedef.h"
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

// Before an export of the locale name: a locale database that is there but
// cannot be read fails the action with a line naming the file and the
// reason, since exporting the system locale in the user locale's place
// would drop the user's edits. Edits that an open window holds unsaved are
// mentioned: the saved values are what is exported.
bool MayExport(const char* name) {
  LocaleObject locale = nullptr;
  int rc = openLocale(name, &locale);
  char why[1024];
  if (checkUserLocales(why, sizeof why) != kLocaleOk) {
    if (rc == kLocaleOk) closeLocale(locale);
    fprintf(stderr, "taverin: cannot read the locale database %s; nothing is exported\n", why);
    return false;
  }
  if (rc != kLocaleOk) return true;  // the action itself fails on a name of no locale
  UniChar* shown = nullptr;
  int32_t held = 0;
  if (queryLocaleName(locale, &shown) == kLocaleOk && shown != nullptr &&
      queryUncommittedElsewhere(shown, &held) == kLocaleOk && held != 0) {
    Converter converter = nullptr;
    char text[4 * kMaxLocaleName + 1] = "";
    if (createConverter("@path=no", &converter) == kLocaleOk) {
      ConvertFromUni(converter, shown, text, sizeof text, static_cast<int>(uniStrlen(shown)), 0,
                     nullptr);
      freeConverter(converter);
    }
    fprintf(stderr,
            "taverin: %s has unsaved edits in an open window; its saved values are exported\n",
            text);
  }
  if (shown != nullptr) freeHostMemory(shown);
  closeLocale(locale);
  return true;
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
      if (!MayExport(name)) {
        failed = 1;
        continue;
      }
      RenewDisplayConverter();
      if (WriteIntlWinIni(name) != 0) failed = 1;
      if (WriteIntlWin(1, name) == 0) failed = 1;
      if (WriteIntlWin(2, name) == 0) failed = 1;
    } else if (strncasecmp(arg, "-java", 5) == 0) {
      if (arg[5] == '=') name = arg + 6;
      if (!MayExport(name)) {
        failed = 1;
        continue;
      }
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
      if (!MayExport(name) || MakeGlibcLocale(name) != 0) failed = 1;
    }
  }
  return failed;
}
