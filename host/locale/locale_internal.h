// Inside the host locale library: the shared locale data record, the system
// locale catalogue and the user locale store. Not part of the program's
// interface; tests and benchmarks of the library may use it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/locale/locale.h"

constexpr int kItemCount = 136;
// Slots of the three alternates behind the plain items.
constexpr int kSlotAlt51 = kItemCount + 1;
constexpr int kSlotAlt101 = kItemCount + 2;
constexpr int kSlotAlt102 = kItemCount + 3;
constexpr int kSlotCount = kItemCount + 4;  // slot 0 unused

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
// locale_derive.cpp).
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

// What ICU answers for one locale: the raw material of its items.
struct LocaleIcuData {
  std::array<std::u16string, 12> months, monthAbbr;
  std::array<std::u16string, 7> days, dayAbbr;  // Sunday first
  std::u16string narrowMonths, narrowDays, am, pm, eras, eraNames;
  std::u16string decimal, group, monDecimal, monGroup, plus, minus, percent, perMille, exponent,
      infinity, nan, currencySymbol, intlCurrency, digits;
  std::string numberingSystem;
  std::array<std::u16string, 13> dateTime;  // ICU's DateTimePatterns
  std::u16string decimalPattern, currencyPattern, accountingPattern, percentPattern,
      scientificPattern, listMiddle;
  int firstDay = 1, minimalDays = 1;
  std::array<bool, 7> weekend{};  // Sunday first
  int measurement = 0;
  int32_t paperHeight = 0, paperWidth = 0;
  std::array<std::u16string, 4> quotes;
  std::u16string currencyCode, currencyName, currencyNameEn;
  int currencyDigits = 2;
  std::u16string languageEn, languageOwn, countryEn, countryOwn, displayEn, displayOwn;
  std::string iso3Language, iso3Country, language, country, script;
  bool rightToLeft = false;
  uint32_t lcid = 0;
};
// The ICU calls a system locale's derivation is made of.
void localeGatherIcu(const char* icuName, LocaleIcuData& data);
// The items of a system locale from what ICU answered.
void deriveItems(const SystemLocale& locale, const LocaleIcuData& data,
                 std::array<std::u16string, kSlotCount>& values);
