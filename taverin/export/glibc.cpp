// The glibc export as the command line and the window show it: localedef's
// warnings and the reason of a failure on the standard error stream, or a
// box that says where the locale went and how to use it, or why it failed.
#include <cstdio>
#include <string>

#include "taverin/common/errors.h"
#include "taverin/export/exports.h"
#include "taverin/export/localedef.h"

namespace {

// The box of a made locale: its name, the name for LANG, the compiled
// locale and the value for LOCPATH as "%1".."%4".
constexpr uint32_t kStrGlibcDone = 3050;

// A batch run has no box to show them in.
int ShowOnStandardError(const char* name) {
  GlibcExport result;
  int rc = CreateGlibcLocale(name, &result);
  std::string shown = result.name.empty() ? std::string("(default)") : result.name;
  PrintExportNotes(shown, result.notes, result.output);
  if (rc != 0) fprintf(stderr, "taverin: %s: %s\n", shown.c_str(), GlibcResultText(result.result));
  return rc;
}

}  // namespace

int ExportGlibcLocale(const ExportCall& call) {
  const char* name = call.name;
  if (call.window == nullptr) return ShowOnStandardError(name);

  // An icon's name is the file name; an empty one names none.
  GlibcExport result;
  int rc = 1;
  if (*name == '\0' || !IsGlibcLocaleName(name)) {
    result.result = GlibcResult::BadName;
  } else {
    call.window->Busy(true);
    rc = CreateGlibcLocale(name, &result);
    call.window->Busy(false);
  }

  if (rc == 0) {
    const std::string values[4] = {result.name, result.names.variable, result.localePath,
                                   result.locpath};
    call.window->Done(kStrGlibcDone, values,
                      "Source: " + result.sourcePath + "\n" +
                          ExportDetails(result.notes, result.output));
    return 0;
  }
  ShowGlibcFailure(call.window, name, result);
  return 1;
}

void ShowGlibcFailure(ExportWindow* window, const char* name, const GlibcExport& result) {
  std::string details = ExportDetails(result.notes, result.output);
  switch (result.result) {
    case GlibcResult::BadName:
      window->Failed(ErrorSite::GlibcName, name);
      break;
    case GlibcResult::BadModifier:
      window->Failed(ErrorSite::GlibcModifier, name);
      break;
    case GlibcResult::NoLocale:
      window->Failed(ErrorSite::GlibcLocale);
      break;
    case GlibcResult::NoLocaledef:
      window->Failed(ErrorSite::GlibcLocaledef);
      break;
    case GlibcResult::NoSources:
      window->Failed(ErrorSite::GlibcSources);
      break;
    case GlibcResult::WriteFailed:
      window->Failed(ErrorSite::GlibcWrite, result.locpath.c_str());
      break;
    default:
      window->Failed(ErrorSite::GlibcCompile, details.c_str());
      break;
  }
}
