// The ICU bundle as the command line and the window show it: genrb's
// messages, what the bundle cannot carry and why it failed on the standard
// error stream, or a box with the line that makes programs on ICU find it.
#include <cstdio>
#include <string>

#include "taverin/common/errors.h"
#include "taverin/export/exports.h"
#include "taverin/export/icubundle.h"

namespace {

// The box of a made bundle: the editor's name, ICU's name, the bundle and
// the line for one's shell as "%1".."%4".
constexpr uint32_t kStrIcuDone = 3150;

}  // namespace

int ExportIcuBundle(const ExportCall& call) {
  const char* name = call.name;
  IcuExport result;
  if (call.window == nullptr) {
    int rc = CreateIcuBundle(name, &result);
    std::string shown = result.name.name.empty() ? std::string("(default)") : result.name.name;
    PrintExportNotes(shown, result.notes, result.output);
    if (rc != 0) fprintf(stderr, "taverin: %s: %s\n", shown.c_str(), IcuResultText(result.result));
    return rc;
  }

  // An icon's name is the bundle's name; an empty one names none.
  int rc = 1;
  if (*name == '\0') {
    result.result = IcuResult::BadName;
  } else {
    call.window->Busy(true);
    rc = CreateIcuBundle(name, &result);
    call.window->Busy(false);
  }
  std::string details = ExportDetails(result.notes, result.output);
  if (rc == 0) {
    const std::string values[4] = {result.name.name, result.name.icu, result.bundlePath,
                                   "export ICU_DATA=" + result.dataDir + " LANG=" + result.name.lang};
    call.window->Done(kStrIcuDone, values, details);
    return 0;
  }
  switch (result.result) {
    case IcuResult::BadName: call.window->Failed(ErrorSite::OutsideName, name); break;
    case IcuResult::NoLocale: call.window->Failed(ErrorSite::OutsideLocale); break;
    case IcuResult::NoGenrb: call.window->Failed(ErrorSite::IcuGenrb); break;
    case IcuResult::WriteFailed: call.window->Failed(ErrorSite::IcuWrite, result.dataDir.c_str()); break;
    default: call.window->Failed(ErrorSite::IcuCompile, details.c_str()); break;
  }
  return 1;
}
