// Makes a locale available to the programs that format through the
// system's ICU (PyICU, anything linked to libicu): its items as an ICU
// resource bundle source, compiled with genrb into
// <host root>/icu/<ICU data name>/<ICU name>.res (the currency symbol into
// curr/ below it). Programs see it with ICU_DATA=<host root>/icu, under
// the name of taverin/export/localename.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/locale/locale.h"
#include "taverin/export/localename.h"

enum class IcuResult : uint8_t {
  Done,           // compiled and in place
  BadName,        // the locale has no name ICU can take; nothing written
  NoLocale,       // the locale cannot be opened; nothing written
  NoGenrb,        // no genrb on PATH (package icu-devtools); nothing written
  WriteFailed,    // a source or a bundle cannot be written
  CompileFailed,  // genrb failed; the bundles made before are kept
};

struct IcuExport {
  IcuResult result = IcuResult::Done;
  OutsideName name;        // the editor's name and ICU's
  std::string dataDir;     // <host root>/icu, the value for ICU_DATA
  std::string bundlePath;  // <dataDir>/<ICU data name>/<ICU name>.res
  std::string sourcePath;  // <dataDir>/src/<ICU name>.txt
  int status = -1;         // genrb's exit status; -1 when it did not run
  std::string output;      // what genrb printed
  // What the bundle cannot carry, one line each.
  std::vector<std::string> notes;
};

// The two bundle sources of an open locale: the locale's own and, where
// the currency symbol or the inheritance asks for one, that of the
// currency names (empty when none is needed).
struct IcuSources {
  std::string locale;
  std::string currency;
};
IcuSources WriteIcuBundleSources(LocaleObject locale, const OutsideName& name,
                                 std::vector<std::string>* notes);

// Writes and compiles the locale's bundles (the default locale for "").
// 0 when they are in place, 1 otherwise; result says why.
int CreateIcuBundle(const char* name, IcuExport* result);

// One short English line for a result, for the standard error stream.
const char* IcuResultText(IcuResult result);

// The value for ICU_DATA where the locale's bundle exists, else empty: what
// a desktop session sets beside the glibc locale of the same name.
std::string IcuDataDirFor(const char* name);
