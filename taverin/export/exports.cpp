// The table of exports that the command line and the menu dispatch from.
#include "taverin/export/exports.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <iterator>

#include "host/locale/locale.h"
#include "taverin/common/errors.h"
#include "taverin/common/globals.h"
#include "taverin/export/report.h"

namespace {

using enum ExportWait;

// The command line tries the switches in this order: a switch that begins
// with another one's text must come before it.
constexpr ExportEntry kExports[] = {
    // flag        command          locale noSelection                     wait     redraw run                level
    {"-ini",       kCmdMakeDefault, true,  ErrorSite::DefaultNoSelection,  None,    false, ExportSettings,    false,
     "  -ini[=locale]        the national-settings profile and WIN.INI's [intl]\n"},
    {"-java",      kCmdJava,        true,  ErrorSite::JavaNoSelection,     Notice,  true,  ExportJavaClass,   true,
     "  -java[=locale] [-v1.1.6|-v1.1.4]\n"
     "                       LocaleElements_<locale>.java by a classes.zip, compiled\n"},
    {"-localedef", kCmdGlibc,       true,  ErrorSite::GlibcNoSelection,    Pointer, true,  ExportGlibcLocale, false,
     "  -localedef[=locale]  a glibc locale for date, ls, printf and GTK programs\n"},
};

}  // namespace

const ExportEntry* ExportOfFlag(const char* arg) {
  for (const ExportEntry& entry : kExports)
    if (entry.flag != nullptr && strncasecmp(arg, entry.flag, strlen(entry.flag)) == 0)
      return &entry;
  return nullptr;
}

const ExportEntry* ExportOfCommand(uint32_t command) {
  for (const ExportEntry& entry : kExports)
    if (entry.command != 0 && entry.command == command) return &entry;
  return nullptr;
}

void ForEachExport(const std::function<void(const ExportEntry&)>& visit) {
  for (const ExportEntry& entry : kExports) visit(entry);
}

int PrintExportFailure() {
  const ExportReport& report = LastExportReport();
  fprintf(stderr, "taverin: %s: %s\n", report.file.empty() ? "taverin" : report.file.c_str(),
          report.reason.empty() ? "failed" : report.reason.c_str());
  return 1;
}

void RenewDisplayConverter() {
  if (displayConverter) freeConverter(displayConverter);
  displayConverter = nullptr;
  createConverter("@path=no", &displayConverter);
}
