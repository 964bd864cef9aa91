// The host text layer: code page conversion, UCS-2 string operations and
// character classification. Every operation returns 0 for success unless it
// says otherwise; the result codes are shared with the locale library.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using UniChar = char16_t;

struct LocaleObjectRec;
using LocaleObject = LocaleObjectRec*;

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
  kLocaleConflict = 0x2040A,       // committed, but for items another process changed too
  kLocaleRefuseName = 132110,      // 0x2040E: bad new name, or unknown source
  kLocaleRefuseSystem = 132111,    // 0x2040F: system name made from another locale
};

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
// Characters the code page lacks are written in their nearest form: the
// converter's own fallbacks; U+202F, U+2009 and U+2007 as U+00A0 where the
// code page has it, else (like every other space) as a blank; the
// compatibility decomposition, without the marks it cannot write. Only a
// character without any of these becomes "?". counts tells how many took
// each way.
struct UcsSubstitutions {
  size_t bestFit;
  size_t lost;  // written as "?"
};
int convertStringFromUcs(Converter converter, const UniChar* source, char* target,
                         size_t targetSize, UcsSubstitutions* counts);
// Whether the code page has c (by its table or a fallback of its own).
bool converterCanWrite(Converter converter, UniChar c);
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

// The process's code pages: the current one (from the setting "codepage",
// else the Linux codeset), then the prepared ones; at most size bytes of
// 4-byte entries; *stored receives the bytes stored.
uint32_t hostQueryCodepages(uint32_t* codepages, size_t size, size_t* stored);
uint32_t hostProcessCodepage();
// The ICU name of a code page number ("UTF-8" for 1208), empty if unknown.
std::string hostCodepageName(uint32_t codepage);

// UTF-16 as UTF-8; an unpaired surrogate is written as U+FFFD.
std::string uniToUtf8(std::u16string_view s);
// UTF-8 as UTF-16. Strict, bytes that are not UTF-8 make it false (out then
// empty); otherwise each such sequence becomes U+FFFD.
bool uniFromUtf8(std::string_view s, std::u16string& out, bool strict = true);

// UCS-2 strings.
size_t uniStrlen(const UniChar* s);
UniChar* uniStrcpy(UniChar* dst, const UniChar* src);
UniChar* uniStrncpy(UniChar* dst, const UniChar* src, size_t n);
UniChar* uniStrcat(UniChar* dst, const UniChar* src);
int uniStrcmp(const UniChar* a, const UniChar* b);
int uniStrcmpi(LocaleObject locale, const UniChar* a, const UniChar* b);
// Compares two texts in the sort order of a language ("de", "en_US"; the
// root order for an unknown one), as a person of that language orders
// names: below 0, 0 or above 0 as strcmp.
int uniStrcoll(const UniChar* language, const UniChar* a, const UniChar* b);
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
// The bidirectional formatting characters.
enum : UniChar {
  kArabicLetterMark = 0x061C,
  kLeftToRightMark = 0x200E,
  kRightToLeftMark = 0x200F,
  kLeftToRightEmbedding = 0x202A,
  kRightToLeftEmbedding = 0x202B,
  kPopDirectionalFormatting = 0x202C,
  kLeftToRightOverride = 0x202D,
  kRightToLeftOverride = 0x202E,
};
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
