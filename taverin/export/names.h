// The names an exported locale goes by in the programs that read it. A
// locale named ll_CC (de_DE, es_419) keeps its name everywhere. Any other
// name becomes a modifier of its language and the territory of the locale
// it was made from, as glibc, ICU and Java spell one: the user locale
// "meinDE" made from de_DE is de_DE.utf8@meinde for glibc, de_DE_MEINDE for
// ICU and Locale("de", "DE", "MEINDE") for Java, so that programs that do
// not know the modifier still take its language and country.
#pragma once

#include <cstdint>
#include <string>

#include "host/locale/locale.h"

enum class ExportNameResult : uint8_t {
  Ok,
  NotAModifier,  // the name is not ll_CC and holds more than letters and digits
  NoLanguage,    // neither the locale nor its base gives a language code
};

struct ExportNames {
  std::string language;   // "de"
  std::string territory;  // "DE"; empty when the base has none (the C locale)
  std::string modifier;   // "meinde"; empty for a name of the form ll_CC
  std::string glibc;      // the compiled locale's directory: "de_DE.utf8@meinde"
  std::string variable;   // the value for LANG and LC_*: "de_DE.UTF-8@meinde"
  std::string icu;        // "de_DE_MEINDE"
  std::string javaLanguage, javaCountry, javaVariant;  // "de", "DE", "MEINDE"
};

// ll_CC: two or three lower-case letters, "_", and two upper-case letters or
// three digits.
bool IsPlainLocaleName(const std::string& name);

// The names of the locale called name, whose language code is language
// (item 101) and which was made from the locale base (item 100).
ExportNameResult ExportNamesFor(const std::string& name, const std::string& language,
                                const std::string& base, ExportNames* names);

// The same with the language and base read from an open locale.
ExportNameResult ExportNamesOf(const std::string& name, LocaleObject locale,
                               ExportNames* names);
