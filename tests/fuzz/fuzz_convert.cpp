// Both wrappers on random code page bytes and random UCS-2, over several
// converters, both reorder flags, with and without a BidiInfo.
#include "taverin/convert/convert.h"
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
  std::vector<char> out(static_cast<size_t>(targetSize));
  BidiInfo info{7, 0, 7};
  ConvertFromUni(cnv, text.data(), out.data(), targetSize, static_cast<int>(length) + 1, reorder,
                 (choice & 0x80) ? &info : nullptr);
  if (targetSize > 0 && memchr(out.data(), 0, out.size()) == nullptr) abort();
#else
  std::vector<char> bytes = in.bytes();
  const size_t length = bytes.size() - 1;
  const int capacity = static_cast<int>(seed % (length + 8));
  std::vector<UniChar> out(static_cast<size_t>(capacity));
  // Callers pass the length plus one; sometimes pass less to end unterminated.
  const int sourceBytes = (choice & 0x40) ? static_cast<int>(strlen(bytes.data())) + 1
                                          : static_cast<int>(seed % (length + 2));
  ConvertToUni(cnv, out.data(), bytes.data(), capacity, sourceBytes, reorder);
  if (capacity > 0) {
    bool terminated = false;
    for (UniChar c : out)
      if (c == 0) terminated = true;
    if (!terminated) abort();
  }
#endif
  return 0;
}
