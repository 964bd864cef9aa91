// The host locale library: system and user locales and their items. Code
// page conversion, UCS-2 strings and character classification are the text
// layer's (host/text/text.h), which this header brings along.
// Every operation returns 0 for success unless it says otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

#include "host/text/text.h"

// Identifies the data of one locale; two objects of one locale share it.
using LocaleDataHandle = const struct LocaleDataRec*;

// Longest locale name in characters.
constexpr int kMaxLocaleName = 30;

// Kinds for listLocales.
enum : int { kSystemLocales = 1, kUserLocales = 2 };

// Value types for setUserLocaleItem.
enum : int { kItemNumber = 1, kItemString8 = 2, kItemUcs = 3 };

// Second query of an item (32768 + n).
constexpr int kItemAlternate = 0x8000;

// Locale objects. The 8-bit name is in the process code page.
int openLocale(const UniChar* name, LocaleObject* locale);
int openLocale(const char* name, LocaleObject* locale);
int closeLocale(LocaleObject locale);
LocaleDataHandle localeDataHandle(LocaleObject locale);

int queryLocaleName(LocaleObject locale, UniChar** name);           // caller frees
int queryLocaleItem(LocaleObject locale, int item, UniChar** value); // caller frees
int queryLocaleValue(LocaleObject locale, int item, int32_t* value);

// The conventions record. Field order follows the C library's lconv.
struct LocaleConventions {
  UniChar* decimalPoint;        // item 44
  UniChar* thousandsSep;        // item 45
  UniChar* grouping;            // group sizes, one unit each
  UniChar* intlCurrencySymbol;  // item 87
  UniChar* currencySymbol;      // item 48
  UniChar* monDecimalPoint;     // item 66
  UniChar* monThousandsSep;     // item 67
  UniChar* monGrouping;
  UniChar* positiveSign;        // item 92
  UniChar* negativeSign;        // item 93
  int16_t intlFracDigits;
  int16_t fracDigits;           // item 76
  int16_t pCsPrecedes;
  int16_t pSepBySpace;
  int16_t nCsPrecedes;
  int16_t nSepBySpace;
  int16_t pSignPosn;
  int16_t nSignPosn;
};
int queryLocaleConventions(LocaleObject locale, LocaleConventions** conventions);
int freeLocaleConventions(LocaleConventions* conventions);

// Names, each NUL-terminated, ended by an empty name; capacity in units.
// When the list does not fit, returns kLocaleBufferTooSmall and, if needed
// is given, stores the number of units the whole list takes.
int listLocales(int kind, UniChar* buffer, size_t capacity, size_t* needed = nullptr);

// What a list of the user locales shows of each, without opening them: for
// every user locale, in the order listLocales gives them, its name and the
// values of the two items, as consecutive NUL-terminated strings (name,
// first item, second item), ended by an empty name. Caller frees.
int queryUserLocaleLabels(int item1, int item2, UniChar** labels);

// User locales. Changes are visible in this process at once and last only
// after commitUserLocales.
int makeUserLocale(const UniChar* newName, const UniChar* sourceName);
int setUserLocaleItem(const UniChar* name, int item, int type, const void* value);
int deleteUserLocale(const UniChar* name);
int commitUserLocales();

// When another process has committed a different value of an item that
// this process changed too, since it read it, commitUserLocales commits
// everything else and returns kLocaleConflict; such items stay uncommitted
// until each is resolved and the changes are committed again. Different
// items changed by two processes are both kept, with no conflict.
// The first unresolved conflict: the locale's name (kMaxLocaleName + 1
// units), the item, this process's value and the one committed by the
// other (caller frees both); kLocaleNotFound when there is none.
int queryLocaleConflict(UniChar* name, int* item, UniChar** mine, UniChar** theirs);
// keepMine 1: the next commit stores this process's value; 0: the item takes
// the value the other process committed.
int resolveLocaleConflict(const UniChar* name, int item, int keepMine);

// kLocaleStorage when the user locales' database exists but cannot be opened
// or read: every operation on a locale then fails, rather than finding no
// user locale. why receives the database's path and the reason. 0 when it
// can be read, and when there is none yet.
int checkUserLocales(char* why, size_t size);

// Recovery of uncommitted changes. Every change to a user locale goes to a
// journal of this process in the host root until it is committed; a process
// that ends without its commit leaves the journal behind.
using LocaleJournal = struct LocaleJournalRec*;
// Takes the next journal left by a process that is gone and holds changes:
// no other process takes it while it is open. kLocaleNotFound when there is
// none (each journal is offered once in the host's life).
int openLeftJournal(LocaleJournal* journal);
// Its locales by index from 0: name and number of changed items (the name
// stays valid while the journal is open); kLocaleNotFound past the last.
int queryJournalLocale(LocaleJournal journal, int index, const UniChar** name, int* changes);
// A locale's changes by index: item number and value.
int queryJournalChange(LocaleJournal journal, int locale, int index, int* item,
                       const UniChar** value);
// Removes the journal (restored or declined) and releases it.
int removeJournal(LocaleJournal journal);
// Releases it, leaving the file for a later start.
int closeJournal(LocaleJournal journal);
// *held = 1 when a process that is still running holds uncommitted changes
// of the named locale (an open notebook), else 0.
int queryUncommittedElsewhere(const UniChar* name, int32_t* held);
// Puts this process's journal on disk; nothing to do when no change came
// since the last call. The window calls it once a second.
int syncLocaleJournal();

void freeHostMemory(void* memory);

// Display names of a language or country code in the given language.
int queryLanguageName(const UniChar* code, const UniChar* language, UniChar** name);
int queryCountryName(const UniChar* code, const UniChar* language, UniChar** name);
// The name of an ISO 4217 currency code in the given language ("Euro" for
// "EUR" in English); kLocaleNotFound when the code (three letters, of either
// case) is no currency that ICU knows. Caller frees.
int queryCurrencyName(const UniChar* code, const UniChar* language, UniChar** name);

// Whether a name can be the name of a new user locale. kLocaleOk, or
// kLocaleRefuseName with why set to the rule it breaks and at to the index
// of the first character that breaks it (0 for the length rules).
enum : int {
  kNameRuleEmpty = 1,      // no character at all
  kNameRuleLength = 2,     // more than kMaxLocaleName characters
  kNameRuleCharacter = 3,  // other than a letter, a digit, "_", "-", "." or "@"
};
int checkUserLocaleName(const UniChar* name, int* why, size_t* at);

// ICU's own resource bundles, beside which programs on the system's ICU
// read the bundles that ICU_DATA names: the directory name those go below
// ("icudt72l"), and the parent that ICU's own bundle of a locale names in
// tree ("" for the locale data, "curr" for the currency names): "en_001"
// for en_GB. Empty when it inherits by cutting its name, or has no bundle.
std::string icuDataName();
std::string icuBundleParent(const char* tree, const char* icuName);
// ICU's name of the system locale of that name ("zh_Hant_TW" for zh_TW,
// "de_DE" for de_DE); empty when there is no such system locale.
std::string icuLocaleOfSystem(const char* name);

// strftime over the locale object's items. Writes at most capacity units,
// the NUL included; returns the number of units written before the NUL.
size_t formatLocaleTime(LocaleObject locale, UniChar* out, size_t capacity,
                        const UniChar* format, const struct tm* time);

// The item descriptor record the library exports.
struct LocaleItemTable {
  int itemCount;
  int32_t (*localeIdOfName)(const char* name);
  int32_t (*localeIdOfUcsName)(const UniChar* name);
  const UniChar* (*peekLocaleItem)(LocaleDataHandle data, int item);
  int32_t (*peekLocaleNumber)(LocaleDataHandle data, int item);
  const char* (*itemKeyword)(int item);
};
extern const LocaleItemTable localeItemTable;
