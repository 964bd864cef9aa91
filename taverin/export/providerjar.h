// Makes a locale available to programs on a current JVM: locale service
// providers generated from its items (number symbols and formats, date
// formats and names, the first day of the week), compiled with javac and
// packed with jar into <host root>/java/<name>.jar with their
// META-INF/services entries. A JVM started with
// -Djava.locale.providers=SPI,CLDR,COMPAT and the jar on its class path
// uses them for the Locale of taverin/export/localename.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/locale/locale.h"
#include "taverin/export/localename.h"

enum class JarResult : uint8_t {
  Done,           // the jar is in place
  BadName,        // the locale has no name a Locale can take; nothing written
  NoLocale,       // the locale cannot be opened; nothing written
  NoJdk,          // no javac or jar on PATH; nothing written
  WriteFailed,    // the source or the jar cannot be written
  CompileFailed,  // javac or jar failed; the jar made before is kept
};

struct JarExport {
  JarResult result = JarResult::Done;
  OutsideName name;
  std::string locale;      // the Locale in Java: new Locale("de", "DE", "MEINDE")
  std::string jarPath;     // <host root>/java/<name>.jar
  std::string sourcePath;  // <host root>/java/src/<package>/Provider.java
  std::string options;     // what java needs: the property and the class path
  int status = -1;         // the failing tool's exit status; -1 when none ran
  std::string output;      // what javac and jar printed
  // What java.text cannot hold, one line each.
  std::vector<std::string> notes;
};

// The package of a locale's providers: taverin.locale.de_de_meinde.
std::string ProviderPackage(const OutsideName& name);
// The Java source of the providers of an open locale.
std::string WriteProviderSource(LocaleObject locale, const OutsideName& name,
                                std::vector<std::string>* notes);
// The services the jar provides, each with its class in the source.
struct ProviderService {
  const char* service;  // java.text.spi.DecimalFormatSymbolsProvider
  const char* nested;   // Symbols
};
extern const ProviderService kProviderServices[5];

// Writes, compiles and packs the locale's providers (the default locale
// for ""). 0 when the jar is in place, 1 otherwise; result says why.
int CreateProviderJar(const char* name, JarExport* result);

// One short English line for a result, for the standard error stream.
const char* JarResultText(JarResult result);
