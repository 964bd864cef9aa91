// Inside the host locale library: the shared locale data record, the system
// locale catalogue and the user locale store. Not part of the program's
// interface; tests and benchmarks of the library may use it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "host/locale/locale.h"
#include "host/locale/locale_cldr.h"

// Slot of an item number (1..136 or one of the alternates), or -1.
int localeItemSlot(int item);

// The values of one locale. One record per locale per process, shared by
// every object opened on it, so that two objects of one locale have one
// handle. Values are changed in place; a replaced value is kept alive until
// no object of the locale is open, so that a pointer handed out by
// peekLocaleItem stays valid while its object is open. Objects already open
// therefore see every later change at once.
struct LocaleDataRec {
  std::u16string name;  // the locale's own name ("de_DE", or the user's)
  bool user = false;
  int32_t identity = 0;
  std::array<std::unique_ptr<std::u16string>, kSlotCount> values;
  std::vector<std::unique_ptr<std::u16string>> retired;
  int openCount = 0;

  const std::u16string& value(int slot) const { return *values[slot]; }
  void setValue(int slot, std::u16string v);
  void setAll(std::array<std::u16string, kSlotCount>&& all);
};

using LocaleData = std::shared_ptr<LocaleDataRec>;

// One lock for the whole library; the program is single-threaded, but the
// library must not tear its maps when called from two threads.
std::recursive_mutex& localeLock();

// ----- system locales (locale_system.cpp)

struct SystemLocale {
  std::string name;     // "de_DE", "sr_RS", "C"
  std::string icuName;  // the ICU locale it is derived from ("sr_Cyrl_RS")
  uint32_t lcid = 0;
  int32_t regionNumeric = 0;  // ICU's numeric code of the country; 0 for none

  bool operator==(const SystemLocale&) const = default;
};

// Sorted by name (byte order). Made once per process; derives no items.
const std::vector<SystemLocale>& systemLocales();
// The catalogue from ICU's locale list (locale_catalogue.cpp), as the build
// records it and as a process on another ICU makes it.
std::vector<SystemLocale> computeSystemCatalogue();
// What the build recorded; empty when the running ICU is not the one that
// recorded it.
std::vector<SystemLocale> builtSystemCatalogue();
// Index into systemLocales() of a name, matched without regard to case; -1.
int findSystemLocale(const std::u16string& name);
// The derived data of a system locale, cached per process.
LocaleData systemLocaleData(int index);
// Derives the values of one system locale from ICU (no cache;
// locale_icu.cpp).
void deriveSystemLocale(const SystemLocale& locale, std::array<std::u16string, kSlotCount>& out);
// Testing hook: forgets the derived data of every system locale, so that
// the next open derives again. Objects still open keep their data.
void localeDropSystemCache();

// Identity of system locale index i.
inline int32_t systemIdentity(int index) { return index + 1; }

// ----- user locales (locale_user.cpp)

// The current data of a user locale in this process's view, or null.
LocaleData findUserLocale(const std::u16string& name);
// Names of the user locales in this process's view, sorted.
std::vector<std::u16string> userLocaleNames();
// The name and two items of every user locale in this process's view, in
// the order of userLocaleNames, from one query that decodes and keeps
// nothing else; false when the database cannot be read.
struct UserLocaleLabel {
  std::u16string name, first, second;
};
bool userLocaleLabels(int item1, int item2, std::vector<UserLocaleLabel>& out);
// Makes (or replaces) a user locale from a full set of values.
int storeUserLocale(const std::u16string& name, int32_t identity,
                    std::array<std::u16string, kSlotCount> values);
int setUserValue(const std::u16string& name, int slot, const std::u16string& value);
int removeUserLocale(const std::u16string& name);
int commitUserStore();
// Identity of a user locale not named like a system locale; stable within
// the process.
int32_t userIdentity(const std::u16string& name);
// Testing hook: closes the database and forgets every cached and pending
// user locale, as a new process would start.
void localeResetUserStore();
// Testing hook: forgets what was read from the database (not what is
// pending), keeping the connection, so that the next open reads again.
void localeDropUserCache();

// Looks a user locale up in this process's view: kLocaleOk with *out the
// data or null when there is no such user locale; kLocaleStorage when the
// database exists but cannot be read, since the locale may be in it.
int lookUpUserLocale(const std::u16string& name, LocaleData* out);
// kLocaleStorage, with the database's path and the reason in why, when the
// database exists but cannot be opened or read.
int userStoreState(std::string* why);

// ----- the journal of uncommitted changes (locale_journal.cpp)

// One locale's uncommitted items: item numbers and values.
struct JournalLocale {
  std::u16string name;
  std::vector<std::pair<int, std::u16string>> items;
};
// Item of locale name now holds value, not committed (pending), or holds
// its committed value again (!pending).
void journalItem(const std::u16string& name, int item, const std::u16string& value, bool pending);
// What the journal holds of name so far no longer counts (the locale was
// deleted, or made anew: what follows is all of it).
void journalForgetLocale(const std::u16string& name);
// The journal's size, which grows with every change until a rewrite.
size_t journalBytes();
// Writes the journal anew with only what is still uncommitted; an empty
// list removes it.
void journalRewrite(const std::vector<JournalLocale>& pending);

// ----- helpers (locale_items.cpp)

std::u16string foldName(const std::u16string& name);
std::u16string toU16(const std::string& s);
std::string toUtf8(const std::u16string& s);
// %-conversion form of an ICU date or time pattern.
std::u16string pictureOfPattern(const std::u16string& pattern);
// Letter form of a %-conversion picture (the notebook's translation).
std::u16string patternOfPicture(const std::u16string& picture);
// Number parsing of an item's text (hexadecimal for item 51); -1 when the
// text holds no number.
int32_t parseItemNumber(int item, const std::u16string& text);
// Item 74 from a %-picture.
int dateOrderOfPicture(const std::u16string& picture);
// Indexes into the program's currency and number templates.
int currencyFormatOfPattern(const std::u16string& pattern);
int negCurrencyFormatOfPattern(const std::u16string& pattern);
int negNumberFormatOfPattern(const std::u16string& pattern);
int localePhoneCode(const char* region);

const char* localeItemKeyword(int item);
