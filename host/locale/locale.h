// The host locale library: system and user locales and their items. Code
// page conversion, UCS-2 strings and character classification are the text
// layer's (host/text/text.h), which this header brings along.
// Every operation returns 0 for success unless it says otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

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

void freeHostMemory(void* memory);

// Display names of a language or country code in the given language.
int queryLanguageName(const UniChar* code, const UniChar* language, UniChar** name);
int queryCountryName(const UniChar* code, const UniChar* language, UniChar** name);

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
