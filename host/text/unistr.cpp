// UCS-2 string operations with the C library's semantics.
#include <climits>
#include <mutex>
#include <string>

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include "host/text/text.h"

// An unpaired surrogate does not fail the conversion. An empty result for non-empty input means
// ICU reported an error.
std::string uniToUtf8(std::u16string_view s) {
  if (s.empty()) return {};
  // Three bytes per unit is the worst case: a lone unit or U+FFFD needs at most 3 bytes, a
  // surrogate pair 4 for its two units.
  std::string out(s.size() * 3, '\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t n = 0;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &n, s.data(),
                     static_cast<int32_t>(s.size()), 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) return {};
  out.resize(static_cast<size_t>(n));
  return out;
}

bool uniFromUtf8(std::string_view s, std::u16string& out, bool strict) {
  out.clear();
  if (s.empty()) return true;
  // UTF-16 never needs more units than UTF-8 has bytes. An exact fit leaves no room for a NUL,
  // which ICU reports as a warning that U_FAILURE ignores.
  out.assign(s.size(), u'\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t n = 0;
  if (strict)
    u_strFromUTF8(out.data(), static_cast<int32_t>(out.size()), &n, s.data(),
                  static_cast<int32_t>(s.size()), &status);
  else
    u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &n, s.data(),
                         static_cast<int32_t>(s.size()), 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) {
    out.clear();
    return false;
  }
  out.resize(static_cast<size_t>(n));
  return true;
}

size_t uniStrlen(const UniChar* s) {
  const UniChar* p = s;
  while (*p) ++p;
  return static_cast<size_t>(p - s);
}

UniChar* uniStrcpy(UniChar* dst, const UniChar* src) {
  UniChar* d = dst;
  while ((*d++ = *src++) != 0) {
  }
  return dst;
}

// As with strncpy, dst gets no NUL when src has n or more units; a shorter src is padded with
// zeros up to n.
UniChar* uniStrncpy(UniChar* dst, const UniChar* src, size_t n) {
  size_t i = 0;
  for (; i < n && src[i] != 0; ++i) dst[i] = src[i];
  for (; i < n; ++i) dst[i] = 0;
  return dst;
}

UniChar* uniStrcat(UniChar* dst, const UniChar* src) {
  uniStrcpy(dst + uniStrlen(dst), src);
  return dst;
}

int uniStrcmp(const UniChar* a, const UniChar* b) {
  while (*a && *a == *b) ++a, ++b;
  return static_cast<int>(*a) - static_cast<int>(*b);
}

// Default case folding: the locale is not consulted, so that the same two
// names compare alike whichever locale the caller has at hand.
int uniStrcmpi(LocaleObject /*locale*/, const UniChar* a, const UniChar* b) {
  // Full folding can match texts of different length, such as "ß" and "ss".
  return u_strcasecmp(a, b, U_FOLD_CASE_DEFAULT);
}

namespace {

// The collator of the language last asked for: a caller sorts a whole list
// in one language, and opening one takes far longer than a comparison.
struct CollatorCache {
  // Held during the comparison too, since another thread asking for a different language closes
  // the collator.
  std::mutex lock;
  std::string language;
  UCollator* collator = nullptr;
  bool open = false;
};

CollatorCache& Collators() {
  static CollatorCache* cache = new CollatorCache;
  return *cache;
}

}  // namespace

int uniStrcoll(const UniChar* language, const UniChar* a, const UniChar* b) {
  std::string name;
  // Copying stops at the first unit that cannot be part of a plain language name, so "de_DE@x"
  // becomes "de_DE".
  for (size_t i = 0; language != nullptr && language[i] != 0 && i < 64; ++i) {
    UniChar c = language[i];
    bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
              c == u'_' || c == u'-';
    if (!ok) break;
    name += static_cast<char>(c);
  }
  CollatorCache& cache = Collators();
  std::lock_guard<std::mutex> guard(cache.lock);
  if (!cache.open || cache.language != name) {
    if (cache.collator != nullptr) ucol_close(cache.collator);
    UErrorCode status = U_ZERO_ERROR;
    cache.collator = ucol_open(name.c_str(), &status);
    if (U_FAILURE(status)) cache.collator = nullptr;
    cache.language = name;
    // Set even after a failed open, so that the failure is remembered and not retried at every
    // comparison.
    cache.open = true;
  }
  if (cache.collator == nullptr) return uniStrcmp(a, b);
  switch (ucol_strcoll(cache.collator, a, -1, b, -1)) {
    case UCOL_LESS: return -1;
    case UCOL_GREATER: return 1;
    // Texts the collator ranks as equal are ordered by unit value, so 0 means identical strings.
    default: return uniStrcmp(a, b);
  }
}

const UniChar* uniStrchr(const UniChar* s, UniChar c) {
  for (;; ++s) {
    // Tested before the end check, so searching for 0 finds the terminator.
    if (*s == c) return s;
    if (*s == 0) return nullptr;
  }
}

const UniChar* uniStrstr(const UniChar* s, const UniChar* find) {
  if (*find == 0) return s;
  for (; *s; ++s) {
    size_t i = 0;
    while (find[i] && s[i] == find[i]) ++i;
    if (find[i] == 0) return s;
  }
  return nullptr;
}

// Cuts s in place and keeps the position in *state. For "a,,b" with ",", the calls return "a",
// "b", then nullptr.
UniChar* uniStrtok(UniChar* s, const UniChar* delimiters, UniChar** state) {
  if (s == nullptr) s = state ? *state : nullptr;
  if (s == nullptr) return nullptr;
  while (*s && uniStrchr(delimiters, *s) != nullptr) ++s;
  if (*s == 0) {
    *state = s;
    return nullptr;
  }
  UniChar* token = s;
  while (*s && uniStrchr(delimiters, *s) == nullptr) ++s;
  if (*s) *s++ = 0;
  *state = s;
  return token;
}

namespace {
int digitValue(UniChar c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'z') return c - u'a' + 10;
  if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
  // Above the largest base, 36, so it ends the digit loop.
  return 99;
}
bool isSpace(UniChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
}  // namespace

long uniStrtol(const UniChar* s, UniChar** end, int base) {
  const UniChar* p = s;
  if (end) *end = const_cast<UniChar*>(s);
  if (base < 0 || base == 1 || base > 36) return 0;
  while (isSpace(*p)) ++p;
  bool negative = false;
  if (*p == u'+' || *p == u'-') negative = *p++ == u'-';
  // The prefix counts only before a hex digit: "0xg" reads as 0, with *end at the "x".
  if ((base == 0 || base == 16) && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') &&
      digitValue(p[2]) < 16) {
    p += 2;
    base = 16;
  } else if (base == 0) {
    base = p[0] == u'0' ? 8 : 10;
  }
  // Accumulate as a negative number, which also holds LONG_MIN.
  const long limit = negative ? LONG_MIN : -LONG_MAX;
  long value = 0;
  bool any = false, overflow = false;
  for (int d; (d = digitValue(*p)) < base; ++p) {
    any = true;
    // Further digits are still consumed, so *end lands after the whole number.
    if (overflow) continue;
    // Tests value * base - d < limit without overflowing. With limit -128, base 10 and value -12,
    // digit 8 passes (-120 / 10 = -12) but digit 9 does not (-119 / 10 = -11).
    if (value < (limit + d) / base) {
      overflow = true;
      continue;
    }
    value = value * base - d;
  }
  if (!any) return 0;
  if (end) *end = const_cast<UniChar*>(p);
  if (overflow) return negative ? LONG_MIN : LONG_MAX;
  return negative ? value : -value;
}

UniChar* uniStrlwr(UniChar* s) {
  // Maps unit by unit, so the length stays the same and characters stored as surrogate pairs keep
  // their case.
  for (UniChar* p = s; *p; ++p)
    if (!U16_IS_SURROGATE(*p)) *p = static_cast<UniChar>(u_tolower(*p));
  return s;
}
