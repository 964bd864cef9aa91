#include "taverin/taverin/batch.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "host/locale/locale.h"
#include "taverin/export/localedef.h"
#include "taverin/export/writers.h"
#include "taverin/common/globals.h"
#include "taverin/export/java.h"
#include "taverin/export/report.h"

namespace {

constexpr char kUsage[] =
    "Usage: taverin [action]...\n"
    "Without arguments the editor's window opens. Each action works on the locale\n"
    "its =name gives, else on the one an earlier action named, else on the default\n"
    "locale:\n"
    "  -ini[=locale]        the national-settings profile and WIN.INI's [intl]\n"
    "  -java[=locale] [-v1.1.6|-v1.1.4]\n"
    "                       LocaleElements_<locale>.java by a classes.zip, compiled\n"
    "  -localedef[=locale]  a glibc locale for date, ls, printf and GTK programs\n"
    "  -h, --help           this text\n"
    "The exit status is 1 when any action failed, else 0.\n";

// A failed step's one line on standard error: the file it concerns and the
// reason, as the export reported them. Returns 1, the failure flag's value.
int Failed() {
  const ExportReport& report = LastExportReport();
  fprintf(stderr, "taverin: %s: %s\n", report.file.empty() ? "taverin" : report.file.c_str(),
          report.reason.empty() ? "failed" : report.reason.c_str());
  return 1;
}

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
      if (WriteIntlWinIni(name) != 0) failed = Failed();
      if (WriteIntlWin(1, name) == 0) failed = Failed();
      if (WriteIntlWin(2, name) == 0) failed = Failed();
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
      // javac's own messages, as it would have printed them.
      fputs(LastExportReport().output.c_str(), stderr);
      if (rc != 0) failed = Failed();
      freeConverter(displayConverter);
      displayConverter = nullptr;
    } else if (strncasecmp(arg, "-localedef", 10) == 0) {
      if (arg[10] == '=') name = arg + 11;
      if (MakeGlibcLocale(name) != 0) failed = 1;
    } else if (strcmp(arg, "-h") == 0 || strcmp(arg, "--help") == 0) {
      fputs(kUsage, stdout);
    } else if (i > 1 && strncasecmp(arg, "-v", 2) == 0 && strncasecmp(argv[i - 1], "-java", 5) == 0) {
      // The level of the -java before it.
    } else {
      // Ignored, as the command line always has; said so, that a typo shows.
      fprintf(stderr, "taverin: %s: not an action; ignored (taverin --help lists them)\n", arg);
    }
  }
  return failed;
}
