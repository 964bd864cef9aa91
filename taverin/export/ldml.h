// Locales as LDML files (CLDR's XML): a locale saved as one, whole or only
// what differs from what it inherits, and a user locale made from one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/locale/locale_cldr.h"
#include "host/locale/locale_ldml.h"

enum class LdmlResult : uint8_t {
  Done,
  NoLocale,    // the locale cannot be opened; nothing written
  NoPath,      // no file named
  Exists,      // the file exists and was not to be replaced; nothing written
  WriteFailed,  // the file cannot be written; nothing written
  Unreadable,  // the file to read cannot be opened or read
  Refused,     // refused as outside input (size, encoding, entities, nesting)
  Malformed,   // not well-formed XML, or not an LDML locale, or a bad value
  BadName,     // the new name is not valid, or taken, or a system locale's
  MakeFailed,  // the user locale cannot be stored or committed
};

struct LdmlExport {
  LdmlResult result = LdmlResult::Done;
  std::string name;   // the locale's
  std::string path;
  std::string error;  // why, in English: the system's reason, the line
  // Items whose value the file gives otherwise, one line each.
  std::vector<std::string> notCarried;
};

struct LdmlImport {
  LdmlResult result = LdmlResult::Done;
  std::string name;   // the new user locale's
  std::string path;
  std::string error;  // why, in English, with the line
  // What the file holds that the items cannot hold, one kind a line.
  std::vector<std::string> notHeld;
};

// The identity a locale is written under: a name of the form ll_CC is the
// identity itself; another name is the language and territory of its base
// (item 100) with the name as the variant.
LdmlIdentity LdmlIdentityOf(const std::u16string& name, const std::u16string& base);

// The LDML text of a locale's values (items and alternates, by slot),
// whole or only what differs from what the identity inherits (parent).
// notCarried, when given, receives the items that the text gives
// otherwise.
std::string LdmlTextOf(const LocaleItemValues& values, const LdmlIdentity& identity,
                       const LocaleCldrRecord& parent, bool delta,
                       std::vector<std::string>* notCarried);

// Saves the locale (8-bit, the process code page; "" the default locale) to
// path, replacing a file there only when replace is true. 0 when written.
int SaveLdmlFile(const char* name, const char* path, bool delta, bool replace,
                 LdmlExport* result);

// Makes the user locale name (UTF-8; empty: the name the file suggests)
// from the file at path and commits it. 0 when made.
int MakeLocaleFromLdml(const char* path, const std::string& name, LdmlImport* result);

// The name a file suggests for its locale (UTF-8): its variant when it has
// one, else the file's name without ".xml"; with "_2", "_3" ... behind it
// while a user locale has it, or a system locale other than the file's own
// (recordName).
std::string LdmlSuggestedName(const LdmlIdentity& identity, const std::string& recordName,
                              const char* path);

const char* LdmlResultText(LdmlResult result);
