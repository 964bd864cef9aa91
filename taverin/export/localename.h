// The name under which programs outside the editor (on ICU, on a JVM) find
// a locale. A locale named like a system locale, or ll_CC, keeps its name;
// any other is <language>_<territory of its base> with its own name, in
// capitals, as the variant: a user locale meinde made from de_DE is ICU's
// de_DE_MEINDE and Java's Locale("de", "DE", "MEINDE"), as ExportNamesOf
// names it for glibc.
#pragma once

#include <string>

#include "host/locale/locale.h"

struct OutsideName {
  std::string name;       // the editor's name; the default locale's own for ""
  std::string base;       // the system locale the items were made from (item 100)
  std::string baseIcu;    // ICU's name of it ("zh_Hant_TW" for zh_TW)
  std::string language;   // "de"
  std::string script;     // "Latn" of a kept sr_Latn_RS; else empty
  std::string territory;  // "DE"
  std::string variant;    // "MEINDE"; empty when the name is kept
  std::string icu;        // "de_DE", "de_DE_MEINDE", "sr_Latn_RS"
  // LANG naming the locale (glibc's "@modifier" is ICU's variant):
  // "de_DE.UTF-8", "de_DE.UTF-8@meinde".
  std::string lang;
};

// The outside name of an open locale. False when it has none: a name
// that is neither kept nor only ASCII letters and digits, or a base
// without a plain language and territory (the locale "C").
bool OutsideNameOf(LocaleObject locale, OutsideName* out);
