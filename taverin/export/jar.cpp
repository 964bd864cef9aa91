// The provider jar as the command line and the window show it: what javac
// and jar printed, what java.text cannot hold and why it failed on the
// standard error stream, or a box with what java needs to use it.
#include <cstdio>
#include <string>

#include "taverin/common/errors.h"
#include "taverin/export/exports.h"
#include "taverin/export/providerjar.h"

namespace {

// The box of a made jar: the editor's name, the Locale in Java, the jar and
// java's options as "%1".."%4".
constexpr uint32_t kStrJarDone = 3161;

}  // namespace

int ExportProviderJar(const ExportCall& call) {
  const char* name = call.name;
  JarExport result;
  if (call.window == nullptr) {
    int rc = CreateProviderJar(name, &result);
    std::string shown = result.name.name.empty() ? std::string("(default)") : result.name.name;
    PrintExportNotes(shown, result.notes, result.output);
    if (rc != 0) fprintf(stderr, "taverin: %s: %s\n", shown.c_str(), JarResultText(result.result));
    return rc;
  }

  int rc = 1;
  if (*name == '\0') {
    result.result = JarResult::BadName;
  } else {
    call.window->Busy(true);
    rc = CreateProviderJar(name, &result);
    call.window->Busy(false);
  }
  if (rc == 0) {
    const std::string values[4] = {result.name.name, result.locale, result.jarPath, result.options};
    call.window->Done(kStrJarDone, values, ExportDetails(result.notes, result.output));
    return 0;
  }
  switch (result.result) {
    case JarResult::BadName: call.window->Failed(ErrorSite::OutsideName, name); break;
    case JarResult::NoLocale: call.window->Failed(ErrorSite::OutsideLocale); break;
    case JarResult::NoJdk: call.window->Failed(ErrorSite::JarJdk); break;
    case JarResult::WriteFailed: call.window->Failed(ErrorSite::JarWrite, result.jarPath.c_str()); break;
    default: call.window->Failed(ErrorSite::JarCompile, result.output.c_str()); break;
  }
  return 1;
}
