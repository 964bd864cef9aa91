// Makes a locale available to the programs that take their formats from
// glibc (date, ls, printf, Python, GLib and GTK programs): the locale's
// items as a glibc locale source in <host root>/locales/src/<name>, compiled
// with localedef into <host root>/locales/<glibc name>, <name>.utf8 for a
// name ll_CC, else <language>_<territory>.utf8@<name> (names.h). Programs
// see it with LOCPATH=<host root>/locales and LANG=<glibc name>, under any
// spelling of the codeset glibc accepts (.UTF-8, .utf8, .UTF8).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/locale/locale.h"
#include "taverin/export/names.h"

// How an export ended.
enum class GlibcResult : uint8_t {
  Done,           // compiled; localedef may have warned
  BadName,        // the name cannot be a file name; nothing written
  BadModifier,    // the name is not ll_CC and cannot be a modifier; nothing written
  NoLocale,       // the locale cannot be opened; nothing written
  NoLocaledef,    // no localedef on PATH; nothing written
  NoSources,      // glibc's locale sources (package "locales") missing; nothing written
  WriteFailed,    // the source or the compiled locale cannot be written
  CompileFailed,  // localedef failed; the compiled locale made before is kept
};

struct GlibcExport {
  GlibcResult result = GlibcResult::Done;
  std::string name;        // the file name: the locale's, or the default locale's own
  std::string locpath;     // <host root>/locales, the value for LOCPATH
  std::string sourcePath;  // <locpath>/src/<name>
  std::string localePath;  // <locpath>/<names.glibc>
  ExportNames names;       // names.variable is the value for LANG and LC_*
  int status = -1;         // localedef's exit status; 128 + the signal that ended it
  std::string output;      // what localedef printed, both streams
  // Values written in another form than the items hold, and categories
  // built without the glibc locale they would copy, one line each.
  std::vector<std::string> notes;
};

// Writes and compiles the locale (the default locale for ""). 0 when the
// compiled locale is in place (localedef's warnings are in output), 1
// otherwise; result says why.
int CreateGlibcLocale(const char* name, GlibcExport* result);

// Compiles a glibc locale source (a path, or the name of one of glibc's
// installed sources) with the character map into a new directory in
// locpath and puts it in the place of locpath/directory when complete.
// status and output are localedef's.
GlibcResult CompileGlibcLocale(const std::string& input, const std::string& charmap,
                               const std::string& locpath, const std::string& directory,
                               int* status, std::string* output);

// Only ASCII letters, digits, "_", "@" and "-", at most kMaxLocaleName of
// them, not beginning with "-".
bool IsGlibcLocaleName(const char* name);

// The glibc locale source of an open locale; notes receive the values
// written in another form than the items hold.
std::string WriteGlibcSource(LocaleObject locale, std::vector<std::string>* notes);

// One short English line for a result, for the standard error stream of a
// batch run.
const char* GlibcResultText(GlibcResult result);

// The currency layouts glibc describes with three numbers: whether the
// symbol comes first, where blanks go (0 none, 1 between symbol and number,
// 2 between symbol and sign) and where the sign goes (0 parentheses, 1
// before all, 2 after all, 3 right before the symbol, 4 right after it).
struct GlibcCurrencyLayout {
  int8_t csPrecedes;
  int8_t sepBySpace;
  int8_t signPosn;
};
// Indexed by item 75 (CurrencyFormat); the sign position is 1.
extern const GlibcCurrencyLayout glibcCurrencyLayouts[4];
// Indexed by item 83 (NegativeCurrencyFormat).
extern const GlibcCurrencyLayout glibcNegCurrencyLayouts[16];
