// The host's bounded conversions written with plain ICU: the whole text
// converted at once, then cut at a character boundary. The oracle that the
// host's copying of ASCII and its scans are compared with; it holds for
// stateless code pages.
#pragma once

#include <string>
#include <vector>

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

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
  }
  ~Converter() {
    if (cnv_) ucnv_close(cnv_);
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
    std::vector<char> whole(text.size() * static_cast<size_t>(ucnv_getMaxCharSize(cnv_)) + 16);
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

  UConverter* cnv_ = nullptr;
  size_t substitutions_ = 0;
};

}  // namespace icuref
