// The Java class of a locale: the JDK level, then the generator of the
// layout that level takes.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "host/locale/locale.h"
#include "taverin/common/errors.h"
#include "taverin/common/globals.h"
#include "taverin/export/exports.h"
#include "taverin/export/java.h"
#include "taverin/export/report.h"

namespace {

// The details of a failed generation's box, by cause: "%1" is the file.
enum : uint32_t {
  kStrJavaNoClassesZip = 3040,
  kStrJavaNoJavac = 3041,
  kStrJavaCompile = 3042,
  kStrJavaWrite = 3043,
  kStrJavaNoLocale = 3044,
  kStrJavaBadName = 3045,
};

// Why the Java class could not be made, in the window's language, with
// javac's own messages after it.
std::string FailureDetails(ExportWindow& window) {
  const ExportReport& report = LastExportReport();
  uint32_t id = 0;
  switch (report.cause) {
    case ExportCause::BadName: id = kStrJavaBadName; break;
    case ExportCause::NoFile: id = kStrJavaNoClassesZip; break;
    case ExportCause::NoLocale: id = kStrJavaNoLocale; break;
    case ExportCause::WriteFailed: id = kStrJavaWrite; break;
    case ExportCause::NoProgram: id = kStrJavaNoJavac; break;
    case ExportCause::ProgramFailed: id = kStrJavaCompile; break;
    default: return report.output;
  }
  const std::string values[4] = {report.file, "", "", ""};
  std::string details = window.Text(id, values);
  if (!report.output.empty()) details += "\n\n" + report.output;
  return details;
}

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
    // javac's own messages, as it would have printed them.
    fputs(LastExportReport().output.c_str(), stderr);
    return rc != 0 ? PrintExportFailure() : 0;
  }
  call.window->Busy(false);
  if (rc != 0) {
    std::string details = FailureDetails(*call.window);
    call.window->Failed(ErrorSite::JavaGenerate, details.empty() ? nullptr : details.c_str());
  }
  return rc != 0 ? 1 : 0;
}
