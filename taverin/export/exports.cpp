// The table of exports that the command line and the menu dispatch from.
#include "taverin/export/exports.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <iterator>

#include "host/locale/locale.h"
#include "taverin/convert/convert.h"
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
    {"-session",   kCmdSession,     true,  ErrorSite::SessionNoSelection,  Pointer, true,  ExportSession,     false,
     "  -session[=locale]    its formats for the desktop session, from the next login\n"},
    {"-nosession", kCmdNoSession,   false, ErrorSite::SessionNoSelection,  Pointer, false, StopSession,       false,
     "  -nosession           the desktop session's own formats again\n"},
    {"-icu",       kCmdIcu,         true,  ErrorSite::IcuNoSelection,      Pointer, true,  ExportIcuBundle,   false,
     "  -icu[=locale]        an ICU resource bundle for programs on ICU (ICU_DATA)\n"},
    {"-jar",       kCmdJar,         true,  ErrorSite::JarNoSelection,      Pointer, true,  ExportProviderJar, false,
     "  -jar[=locale]        a jar of locale providers for programs on a current JVM\n"},
    // The usage of -ldml comes with -ldml-delta's, which must be tried first.
    {"-ldml-delta", 0,              true,  ErrorSite::LdmlNoSelection,     Pointer, false, ExportLdmlDelta,   false,
     "  -ldml=<locale> <file>\n"
     "                       the locale as a new LDML file (CLDR's XML)\n"
     "  -ldml-delta=<locale> <file>\n"
     "                       the same, only what differs from the base locale\n", true},
    {"-ldml-import", kCmdNewFromLdml, false, ErrorSite::LdmlNoSelection,   Pointer, false, ImportLdmlFile,    false,
     "  -ldml-import=<file> [<name>]\n"
     "                       a new user locale made from an LDML file\n", true},
    {"-ldml",      kCmdSaveLdml,    true,  ErrorSite::LdmlNoSelection,     Pointer, false, ExportLdmlFile,    false,
     nullptr, true},
};

}  // namespace

// The length of the row's switch bounds the comparison, so whatever follows it in arg is left to
// the caller: for "-ICU=de_DE" four characters are compared, case is ignored, and the -icu row is
// returned. The first match wins, which is why the table's order matters. arg must not be null.
const ExportEntry* ExportOfFlag(const char* arg) {
  for (const ExportEntry& entry : kExports)
    if (entry.flag != nullptr && strncasecmp(arg, entry.flag, strlen(entry.flag)) == 0)
      return &entry;
  return nullptr;
}

const ExportEntry* ExportOfCommand(uint32_t command) {
  // The -ldml-delta row has command 0, meaning it has no menu item. Without the test for 0, a
  // command of 0 would find that row.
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

void PrintExportNotes(const std::string& shown, const std::vector<std::string>& notes,
                      const std::string& output) {
  for (const std::string& note : notes)
    fprintf(stderr, "taverin: %s: %s\n", shown.c_str(), note.c_str());
  // The tool's text goes out with fputs rather than as a format, so percent signs in it stay as
  // they are. No line end is added.
  if (!output.empty()) fputs(output.c_str(), stderr);
}

// The notes "a" and "b" with the output "c" give "a\nb\nc". Without notes and output the result is
// empty.
std::string ExportDetails(const std::vector<std::string>& notes, const std::string& output) {
  std::string details;
  for (const std::string& note : notes) details += note + "\n";
  return details + output;
}

bool MayExportLocale(const char* name) {
  LocaleObject locale = nullptr;
  // The result is kept rather than acted on at once, because an unreadable database has to be
  // reported before a name that does not open.
  int rc = openLocale(name, &locale);
  char why[1024];
  if (checkUserLocales(why, sizeof why) != kLocaleOk) {
    // This early return has to release the locale itself, since the closeLocale at the end is not
    // reached.
    if (rc == kLocaleOk) closeLocale(locale);
    fprintf(stderr, "taverin: cannot read the locale database %s; nothing is exported\n", why);
    return false;
  }
  if (rc != kLocaleOk) return true;  // the action itself fails on a name of no locale
  UniChar* shown = nullptr;
  int32_t held = 0;
  // The chain stops at the first query that fails. The warning is then left out and the export
  // still goes ahead, because unsaved edits are mentioned but do not block it.
  if (queryLocaleName(locale, &shown) == kLocaleOk && shown != nullptr &&
      queryUncommittedElsewhere(shown, &held) == kLocaleOk && held != 0) {
    Converter converter = nullptr;
    // Room for four bytes per character and the terminator. The text starts empty so that the
    // message below has a valid string even when no converter can be made.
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
  // The name is released after the message that is made from it, and also when no warning was due.
  if (shown != nullptr) freeHostMemory(shown);
  closeLocale(locale);
  return true;
}

void RenewDisplayConverter() {
  if (displayConverter) freeConverter(displayConverter);
  // Cleared between release and creation so that the global does not go on holding the released
  // converter if a new one cannot be made.
  displayConverter = nullptr;
  createConverter("@path=no", &displayConverter);
}
