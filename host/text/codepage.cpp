// Code page converters over ICU, and the process's code pages.
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>
#include <unicode/uchar.h>
#include <unicode/udata.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include "host/kernel/fault.h"
#include "host/kernel/kernel.h"
#include "host/text/text.h"
#include "host/kernel/settings.h"

struct ConverterRec {
  UConverter* cnv = nullptr;
  uint32_t codepage = 0;
  size_t substitutions = 0;  // counted by the to-Unicode callback
  // From UCS-2: characters written as a near one, and as "?".
  size_t bestFit = 0;
  size_t lost = 0;
  // A second converter of the same code page, which the from-Unicode
  // callback asks whether a character can be written (a converter cannot
  // be used from within its own callback). Opened on first need.
  UConverter* probe = nullptr;
  // asciiSame[c]: byte c and U+00c map to each other; copied without ICU.
  bool asciiFast = false;
  bool asciiAll = false;  // every ASCII unit does: a block copies at once
  bool asciiSame[128] = {};
};

namespace {

// The platform reads only the data built into ICU's library, never files
// along ICU_DATA: those may be bundles the editor made for other programs
// (an edited de_DE), and the system locales it shows and derives from must
// stay ICU's own. ICU asks this setting at every load, so it is set before
// the first one.
[[maybe_unused]] const bool kBuiltInIcuDataOnly = [] {
  UErrorCode status = U_ZERO_ERROR;
  udata_setFileAccess(UDATA_NO_FILES, &status);
  return true;
}();

constexpr const char kProcessModifier[] = "@path=no";

// Code pages whose ICU converter is not simply "ibm-<n>", or whose
// "ibm-<n>" is a different table than the one users of the number expect.
struct CodepageName {
  uint32_t codepage;
  const char* icuName;
};
constexpr CodepageName kCodepageNames[] = {
    {367, "US-ASCII"},
    {819, "ISO-8859-1"},
    // The Windows code pages of Thai, Chinese and Korean, as WIN.INI means them.
    {874, "windows-874"},
    {936, "windows-936"},
    {949, "windows-949"},
    {950, "windows-950"},
    {923, "ISO-8859-15"},
    {932, "ibm-943_P15A-2003"},  // Shift-JIS as Windows has it
    {943, "ibm-943_P15A-2003"},
    {1200, "UTF-16BE"},
    {1208, "UTF-8"},
    {1250, "windows-1250"},
    {1251, "windows-1251"},
    {1252, "windows-1252"},
    {1253, "windows-1253"},
    {1254, "windows-1254"},
    {1255, "windows-1255"},
    {1256, "windows-1256"},
    {1257, "windows-1257"},
    {1258, "windows-1258"},
    {1275, "macintosh"},
};

bool icuKnows(const char* name) {
  UErrorCode err = U_ZERO_ERROR;
  const char* alias = ucnv_getAlias(name, 0, &err);
  return U_SUCCESS(err) && alias != nullptr;
}

// The ICU converter of a code page number; empty when ICU has none.
std::string icuNameFor(uint32_t codepage) {
  for (const auto& entry : kCodepageNames)
    if (entry.codepage == codepage) return entry.icuName;
  if (codepage == 0 || codepage > 99999) return "";
  std::string name = "ibm-" + std::to_string(codepage);
  return icuKnows(name.c_str()) ? name : "";
}

// The codeset of the Linux locale, without touching the process's locale.
std::string linuxCodeset() {
  locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (loc == static_cast<locale_t>(nullptr))
    loc = newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
  if (loc == static_cast<locale_t>(nullptr)) return "";
  std::string codeset = nl_langinfo_l(CODESET, loc);
  freelocale(loc);
  return codeset;
}

bool sameName(const std::string& a, const char* b) {
  size_t n = strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (tolower(static_cast<unsigned char>(a[i])) != tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

uint32_t codepageOfCodeset(const std::string& codeset) {
  // The plain C locale reports ASCII. Its code page cannot hold the names
  // and symbols of most locales the editor shows, so such a process works
  // in UTF-8, which keeps everything and reads ASCII unchanged.
  if (codeset.empty() || sameName(codeset, "UTF-8") || sameName(codeset, "utf8") ||
      sameName(codeset, "ANSI_X3.4-1968") || sameName(codeset, "US-ASCII"))
    return 1208;
  if (sameName(codeset, "ISO-8859-1")) return 819;
  if (sameName(codeset, "ISO-8859-15")) return 923;
  UErrorCode err = U_ZERO_ERROR;
  UConverter* cnv = ucnv_open(codeset.c_str(), &err);
  if (U_FAILURE(err) || cnv == nullptr) return 1208;
  // "CP1252" should give 1252, not the number of ICU's table for it.
  err = U_ZERO_ERROR;
  std::string icuName = ucnv_getName(cnv, &err);
  for (const auto& entry : kCodepageNames) {
    UErrorCode entryErr = U_ZERO_ERROR;
    UConverter* known = ucnv_open(entry.icuName, &entryErr);
    bool same = U_SUCCESS(entryErr) && icuName == ucnv_getName(known, &entryErr);
    if (known) ucnv_close(known);
    if (same) {
      ucnv_close(cnv);
      return entry.codepage;
    }
  }
  err = U_ZERO_ERROR;
  int32_t ccsid = ucnv_getCCSID(cnv, &err);
  ucnv_close(cnv);
  return U_SUCCESS(err) && ccsid > 0 ? static_cast<uint32_t>(ccsid) : 1208;
}

uint32_t linuxCodepage() {
  static const uint32_t codepage = codepageOfCodeset(linuxCodeset());
  return codepage;
}

// Substitutes like ICU's default and counts each substitution.
void countingToUCallback(const void* context, UConverterToUnicodeArgs* args,
                         const char* codeUnits, int32_t length, UConverterCallbackReason reason,
                         UErrorCode* err) {
  if (reason <= UCNV_IRREGULAR && context != nullptr)
    ++static_cast<ConverterRec*>(const_cast<void*>(context))->substitutions;
  UCNV_TO_U_CALLBACK_SUBSTITUTE(nullptr, args, codeUnits, length, reason, err);
}

// The most bytes the near form of one character takes.
constexpr size_t kNearFormBytes = 64;

// The bytes the code page has for text, by its table and its fallbacks;
// false when it lacks any character of it.
bool probeWrite(ConverterRec* rec, const UChar* text, int32_t length, char* out, size_t room,
                int32_t* written) {
  if (rec->probe == nullptr) {
    UErrorCode err = U_ZERO_ERROR;
    const char* name = ucnv_getName(rec->cnv, &err);
    if (U_FAILURE(err)) return false;
    err = U_ZERO_ERROR;
    rec->probe = ucnv_open(name, &err);
    if (U_FAILURE(err) || rec->probe == nullptr) {
      if (rec->probe) ucnv_close(rec->probe);
      rec->probe = nullptr;
      return false;
    }
    ucnv_setFallback(rec->probe, true);
    err = U_ZERO_ERROR;
    ucnv_setFromUCallBack(rec->probe, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
  }
  UErrorCode err = U_ZERO_ERROR;
  ucnv_resetFromUnicode(rec->probe);
  int32_t n = ucnv_fromUChars(rec->probe, out, static_cast<int32_t>(room), text, length, &err);
  if (U_FAILURE(err) || err == U_STRING_NOT_TERMINATED_WARNING || n <= 0) return false;
  *written = n;
  return true;
}

bool isSpaceLike(UChar32 c) {
  return c == 0x202F || c == 0x2009 || c == 0x2007 || u_charType(c) == U_SPACE_SEPARATOR;
}

// The near form of a character the code page lacks: a space for a space,
// else its compatibility decomposition without the marks the code page
// cannot write. Empty when there is none.
int32_t bestFit(ConverterRec* rec, UChar32 c, char* out, size_t room) {
  int32_t n = 0;
  if (isSpaceLike(c)) {
    static const UChar kNoBreak[] = {0x00A0};
    static const UChar kSpace[] = {0x0020};
    bool keepsNoBreak = c == 0x202F || c == 0x2007 || c == 0x2009;
    if (keepsNoBreak && probeWrite(rec, kNoBreak, 1, out, room, &n)) return n;
    if (probeWrite(rec, kSpace, 1, out, room, &n)) return n;
    return 0;
  }
  UErrorCode err = U_ZERO_ERROR;
  const UNormalizer2* nfkd = unorm2_getNFKDInstance(&err);
  if (U_FAILURE(err)) return 0;
  UChar in[2];
  int32_t inLength = 0;
  U16_APPEND_UNSAFE(in, inLength, c);
  UChar parts[32];
  err = U_ZERO_ERROR;
  int32_t partCount = unorm2_normalize(nfkd, in, inLength, parts, 32, &err);
  if (U_FAILURE(err) || partCount <= 0 || (partCount == inLength && parts[0] == in[0])) return 0;
  size_t used = 0;
  bool base = false;
  for (int32_t i = 0; i < partCount;) {
    UChar32 part;
    int32_t start = i;
    U16_NEXT(parts, i, partCount, part);
    int32_t got = 0;
    if (probeWrite(rec, parts + start, i - start, out + used, room - used, &got)) {
      used += static_cast<size_t>(got);
      base = base || u_charType(part) != U_NON_SPACING_MARK;
    } else if (u_charType(part) != U_NON_SPACING_MARK) {
      return 0;
    }
  }
  return base ? static_cast<int32_t>(used) : 0;
}

// Characters the code page lacks: the near form where there is one, else
// "?", never the code page's own substitution byte (a control character in
// most PC and Windows code pages, a user-defined code in some).
void bestFitFromUCallback(const void* context, UConverterFromUnicodeArgs* args,
                          const UChar* codeUnits, int32_t length, UChar32 codePoint,
                          UConverterCallbackReason reason, UErrorCode* err) {
  if (reason > UCNV_IRREGULAR) return;
  auto* rec = static_cast<ConverterRec*>(const_cast<void*>(context));
  (void)codeUnits;
  (void)length;
  char bytes[kNearFormBytes];
  int32_t n = reason == UCNV_UNASSIGNED ? bestFit(rec, codePoint, bytes, sizeof bytes) : 0;
  if (n > 0) {
    ++rec->bestFit;
  } else {
    static const UChar kQuestion[] = {0x003F};
    ++rec->lost;
    if (!probeWrite(rec, kQuestion, 1, bytes, sizeof bytes, &n)) {
      *err = U_ZERO_ERROR;
      ucnv_cbFromUWriteSub(args, 0, err);
      return;
    }
  }
  *err = U_ZERO_ERROR;
  ucnv_cbFromUWriteBytes(args, bytes, n, 0, err);
}

// "IBM-850", "ibm-850" or "850" (any case), modifier already removed.
bool parseCodepageName(const std::string& name, uint32_t* codepage) {
  std::string digits = name;
  size_t prefixLength = 0;
  while (kCodepageConverterPrefix[prefixLength] != 0) ++prefixLength;
  if (digits.size() > prefixLength) {
    bool prefixed = true;
    for (size_t i = 0; i < prefixLength; ++i)
      if (tolower(static_cast<unsigned char>(digits[i])) !=
          tolower(static_cast<int>(kCodepageConverterPrefix[i])))
        prefixed = false;
    if (prefixed) digits = digits.substr(prefixLength);
  }
  if (digits.empty() || digits.size() > 5) return false;
  uint32_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  if (value == 0) return false;
  *codepage = value;
  return true;
}

// Which ASCII units the code page keeps as they are (the PC code pages
// move a few controls around). Only stateless converters qualify: a shift
// state would make a copied byte mean something else.
bool findAsciiSame(UConverter* cnv, bool same[128]) {
  switch (ucnv_getType(cnv)) {
    case UCNV_SBCS:
    case UCNV_DBCS:
    case UCNV_MBCS:
    case UCNV_LATIN_1:
    case UCNV_UTF8:
    case UCNV_US_ASCII:
      break;
    default:
      return false;
  }
  bool any = false;
  for (int i = 0; i < 128; ++i) {
    UChar unit = static_cast<UChar>(i);
    char byte = static_cast<char>(i);
    char outBytes[8];
    UChar outUnits[4];
    UErrorCode err = U_ZERO_ERROR;
    int32_t n = ucnv_fromUChars(cnv, outBytes, sizeof outBytes, &unit, 1, &err);
    bool ok = U_SUCCESS(err) && n == 1 && outBytes[0] == byte;
    err = U_ZERO_ERROR;
    n = ucnv_toUChars(cnv, outUnits, 4, &byte, 1, &err);
    ok = ok && U_SUCCESS(err) && n == 1 && outUnits[0] == unit;
    same[i] = ok;
    any = any || ok;
  }
  ucnv_resetToUnicode(cnv);
  ucnv_resetFromUnicode(cnv);
  return any;
}

// Finding the table takes some 256 conversions; a process opens few
// distinct converters but may open them often.
bool cachedAsciiSame(UConverter* cnv, bool same[128]) {
  struct Entry {
    bool fast;
    std::array<bool, 128> same;
  };
  static std::mutex mutex;
  static std::map<std::string, Entry> cache;
  UErrorCode err = U_ZERO_ERROR;
  std::string name = ucnv_getName(cnv, &err);
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(name);
  if (it == cache.end()) {
    Entry entry{};
    entry.fast = findAsciiSame(cnv, entry.same.data());
    it = cache.emplace(name, entry).first;
  }
  std::copy(it->second.same.begin(), it->second.same.end(), same);
  return it->second.fast;
}

int openConverter(const char* icuName, uint32_t codepage, Converter* converter) {
  UErrorCode err = U_ZERO_ERROR;
  UConverter* cnv = ucnv_open(icuName, &err);
  if (U_FAILURE(err) || cnv == nullptr) {
    if (cnv) ucnv_close(cnv);
    return kLocaleNoConverter;
  }
  auto* rec = new (std::nothrow) ConverterRec;
  if (rec == nullptr) {
    ucnv_close(cnv);
    return kLocaleNoMemory;
  }
  rec->cnv = cnv;
  if (codepage == 0) {
    err = U_ZERO_ERROR;
    int32_t ccsid = ucnv_getCCSID(cnv, &err);
    if (U_SUCCESS(err) && ccsid > 0) codepage = static_cast<uint32_t>(ccsid);
  }
  rec->codepage = codepage;
  // Best fit before substitution: 864 has only presentation forms, and the
  // base letters should not all become the substitution character there.
  ucnv_setFallback(cnv, true);
  err = U_ZERO_ERROR;
  ucnv_setToUCallBack(cnv, countingToUCallback, rec, nullptr, nullptr, &err);
  err = U_ZERO_ERROR;
  ucnv_setFromUCallBack(cnv, bestFitFromUCallback, rec, nullptr, nullptr, &err);
  rec->asciiFast = cachedAsciiSame(cnv, rec->asciiSame);
  rec->asciiAll = rec->asciiFast && std::all_of(rec->asciiSame, rec->asciiSame + 128,
                                                 [](bool same) { return same; });
  *converter = rec;
  return kLocaleOk;
}

}  // namespace

int createConverter(const char* name, Converter* converter) {
  if (converter == nullptr) return kLocaleBadArgument;
  *converter = nullptr;
  if (name == nullptr) return kLocaleBadArgument;
  if (hostFault(FaultPoint::CreateConverter)) return kLocaleNoConverter;
  std::string text = name;
  // The modifier only says "no search path"; drop it wherever it stands.
  bool modified = false;
  if (size_t at = text.find(kProcessModifier); at != std::string::npos) {
    text.erase(at, sizeof kProcessModifier - 1);
    modified = true;
  }
  if (text.empty()) {
    if (!modified) return kLocaleBadName;
    uint32_t codepage = hostProcessCodepage();
    std::string icuName = icuNameFor(codepage);
    if (icuName.empty()) return kLocaleNoConverter;
    return openConverter(icuName.c_str(), codepage, converter);
  }
  if (uint32_t codepage = 0; parseCodepageName(text, &codepage)) {
    std::string icuName = icuNameFor(codepage);
    if (icuName.empty()) return kLocaleNoConverter;
    return openConverter(icuName.c_str(), codepage, converter);
  }
  return openConverter(text.c_str(), 0, converter);
}

int createConverter(const UniChar* name, Converter* converter) {
  if (converter == nullptr) return kLocaleBadArgument;
  *converter = nullptr;
  if (name == nullptr) return kLocaleBadArgument;
  char narrow[64];
  size_t i = 0;
  for (; name[i] != 0; ++i) {
    if (i + 1 >= sizeof narrow || name[i] > 0x7E || name[i] < 0x20) return kLocaleBadName;
    narrow[i] = static_cast<char>(name[i]);
  }
  narrow[i] = 0;
  return createConverter(narrow, converter);
}

int freeConverter(Converter converter) {
  if (converter == nullptr) return kLocaleBadArgument;
  ucnv_close(converter->cnv);
  if (converter->probe) ucnv_close(converter->probe);
  delete converter;
  return kLocaleOk;
}

int converterNameForCodepage(uint32_t codepage, UniChar* name, size_t capacity) {
  if (name == nullptr || capacity == 0) return kLocaleBadArgument;
  name[0] = 0;
  if (icuNameFor(codepage).empty()) return kLocaleNoConverter;
  std::u16string text = kCodepageConverterPrefix;
  for (char c : std::to_string(codepage)) text += static_cast<UniChar>(c);
  if (text.size() + 1 > capacity) return kLocaleBufferTooSmall;
  std::copy(text.begin(), text.end(), name);
  name[text.size()] = 0;
  return kLocaleOk;
}

uint32_t converterCodepage(Converter converter) {
  return converter ? converter->codepage : 0;
}

namespace {

typedef uint8_t Bytes8 __attribute__((vector_size(8)));
typedef uint8_t Bytes16 __attribute__((vector_size(16)));
typedef uint16_t Units8 __attribute__((vector_size(16)));
typedef uint16_t Units16 __attribute__((vector_size(32)));
constexpr uint64_t kHighBits = 0x8080808080808080u;

// Copies the leading bytes of src[0, n) that the code page keeps as they
// are, as units, and returns how many; their bits are ORed into *bits.
// Where the code page keeps all of ASCII, sixteen bytes are tested at once.
size_t widenAscii(const ConverterRec* converter, const char* src, UniChar* dst, size_t n,
                  unsigned* bits) {
  size_t i = 0;
  unsigned seen = 0;
  if (converter->asciiAll) {
    uint64_t blocks = 0;
    for (; i + 16 <= n; i += 16) {
      uint64_t lo, hi;
      memcpy(&lo, src + i, 8);
      memcpy(&hi, src + i + 8, 8);
      if ((lo | hi) & kHighBits) break;
      Bytes8 loBytes, hiBytes;
      memcpy(&loBytes, &lo, 8);
      memcpy(&hiBytes, &hi, 8);
      const Units8 loUnits = __builtin_convertvector(loBytes, Units8);
      const Units8 hiUnits = __builtin_convertvector(hiBytes, Units8);
      memcpy(dst + i, &loUnits, sizeof loUnits);
      memcpy(dst + i + 8, &hiUnits, sizeof hiUnits);
      blocks |= lo | hi;
    }
    // Short texts, and the block that ended the run, eight at a time.
    if (i + 8 <= n) {
      uint64_t lo;
      memcpy(&lo, src + i, 8);
      if ((lo & kHighBits) == 0) {
        Bytes8 loBytes;
        memcpy(&loBytes, &lo, 8);
        const Units8 loUnits = __builtin_convertvector(loBytes, Units8);
        memcpy(dst + i, &loUnits, sizeof loUnits);
        blocks |= lo;
        i += 8;
      }
    }
    blocks |= blocks >> 32;
    blocks |= blocks >> 16;
    blocks |= blocks >> 8;
    seen = static_cast<unsigned>(blocks & 0xFF);
    for (; i < n; ++i) {
      const auto byte = static_cast<unsigned char>(src[i]);
      if (byte >= 0x80) break;
      dst[i] = byte;
      seen |= byte;
    }
  } else {
    const bool* same = converter->asciiSame;
    for (; i < n; ++i) {
      const auto byte = static_cast<unsigned char>(src[i]);
      if (byte >= 0x80 || !same[byte]) break;
      dst[i] = byte;
      seen |= byte;
    }
  }
  *bits |= seen;
  return i;
}

// Units known to be ASCII, as bytes.
void narrowAscii(const UniChar* src, char* dst, size_t n) {
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    Units16 units;
    memcpy(&units, src + i, sizeof units);
    const Bytes16 bytes = __builtin_convertvector(units, Bytes16);
    memcpy(dst + i, &bytes, sizeof bytes);
  }
  if (i + 8 <= n) {
    Units8 units;
    memcpy(&units, src + i, sizeof units);
    const Bytes8 bytes = __builtin_convertvector(units, Bytes8);
    memcpy(dst + i, &bytes, sizeof bytes);
    i += 8;
  }
  for (; i < n; ++i) dst[i] = static_cast<char>(src[i]);
}

// How many units of s come before the first that is 0 or at least bound
// (bound at least 1). Nothing past the NUL may be read, so this goes unit
// by unit; one unsigned compare finds both ends.
size_t unitsBelow(const UniChar* s, UniChar bound) {
  const UniChar top = static_cast<UniChar>(bound - 1);
  auto below = [top](UniChar c) { return static_cast<UniChar>(c - 1) < top; };
  size_t i = 0;
  for (;;) {
    if (!below(s[i])) return i;
    if (!below(s[i + 1])) return i + 1;
    if (!below(s[i + 2])) return i + 2;
    if (!below(s[i + 3])) return i + 3;
    i += 4;
  }
}

// The OR of n units. ICU stored them a moment ago one by one: a wide load
// of them waits for those stores, which only pays off for longer texts.
unsigned unitsOr(const UniChar* s, size_t n) {
  typedef uint16_t Lanes __attribute__((vector_size(16)));
  constexpr size_t kLanes = sizeof(Lanes) / sizeof(UniChar);
  unsigned bits = 0;
  size_t i = 0;
  if (n >= 64) {
    Lanes seen = {};
    for (; i + kLanes <= n; i += kLanes) {
      Lanes block;
      memcpy(&block, s + i, sizeof block);
      seen |= block;
    }
    for (size_t k = 0; k < kLanes; ++k) bits |= seen[k];
  }
  for (; i < n; ++i) bits |= s[i];
  return bits;
}

// What ICU converts: the text from the first byte that is not copied on.
// Returns the status; *src and *dst end where the target really ends.
[[gnu::noinline]] int toUcsRest(Converter converter, const char** srcAt, const char* srcEnd,
                                UChar** dstAt, UChar* dstEnd) {
  const char* src = *srcAt;
  UChar* dst = *dstAt;
  if (dst == dstEnd) return kLocaleBufferTooSmall;
  UConverter* cnv = converter->cnv;
  const char* const restStart = src;
  UChar* const restTarget = dst;
  int result = kLocaleOk;
  ucnv_resetToUnicode(cnv);
  UErrorCode err = U_ZERO_ERROR;
  ucnv_toUnicode(cnv, &dst, dstEnd, &src, srcEnd, nullptr, true, &err);
  if (err == U_BUFFER_OVERFLOW_ERROR) {
    // ICU may hold the rest of the last character in its own buffer with
    // its bytes consumed. Redo with offsets so that the source stops right
    // after what the target really holds and a caller can go on from there.
    std::vector<int32_t> offsets(static_cast<size_t>(dstEnd - restTarget));
    src = restStart;
    dst = restTarget;
    converter->substitutions = 0;
    ucnv_resetToUnicode(cnv);
    err = U_ZERO_ERROR;
    ucnv_toUnicode(cnv, &dst, dstEnd, &src, srcEnd, offsets.data(), true, &err);
    UChar probe[1];
    UChar* probeAt = probe;
    UErrorCode probeErr = U_ZERO_ERROR;
    ucnv_toUnicode(cnv, &probeAt, probe + 1, &src, src, nullptr, false, &probeErr);
    if (probeAt != probe) {
      size_t written = static_cast<size_t>(dst - restTarget);
      int32_t last = written > 0 ? offsets[written - 1] : 0;
      while (written > 0 && offsets[written - 1] == last) --written;
      dst = restTarget + written;
      src = restStart + std::max<int32_t>(last, 0);
    }
    ucnv_resetToUnicode(cnv);
    result = kLocaleBufferTooSmall;
  } else if (U_FAILURE(err)) {
    result = kLocaleNoConverter;
  }
  *srcAt = src;
  *dstAt = dst;
  return result;
}

// Both forms of convertToUcs; unitBits may be null.
[[gnu::always_inline]] inline int toUcs(Converter converter, const char** source,
                                        size_t* sourceLeft, UniChar** target, size_t* targetLeft,
                                        size_t* substitutions, UniChar* unitBits) {
  if (unitBits) *unitBits = 0;
  if (converter == nullptr || source == nullptr || *source == nullptr || sourceLeft == nullptr ||
      target == nullptr || *target == nullptr || targetLeft == nullptr)
    return kLocaleBadArgument;
  if (hostFault(FaultPoint::ConvertToUcs)) return kLocaleNoConverter;
  converter->substitutions = 0;
  const char* src = *source;
  const char* const srcEnd = src + *sourceLeft;
  UChar* dst = *target;
  unsigned bits = 0;
  // Most text is ASCII: copy it while the code page maps it to itself.
  if (converter->asciiFast) {
    const size_t copied = widenAscii(converter, src, dst, std::min(*sourceLeft, *targetLeft),
                                     &bits);
    src += copied;
    dst += copied;
  }
  int result = kLocaleOk;
  if (src != srcEnd) {
    UChar* const restTarget = dst;
    result = toUcsRest(converter, &src, srcEnd, &dst, *target + *targetLeft);
    if (unitBits) bits |= unitsOr(restTarget, static_cast<size_t>(dst - restTarget));
  }
  if (unitBits) *unitBits = static_cast<UniChar>(bits);
  *sourceLeft -= static_cast<size_t>(src - *source);
  *targetLeft -= static_cast<size_t>(dst - *target);
  *source = src;
  *target = dst;
  if (substitutions) *substitutions = converter->substitutions;
  return result;
}

}  // namespace

int convertToUcs(Converter converter, const char** source, size_t* sourceLeft,
                 UniChar** target, size_t* targetLeft, size_t* substitutions) {
  return toUcs(converter, source, sourceLeft, target, targetLeft, substitutions, nullptr);
}

int convertToUcs(Converter converter, const char** source, size_t* sourceLeft,
                 UniChar** target, size_t* targetLeft, size_t* substitutions,
                 UniChar* unitBits) {
  return toUcs(converter, source, sourceLeft, target, targetLeft, substitutions, unitBits);
}

namespace {

// Converts source[0, length), of which the first ascii units are ASCII (0
// when the code page does not copy ASCII).
int fromUcsKnown(Converter converter, const UniChar* source, size_t length, size_t ascii,
                 char* target, size_t targetSize) {
  converter->bestFit = 0;
  converter->lost = 0;
  // An ASCII prefix is copied; it is whole characters, so the rest can be
  // converted (and cut) on its own.
  if (converter->asciiFast || length == 0) {
    const size_t room = targetSize - 1;
    const size_t fits = std::min(ascii, room);
    size_t copied = 0;
    if (converter->asciiAll) {
      narrowAscii(source, target, fits);
      copied = fits;
    } else {
      const bool* same = converter->asciiSame;
      while (copied < fits && same[source[copied]]) {
        target[copied] = static_cast<char>(source[copied]);
        ++copied;
      }
    }
    source += copied;
    target += copied;
    targetSize -= copied;
    length -= copied;
    if (length == 0) {
      *target = 0;
      return kLocaleOk;
    }
    if (copied == room) {
      *target = 0;
      return kLocaleBufferTooSmall;
    }
  }
  UConverter* cnv = converter->cnv;
  const UChar* const sourceEnd = source + length;
  ucnv_resetFromUnicode(cnv);
  const UChar* src = source;
  char* dst = target;
  UErrorCode err = U_ZERO_ERROR;
  ucnv_fromUnicode(cnv, &dst, target + targetSize - 1, &src, sourceEnd, nullptr, true, &err);
  if (err != U_BUFFER_OVERFLOW_ERROR) {
    *dst = 0;
    return U_FAILURE(err) ? kLocaleNoConverter : kLocaleOk;
  }
  // Too long: convert the whole text aside and keep the longest run of
  // whole characters that leaves room for the NUL.
  // A character the code page lacks may go out as its near form, which
  // takes more bytes than the character would (at most kNearFormBytes).
  size_t perUnit = std::max(static_cast<size_t>(ucnv_getMaxCharSize(cnv)), kNearFormBytes);
  size_t maxBytes = length * perUnit + 16;
  std::vector<char> whole(maxBytes);
  std::vector<int32_t> offsets(maxBytes);
  ucnv_resetFromUnicode(cnv);
  converter->bestFit = 0;
  converter->lost = 0;
  src = source;
  dst = whole.data();
  err = U_ZERO_ERROR;
  ucnv_fromUnicode(cnv, &dst, whole.data() + maxBytes, &src, sourceEnd, offsets.data(), true,
                   &err);
  size_t total = static_cast<size_t>(dst - whole.data());
  size_t cut = std::min(total, targetSize - 1);
  // A character's bytes, its near form's included, go in whole or not at all.
  while (cut > 0 && cut < total && offsets[cut] == offsets[cut - 1]) --cut;
  if (err == U_BUFFER_OVERFLOW_ERROR && cut == total)
    while (cut > 0 && offsets[cut - 1] == offsets[total - 1]) --cut;
  memcpy(target, whole.data(), cut);
  target[cut] = 0;
  ucnv_resetFromUnicode(cnv);
  return kLocaleBufferTooSmall;
}

}  // namespace

int convertStringFromUcs(Converter converter, const UniChar* source, char* target,
                         size_t targetSize) {
  if (converter == nullptr || source == nullptr || target == nullptr || targetSize == 0)
    return kLocaleBadArgument;
  if (hostFault(FaultPoint::ConvertStringFromUcs)) {
    target[0] = 0;
    return kLocaleNoConverter;
  }
  size_t ascii = 0;
  if (converter->asciiFast) ascii = unitsBelow(source, 0x80);
  const size_t length = source[ascii] == 0 ? ascii : ascii + u_strlen(source + ascii);
  return fromUcsKnown(converter, source, length, ascii, target, targetSize);
}

int convertStringFromUcs(Converter converter, const UniChar* source, char* target,
                         size_t targetSize, UcsSubstitutions* counts) {
  if (counts) *counts = UcsSubstitutions{};
  int rc = convertStringFromUcs(converter, source, target, targetSize);
  if (counts && converter) *counts = UcsSubstitutions{converter->bestFit, converter->lost};
  return rc;
}

bool converterCanWrite(Converter converter, UniChar c) {
  if (converter == nullptr || (c >= 0xD800 && c <= 0xDFFF)) return false;
  char bytes[8];
  int32_t n = 0;
  const UChar text[1] = {c};
  return probeWrite(converter, text, 1, bytes, sizeof bytes, &n);
}

int convertStringFromUcsBelow(Converter converter, const UniChar* source, char* target,
                              size_t targetSize, UniChar bound, UcsConversion otherwise,
                              void* context) {
  if (converter == nullptr || source == nullptr || target == nullptr || targetSize == 0)
    return otherwise ? otherwise(converter, source, target, targetSize, context)
                     : kLocaleBadArgument;
  size_t length = 0;
  size_t ascii = 0;
  if (__builtin_expect(bound > 0x80, 1)) {
    length = unitsBelow(source, 0x80);
    if (converter->asciiFast) ascii = length;
    if (source[length] != 0) length += unitsBelow(source + length, bound);
  } else {
    // Below 0 is below 1: only the empty text.
    length = unitsBelow(source, std::max<UniChar>(bound, 1));
    if (converter->asciiFast) ascii = length;
  }
  if (source[length] != 0)
    return otherwise ? otherwise(converter, source, target, targetSize, context)
                     : kLocaleBadArgument;
  // A text handed on is converted, and faulted, by the taker.
  if (hostFault(FaultPoint::ConvertStringFromUcs)) {
    target[0] = 0;
    return kLocaleNoConverter;
  }
  return fromUcsKnown(converter, source, length, ascii, target, targetSize);
}

uint32_t hostProcessCodepage() {
  int configured = hostSettingInt("codepage", 0);
  if (configured > 0) return static_cast<uint32_t>(configured);
  return linuxCodepage();
}

std::string hostCodepageName(uint32_t codepage) { return icuNameFor(codepage); }

uint32_t hostQueryCodepages(uint32_t* codepages, size_t size, size_t* stored) {
  if (stored) *stored = 0;
  if (codepages == nullptr) return kKernelInvalidParameter;
  if (hostFault(FaultPoint::QueryCodepages)) return kKernelInvalidParameter;
  std::vector<uint32_t> list{hostProcessCodepage()};
  std::string prepared = hostSetting("prepared_codepages", "");
  size_t at = 0;
  while (at <= prepared.size() && list.size() < 3) {
    size_t comma = prepared.find(',', at);
    std::string part = prepared.substr(at, comma == std::string::npos ? std::string::npos
                                                                      : comma - at);
    char* end = nullptr;
    unsigned long value = strtoul(part.c_str(), &end, 10);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    if (value > 0 && value <= 99999 && end && *end == 0) list.push_back(static_cast<uint32_t>(value));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  size_t count = std::min(list.size(), size / sizeof(uint32_t));
  std::copy(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(count), codepages);
  if (stored) *stored = count * sizeof(uint32_t);
  // Callers that want only the current code page pass room for one entry;
  // that is a success, not a short list.
  return count == 0 ? kKernelInvalidParameter : kKernelOk;
}
