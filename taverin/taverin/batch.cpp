#include "taverin/taverin/batch.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "host/locale/locale.h"
#include "taverin/export/localedef.h"
#include "taverin/export/session.h"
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
void ReportGlibc(const GlibcExport& result, int rc) {
  std::string shown = result.name.empty() ? std::string("(default)") : result.name;
  for (const std::string& note : result.notes)
    fprintf(stderr, "taverin: %s: %s\n", shown.c_str(), note.c_str());
  if (!result.output.empty()) fputs(result.output.c_str(), stderr);
  if (rc != 0) fprintf(stderr, "taverin: %s: %s\n", shown.c_str(), GlibcResultText(result.result));
}

int MakeGlibcLocale(const char* name) {
  GlibcExport result;
  int rc = CreateGlibcLocale(name, &result);
  ReportGlibc(result, rc);
  return rc;
}

// The session's formats from the glibc export: what was written and what
// the user still does, or why nothing was.
int UseSession(const char* name) {
  SessionUse result;
  int rc = UseInSession(name, &result);
  ReportGlibc(result.exported, result.result == SessionResult::ExportFailed ? 1 : 0);
  if (result.result == SessionResult::ExportFailed) return rc;
  const char* shown = result.exported.name.empty() ? name : result.exported.name.c_str();
  if (!result.output.empty()) fputs(result.output.c_str(), stderr);
  if (rc != 0) {
    std::string why = result.failed.empty() ? result.path : result.failed;
    fprintf(stderr, "taverin: %s: %s%s%s\n", shown, SessionResultText(result.result),
            why.empty() ? "" : ": ", why.c_str());
    return rc;
  }
  std::string categories;
  for (const char* category : kSessionCategories)
    categories += (categories.empty() ? "" : ", ") + std::string(category);
  fprintf(stderr,
          "taverin: %s: from the next login, %s for %s (LC_CTYPE and LC_MESSAGES stay as "
          "they were)\n",
          shown, result.exported.names.variable.c_str(), categories.c_str());
  for (const SessionLocale& named : result.named)
    if (named.compiled)
      fprintf(stderr, "taverin: %s: compiled for the session: %s (%s)\n", shown,
              named.name.c_str(), named.where.c_str());
  fprintf(stderr, "taverin: %s: wrote %s\n", shown, result.environmentFile.c_str());
  fprintf(stderr, "taverin: %s: wrote %s; for shells, add to ~/.profile: %s\n", shown,
          result.shellFile.c_str(), result.profileLine.c_str());
  if (result.gnome) fprintf(stderr, "taverin: %s: GNOME's region setting names it too\n", shown);
  if (result.plasma) fprintf(stderr, "taverin: %s: plasma-localerc [Formats] names it too\n", shown);
  if (!result.icuData.empty())
    fprintf(stderr, "taverin: %s: ICU_DATA=%s\n", shown, result.icuData.c_str());
  return 0;
}

int StopSession() {
  SessionStop result;
  int rc = StopUsingInSession(&result);
  if (!result.output.empty()) fputs(result.output.c_str(), stderr);
  if (result.result == SessionResult::NotInUse)
    fprintf(stderr, "taverin: %s\n", SessionResultText(result.result));
  for (const std::string& path : result.removed) fprintf(stderr, "taverin: removed %s\n", path.c_str());
  for (const std::string& path : result.kept)
    fprintf(stderr, "taverin: left %s as it is: it was changed since it was written\n", path.c_str());
  if (result.gnome) fprintf(stderr, "taverin: GNOME's region setting is as it was\n");
  if (result.plasma) fprintf(stderr, "taverin: plasma-localerc [Formats] is as it was\n");
  if (rc != 0) fprintf(stderr, "taverin: %s\n", SessionResultText(result.result));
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
    } else if (strncasecmp(arg, "-session", 8) == 0) {
      if (arg[8] == '=') name = arg + 9;
      if (UseSession(name) != 0) failed = 1;
    } else if (strncasecmp(arg, "-nosession", 10) == 0) {
      if (StopSession() != 0) failed = 1;
    }
  }
  return failed;
}
