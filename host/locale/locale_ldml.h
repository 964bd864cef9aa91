// Locales as LDML files (CLDR's XML, UTS #35). Reading one fills the CLDR
// record (locale_cldr.h) that the host fills from ICU for a system locale:
// first what the file inherits, resolved the CLDR way through ICU (the
// locale of the file's language, script and territory, which ICU resolves
// on to its language and to root), then every value the file itself holds
// over it. The derivation then makes the items, as for a system locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/locale/locale_cldr.h"

struct LdmlIdentity {
  std::string language, script, territory, variant;
};

enum class LdmlProblem : uint8_t {
  None,
  Unreadable,  // cannot be opened or read
  Refused,     // refused as outside input: size, encoding, entities, nesting
  Malformed,   // not well-formed XML
  NotLdml,     // well-formed, but not an LDML locale
  BadValue,    // a value that no locale can take
};

struct LdmlReport {
  LdmlProblem problem = LdmlProblem::None;
  int line = 0;         // of the fault; 0 when no line is to blame
  std::string message;  // English
  LdmlIdentity identity;
  // What the file holds that the items cannot, one line per kind with the
  // number of values ("localeDisplayNames/languages: 561 values").
  std::vector<std::string> notHeld;
};

// 0 when the record is filled; otherwise report says why.
int localeReadLdmlFile(const char* path, LocaleCldrRecord& record, LdmlReport& report);
int localeReadLdmlText(std::string_view text, LocaleCldrRecord& record, LdmlReport& report);

// What an identity inherits: ICU's locale of its language, script and
// territory (en_US_POSIX for the POSIX variant; other variants are the
// user's and inherit from the rest), named and numbered as the system
// locale of that name. Kept for the host's life, as system locales are.
void localeLdmlParent(const LdmlIdentity& identity, LocaleCldrRecord& record);

// The identity of a locale name: de_CH is de, CH; a system locale keeps
// the script of the ICU locale it is made from (sr_RS: sr, Cyrl, RS); C is
// en, US, POSIX.
LdmlIdentity localeLdmlIdentity(const std::u16string& name);

// Makes the user locale name from the record, as makeUserLocale does from
// a source (pending until commitUserLocales). kLocaleRefuseName for a name
// that is not valid or that a user locale has already; kLocaleRefuseSystem
// for the name of a system locale that the record is not.
int makeUserLocaleOfRecord(const UniChar* name, const LocaleCldrRecord& record);
