// The table of exports that the command line and the menu dispatch from.
#include "taverin/export/exports.h"

#include <strings.h>

#include <cstring>
#include <iterator>

#include "host/locale/locale.h"
#include "taverin/common/errors.h"
#include "taverin/common/globals.h"

namespace {

using enum ExportWait;

// The command line tries the switches in this order: a switch that begins
// with another one's text must come before it.
constexpr ExportEntry kExports[] = {
    // flag        command          locale noSelection                     wait     redraw run
    {"-ini",       kCmdMakeDefault, true,  ErrorSite::DefaultNoSelection,  None,    false, ExportSettings},
    {"-java",      kCmdJava,        true,  ErrorSite::JavaNoSelection,     Notice,  true,  ExportJavaClass},
    {"-localedef", kCmdGlibc,       true,  ErrorSite::GlibcNoSelection,    Pointer, true,  ExportGlibcLocale},
    {"-ldml-delta", 0,              true,  ErrorSite::LdmlNoSelection,     Pointer, false, ExportLdmlDelta},
    {"-ldml-import", kCmdNewFromLdml, false, ErrorSite::LdmlNoSelection,   Pointer, false, ImportLdmlFile},
    {"-ldml",      kCmdSaveLdml,    true,  ErrorSite::LdmlNoSelection,     Pointer, false, ExportLdmlFile},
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

void RenewDisplayConverter() {
  if (displayConverter) freeConverter(displayConverter);
  displayConverter = nullptr;
  createConverter("@path=no", &displayConverter);
}
