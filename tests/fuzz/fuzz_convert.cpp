// Both wrappers on random code page bytes and random UCS-2, over several
// converters, both reorder flags, with and without a BidiInfo.
#include <algorithm>

#include "taverin/convert/convert.h"
#include "taverin/shape/bidi.h"
#include "taverin/shape/shape.h"
#include "tests/fuzz/fuzz_input.h"

namespace {
// A plain array stays reachable at exit, so the converters are no leak.
Converter converters[8];
size_t converterCount = 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpHost();
  for (const char* name : {"IBM-1208", "IBM-1252", "IBM-1255", "IBM-1256", "IBM-943", "IBM-1200"}) {
    Converter c = nullptr;
    if (createConverter(name, &c) == kLocaleOk) converters[converterCount++] = c;
  }
  if (converterCount == 0) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Reader in(data, size);
  const uint16_t seed = in.word();
  const uint8_t choice = in.byte();
  Converter cnv = converters[choice % converterCount];
  const int reorder = (choice >> 4) & 1;
#ifdef FUZZ_FROM_UNI
  std::vector<UniChar> text = in.text();
  const size_t length = fuzz::unitsBefore(text.data());
  const int targetSize = static_cast<int>(seed % (3 * length + 8));
  std::vector<char> out(static_cast<size_t>(targetSize), '\x55');
  BidiInfo info{7, 0, 7};
  const int rc = ConvertFromUni(cnv, text.data(), out.data(), targetSize,
                                static_cast<int>(length) + 1, reorder,
                                (choice & 0x80) ? &info : nullptr);
  if (targetSize > 0 && memchr(out.data(), 0, out.size()) == nullptr) abort();
  // The same, step by step: the summary first, then the conversion of the
  // reordered copy or of the text itself.
  std::vector<char> want(out.size(), '\x55');
  BidiInfo wantInfo{7, 0, 7};
  BidiInfo* const wantRecord = (choice & 0x80) ? &wantInfo : nullptr;
  int wantRc = kLocaleBadArgument;
  if (targetSize > 0) {
    const UniChar* from = text.data();
    std::vector<UniChar> work(text.data(), text.data() + length + 1);
    std::u16string split;
    if (reorder && UniStrIsbidi(text.data()) != 0) {
      if (wantRecord) wantRecord->cursor = 0;
      if (UniOrderBidiString(text.data(), work.data(), work.size(), wantRecord, kOrderToVisual) == 0)
        from = work.data();
      // In visual order a Lam-Alef ligature the code page lacks goes out as
      // Alef then Lam, the blank before it taking the Alef's place.
      if (from == work.data()) {
        for (const UniChar* p = from; *p != 0; ++p) {
          if (*p >= 0xFEF5 && *p <= 0xFEFC && !converterCanWrite(cnv, *p)) {
            const UniChar one[2] = {*p, 0};
            UniChar letters[4] = {0, 0, 0, 0};
            UniUnShapeArabic(one, letters, 4);
            if (!split.empty() && split.back() == u' ') split.pop_back();
            split += letters[1];
            split += letters[0];
          } else {
            split += *p;
          }
        }
        from = split.c_str();
      }
    }
    wantRc = convertStringFromUcs(cnv, from, want.data(), want.size());
  }
  if (rc != wantRc || out != want || info.direction != wantInfo.direction ||
      info.reserved != wantInfo.reserved || info.cursor != wantInfo.cursor)
    abort();
#else
  std::vector<char> bytes = in.bytes();
  const size_t length = bytes.size() - 1;
  const int capacity = static_cast<int>(seed % (length + 8));
  std::vector<UniChar> out(static_cast<size_t>(capacity));
  // Callers pass the length plus one; sometimes pass less to end unterminated.
  const int sourceBytes = (choice & 0x40) ? static_cast<int>(strlen(bytes.data())) + 1
                                          : static_cast<int>(seed % (length + 2));
  const int rc = ConvertToUni(cnv, out.data(), bytes.data(), capacity, sourceBytes, reorder);
  if (capacity > 0) {
    bool terminated = false;
    for (UniChar c : out)
      if (c == 0) terminated = true;
    if (!terminated) abort();
  }
  // Text without right-to-left content is the plain conversion, cut at a
  // character boundary and terminated.
  if (capacity > 0) {
    std::vector<UniChar> plain(out.size());
    const char* src = bytes.data();
    size_t srcLeft = sourceBytes > 0 ? static_cast<size_t>(sourceBytes) : 0;
    UniChar* dst = plain.data();
    size_t dstLeft = plain.size();
    if (srcLeft > 0) convertToUcs(cnv, &src, &srcLeft, &dst, &dstLeft, nullptr);
    const size_t written = static_cast<size_t>(dst - plain.data());
    if (std::find(plain.data(), dst, 0) == dst) {
      size_t cut = written < plain.size() ? written : plain.size() - 1;
      if (cut > 0 && plain[cut - 1] >= 0xD800 && plain[cut - 1] <= 0xDBFF) --cut;
      plain[cut] = 0;
    }
    if (UniStrIsbidi(plain.data()) == 0 &&
        (rc != 0 || fuzz::unitsBefore(out.data()) != fuzz::unitsBefore(plain.data()) ||
         !std::equal(plain.data(), plain.data() + fuzz::unitsBefore(plain.data()), out.data())))
      abort();
  }
#endif
  return 0;
}
