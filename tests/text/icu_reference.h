// The host's bounded conversions written with plain ICU: the whole text
// converted at once, then cut at a character boundary. The oracle that the
// host's copying of ASCII and its scans are compared with; it holds for
// stateless code pages. A character the code page lacks becomes its space
// or its compatibility decomposition where the code page has those, else
// "?".
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>
#include <unicode/unorm2.h>

#include "host/locale/locale.h"

namespace icuref {

class Converter {
 public:
  explicit Converter(const char* icuName) {
    UErrorCode err = U_ZERO_ERROR;
    cnv_ = ucnv_open(icuName, &err);
    if (U_FAILURE(err)) cnv_ = nullptr;
    if (cnv_ == nullptr) return;
    ucnv_setFallback(cnv_, true);
    err = U_ZERO_ERROR;
    ucnv_setToUCallBack(cnv_, counting, this, nullptr, nullptr, &err);
    err = U_ZERO_ERROR;
    ucnv_setFromUCallBack(cnv_, nearest, this, nullptr, nullptr, &err);
    err = U_ZERO_ERROR;
    probe_ = ucnv_open(icuName, &err);
    ucnv_setFallback(probe_, true);
    err = U_ZERO_ERROR;
    ucnv_setFromUCallBack(probe_, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
  }
  ~Converter() {
    if (cnv_) ucnv_close(cnv_);
    if (probe_) ucnv_close(probe_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  explicit operator bool() const { return cnv_ != nullptr; }

  struct Bytes {
    std::string text;
    int rc;
    // The text ends in units that give no bytes (ICU drops the default
    // ignorables a code page lacks). The host, having filled the target
    // before them, reports kLocaleBufferTooSmall then.
    bool silentEnd;
  };
  // What convertStringFromUcs gives for text in a target of size (at
  // least 1) bytes.
  Bytes fromUcs(const std::u16string& text, size_t size) {
    // The near form of a character takes up to 64 bytes.
    const size_t perUnit = std::max<size_t>(static_cast<size_t>(ucnv_getMaxCharSize(cnv_)), 64);
    std::vector<char> whole(text.size() * perUnit + 16);
    std::vector<int32_t> offsets(whole.size());
    const UChar* src = text.data();
    char* dst = whole.data();
    UErrorCode err = U_ZERO_ERROR;
    ucnv_resetFromUnicode(cnv_);
    ucnv_fromUnicode(cnv_, &dst, whole.data() + whole.size(), &src, text.data() + text.size(),
                     offsets.data(), true, &err);
    const size_t total = static_cast<size_t>(dst - whole.data());
    size_t end = 0;  // past the last unit that gave bytes
    if (total > 0) {
      end = static_cast<size_t>(offsets[total - 1]) + 1;
      if (end < text.size() && text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF &&
          text[end] >= 0xDC00 && text[end] <= 0xDFFF)
        ++end;
    }
    const bool silentEnd = end < text.size();
    if (total <= size - 1) return {std::string(whole.data(), total), kLocaleOk, silentEnd};
    size_t cut = size - 1;
    while (cut > 0 && offsets[cut] == offsets[cut - 1]) --cut;
    return {std::string(whole.data(), cut), kLocaleBufferTooSmall, false};
  }

  struct Units {
    std::u16string text;
    size_t consumed;       // source bytes
    size_t substitutions;  // known only when the whole text fits
    int rc;
  };
  // What convertToUcs gives for bytes in a target of capacity units.
  Units toUcs(const std::string& bytes, size_t capacity) {
    std::vector<UChar> whole(bytes.size() * 2 + 16);
    std::vector<int32_t> offsets(whole.size());
    const char* src = bytes.data();
    UChar* dst = whole.data();
    UErrorCode err = U_ZERO_ERROR;
    substitutions_ = 0;
    ucnv_resetToUnicode(cnv_);
    ucnv_toUnicode(cnv_, &dst, whole.data() + whole.size(), &src, bytes.data() + bytes.size(),
                   offsets.data(), true, &err);
    const size_t total = static_cast<size_t>(dst - whole.data());
    if (total <= capacity)
      return {std::u16string(whole.data(), total), bytes.size(), substitutions_, kLocaleOk};
    size_t cut = capacity;
    while (cut > 0 && offsets[cut] == offsets[cut - 1]) --cut;
    return {std::u16string(whole.data(), cut), static_cast<size_t>(offsets[cut]), 0,
            kLocaleBufferTooSmall};
  }

 private:
  static void counting(const void* context, UConverterToUnicodeArgs* args, const char* codeUnits,
                       int32_t length, UConverterCallbackReason reason, UErrorCode* err) {
    if (reason <= UCNV_IRREGULAR)
      ++static_cast<Converter*>(const_cast<void*>(context))->substitutions_;
    UCNV_TO_U_CALLBACK_SUBSTITUTE(nullptr, args, codeUnits, length, reason, err);
  }

  // The bytes of s, or empty when the code page lacks any of it.
  std::string bytesOf(const std::u16string& s) {
    char out[64];
    UErrorCode err = U_ZERO_ERROR;
    ucnv_resetFromUnicode(probe_);
    int32_t n = ucnv_fromUChars(probe_, out, sizeof out, s.data(), static_cast<int32_t>(s.size()),
                                &err);
    return U_FAILURE(err) ? std::string() : std::string(out, static_cast<size_t>(n));
  }

  std::string nearestOf(UChar32 c) {
    if (c == 0x202F || c == 0x2009 || c == 0x2007 || u_charType(c) == U_SPACE_SEPARATOR) {
      std::string nbsp = c == 0x202F || c == 0x2009 || c == 0x2007 ? bytesOf(u"\u00A0") : "";
      return nbsp.empty() ? bytesOf(u" ") : nbsp;
    }
    UErrorCode err = U_ZERO_ERROR;
    const UNormalizer2* nfkd = unorm2_getNFKDInstance(&err);
    UChar in[2];
    int32_t n = 0;
    U16_APPEND_UNSAFE(in, n, c);
    UChar parts[32];
    int32_t count = unorm2_normalize(nfkd, in, n, parts, 32, &err);
    if (U_FAILURE(err) || (count == n && parts[0] == in[0])) return "";
    std::string out;
    bool base = false;
    for (int32_t i = 0; i < count;) {
      int32_t start = i;
      UChar32 part;
      U16_NEXT(parts, i, count, part);
      std::string b = bytesOf(std::u16string(parts + start, parts + i));
      bool mark = u_charType(part) == U_NON_SPACING_MARK;
      if (b.empty() && !mark) return "";
      out += b;
      base = base || (!b.empty() && !mark);
    }
    return base ? out : "";
  }

  static void nearest(const void* context, UConverterFromUnicodeArgs* args, const UChar*, int32_t,
                      UChar32 c, UConverterCallbackReason reason, UErrorCode* err) {
    if (reason > UCNV_IRREGULAR) return;
    auto* self = static_cast<Converter*>(const_cast<void*>(context));
    std::string b = reason == UCNV_UNASSIGNED ? self->nearestOf(c) : "";
    if (b.empty()) b = self->bytesOf(u"?");
    *err = U_ZERO_ERROR;
    ucnv_cbFromUWriteBytes(args, b.data(), static_cast<int32_t>(b.size()), 0, err);
  }

  UConverter* cnv_ = nullptr;
  UConverter* probe_ = nullptr;
  size_t substitutions_ = 0;
};

}  // namespace icuref
