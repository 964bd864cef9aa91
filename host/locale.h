// The host locale library: system and user locales, their items, code page
// conversion, UCS-2 string operations and character classification.
// Every operation returns 0 for success unless it says otherwise.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ctime>

using UniChar = char16_t;

struct LocaleObjectRec;
using LocaleObject = LocaleObjectRec*;
// Identifies the data of one locale; two objects of one locale share it.
using LocaleDataHandle = const struct LocaleDataRec*;

struct ConverterRec;
using Converter = ConverterRec*;

// Result codes.
enum : int {
  kLocaleOk = 0,
  kLocaleNoMemory = 8,
  kLocaleBadItem = 0x20401,        // item number outside 1..itemCount
  kLocaleNotFound = 0x20402,       // the name designates no locale
  kLocaleBadName = 0x20403,        // too long or otherwise unusable name
  kLocaleBufferTooSmall = 0x20404, // list does not fit; *needed tells the size
  kLocaleNotUser = 0x20405,        // the name is not a user locale
  kLocaleBadType = 0x20406,        // value type not 1, 2 or 3
  kLocaleBadArgument = 0x20407,
  kLocaleStorage = 0x20408,        // the database could not be read or written
  kLocaleNoConverter = 0x20409,
  kLocaleRefuseName = 132110,      // 0x2040E: bad new name, or unknown source
  kLocaleRefuseSystem = 132111,    // 0x2040F: system name made from another locale
};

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

// Converters. "@path=no" is the process code page; a code page's name comes
// from converterNameForCodepage and may carry the same modifier.
int createConverter(const UniChar* name, Converter* converter);
int createConverter(const char* name, Converter* converter);
int freeConverter(Converter converter);
int converterNameForCodepage(uint32_t codepage, UniChar* name, size_t capacity);
// Advances *source and *target; *substitutions counts replaced characters.
int convertToUcs(Converter converter, const char** source, size_t* sourceLeft,
                 UniChar** target, size_t* targetLeft, size_t* substitutions);
// Converts a NUL-terminated string into a NUL-terminated one of at most
// targetSize bytes; cut at a character boundary when it does not fit.
int convertStringFromUcs(Converter converter, const UniChar* source, char* target,
                         size_t targetSize);
// convertToUcs that also stores in *unitBits the bitwise OR of the units it
// wrote (0 when none), so that a caller can tell without a scan of its own
// that every unit lies below some value.
int convertToUcs(Converter converter, const char** source, size_t* sourceLeft,
                 UniChar** target, size_t* targetLeft, size_t* substitutions,
                 UniChar* unitBits);
// convertStringFromUcs for a text whose units all lie below bound. Any
// other text, and arguments that convertStringFromUcs refuses, go to
// otherwise with the same arguments and context, and its result is returned
// (kLocaleBadArgument without otherwise). Faults as convertStringFromUcs,
// and only when it converts.
using UcsConversion = int (*)(Converter converter, const UniChar* source, char* target,
                              size_t targetSize, void* context);
int convertStringFromUcsBelow(Converter converter, const UniChar* source, char* target,
                              size_t targetSize, UniChar bound, UcsConversion otherwise,
                              void* context);
uint32_t converterCodepage(Converter converter);
// What converterNameForCodepage puts before the number ("IBM-850").
inline constexpr UniChar kCodepageConverterPrefix[] = u"IBM-";

// UCS-2 strings.
size_t uniStrlen(const UniChar* s);
UniChar* uniStrcpy(UniChar* dst, const UniChar* src);
UniChar* uniStrncpy(UniChar* dst, const UniChar* src, size_t n);
UniChar* uniStrcat(UniChar* dst, const UniChar* src);
int uniStrcmp(const UniChar* a, const UniChar* b);
int uniStrcmpi(LocaleObject locale, const UniChar* a, const UniChar* b);
const UniChar* uniStrchr(const UniChar* s, UniChar c);
const UniChar* uniStrstr(const UniChar* s, const UniChar* find);
UniChar* uniStrtok(UniChar* s, const UniChar* delimiters, UniChar** state);
long uniStrtol(const UniChar* s, UniChar** end, int base);
UniChar* uniStrlwr(UniChar* s);

// Character classification.
enum : uint16_t { kCharAlpha = 0x100 };
enum : uint8_t {
  kBidiL = 1, kBidiR = 2, kBidiEN = 3, kBidiES = 4, kBidiET = 5, kBidiAN = 6,
  kBidiCS = 7, kBidiB = 8, kBidiS = 9, kBidiWS = 10, kBidiON = 11, kBidiMirror = 12,
};
enum : uint8_t { kScriptArabic = 4, kScriptHebrew = 6 };
struct CharType {
  uint16_t flags;
  uint8_t bidi;
  uint8_t script;
};
CharType queryCharType(UniChar c);
// The classification of every UCS-2 unit, built once; the inline lookup
// keeps the per-character cost of shaping and reordering at one load.
extern std::atomic<const CharType*> hostCharTypes;
const CharType* hostBuildCharTypes();
inline CharType queryCharType(UniChar c) {
  const CharType* table = hostCharTypes.load(std::memory_order_acquire);
  if (__builtin_expect(table == nullptr, 0)) table = hostBuildCharTypes();
  return table[c];
}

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
