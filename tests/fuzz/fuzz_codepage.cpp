// The host's bounded conversions, both ways, against whole-text ICU
// conversions cut at a character boundary; texts mostly ASCII so that the
// copied runs end anywhere. Also the bounded form of the string conversion
// and the bits that convertToUcs reports.
#include <string>

#include "tests/fuzz/fuzz_input.h"
#include "tests/text/icu_reference.h"

namespace {

// Checks the host's conversions by running each input through a host converter and its ICU
// reference and aborting at the first difference. LLVMFuzzerInitialize has to fill the table of
// pairs first, because each input picks its pair modulo the number of entries. Five leading bytes
// give the seed, the bound and the choice; whatever follows becomes the text for one of the two
// directions.
struct Pair {
  Converter host;
  icuref::Converter* reference;
};
// A plain array stays reachable at exit, so the converters are no leak.
Pair pairs[8];
size_t pairCount = 0;

// Counts its calls and returns -7, so the caller can tell that the result came from here and was
// passed on unchanged.
struct Taker {
  int calls = 0;
  static int take(Converter, const UniChar*, char*, size_t, void* context) {
    ++static_cast<Taker*>(context)->calls;
    return -7;
  }
};

void fromUcs(const Pair& pair, fuzz::Reader& in, uint16_t seed, uint16_t bound) {
  std::u16string text;
  while (in.left() >= 2) {
    const uint8_t a = in.byte(), b = in.byte();
    UniChar c;
    // 192 of the 256 values of the first byte give ASCII and 32 give a palette character. The last
    // 32 reach the whole 16-bit range: a = 0xE1 and b = 0x02 give 0x0800, 0x10 and 1, together
    // 0x0811.
    if (a < 0xC0)
      c = static_cast<UniChar>(b & 0x7F);
    else if (a < 0xE0)
      c = fuzz::kPalette[b % (sizeof fuzz::kPalette / sizeof fuzz::kPalette[0])];
    else
      c = static_cast<UniChar>((a & 0x1F) << 11 | b << 3 | (a & 7));
    // The text is handed over as a NUL-terminated string, so a zero unit would cut it short; a
    // space stands in for it.
    text += c ? c : u' ';
  }
  // From 1 up to three bytes a unit and 8 more: four units give 1 to 20. At least 1, so that the
  // terminator has room.
  const size_t size = seed % (3 * text.size() + 8) + 1;
  const icuref::Converter::Bytes want = pair.reference->fromUcs(text, size);
  // The byte past the size is a guard that must still be 0x55 afterwards.
  std::string out(size + 1, '\x55');
  const int rc = convertStringFromUcs(pair.host, text.c_str(), out.data(), size);
  // One difference in the return code is accepted: the reference reports success with a silent end
  // and its text fills all but the terminator's byte, while the host says the buffer is too small.
  // The bytes written must agree even then.
  const bool filledBeforeSilentEnd = want.rc == kLocaleOk && want.silentEnd &&
                                     want.text.size() == size - 1 &&
                                     rc == kLocaleBufferTooSmall;
  if ((rc != want.rc && !filledBeforeSilentEnd) ||
      out.compare(0, want.text.size() + 1, want.text + '\0') != 0 || out[size] != '\x55')
    abort();

  // An empty text counts as below the bound.
  bool below = true;
  for (UniChar c : text) below = below && c < bound;
  Taker taker;
  std::string bounded(size + 1, '\x55');
  const int boundedRc = convertStringFromUcsBelow(pair.host, text.c_str(), bounded.data(), size,
                                                  bound, Taker::take, &taker);
  // With every unit below the bound the result must equal the plain conversion, guard byte
  // included. Otherwise the callback runs exactly once, its -7 comes back and the buffer stays
  // untouched.
  if (below) {
    if (taker.calls != 0 || boundedRc != rc || bounded != out) abort();
  } else if (taker.calls != 1 || boundedRc != -7 || bounded != std::string(size + 1, '\x55')) {
    abort();
  }
}

void toUcs(const Pair& pair, fuzz::Reader& in, uint16_t seed) {
  std::string bytes;
  while (in.left() > 0) {
    const uint8_t b = in.byte();
    // A byte below 0xA0 is reduced to ASCII; a higher one is dropped and the next byte taken raw,
    // which is how lead and trail bytes get in. At the end of the input the reader supplies 0.
    bytes += static_cast<char>(b < 0xA0 ? b & 0x7F : in.byte());
  }
  // May be 0, so a conversion without room for a single unit is tried too.
  const size_t capacity = seed % (bytes.size() + 8);
  const icuref::Converter::Units want = pair.reference->toUcs(bytes, capacity);
  for (bool withBits : {false, true}) {
    std::vector<UniChar> out(capacity + 1, 0xEEEE);
    const char* src = bytes.data();
    size_t srcLeft = bytes.size();
    UniChar* dst = out.data();
    size_t dstLeft = capacity;
    size_t substitutions = 0;
    // Starts at 1 so that a value left alone or merely ORed into shows up wherever the expected
    // bits have the lowest one clear.
    UniChar bits = 1;
    const int rc = withBits
                       ? convertToUcs(pair.host, &src, &srcLeft, &dst, &dstLeft, &substitutions,
                                      &bits)
                       : convertToUcs(pair.host, &src, &srcLeft, &dst, &dstLeft, &substitutions);
    const std::u16string got(out.data(), dst);
    if (rc != want.rc || got != want.text || static_cast<size_t>(src - bytes.data()) != want.consumed)
      abort();
    if (srcLeft != bytes.size() - want.consumed || dstLeft != capacity - got.size()) abort();
    if (out[capacity] != 0xEEEE) abort();
    // The substitution count is compared only when the conversion succeeded.
    if (rc == kLocaleOk && substitutions != want.substitutions) abort();
    if (withBits) {
      UniChar all = 0;
      for (UniChar c : got) all = static_cast<UniChar>(all | c);
      if (bits != all) abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpHost();
  const struct {
    const char* host;
    const char* icu;
  } names[] = {{"IBM-1208", "UTF-8"},    {"IBM-1252", "windows-1252"},
               {"IBM-850", "ibm-850"},   {"IBM-943", "ibm-943_P15A-2003"},
               {"IBM-1200", "UTF-16BE"}, {"IBM-1255", "windows-1255"}};
  // Six pairs go into eight slots; a longer list needs a larger array.
  for (const auto& name : names) {
    Converter c = nullptr;
    if (createConverter(name.host, &c) != kLocaleOk) abort();
    pairs[pairCount++] = Pair{c, new icuref::Converter(name.icu)};
    if (!*pairs[pairCount - 1].reference) abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Reader in(data, size);
  const uint16_t seed = in.word();
  const uint16_t word = in.word();
  // The top bit picks the direction and the next one a random bound, but the whole byte picks the
  // pair: 0x84 is 132, 132 % 6 is 0, so IBM-1208 converts from UCS with the bound 0x590.
  const uint8_t choice = in.byte();
  const uint16_t bound = (choice & 0x40) ? word : 0x590;
  const Pair& pair = pairs[choice % pairCount];
  if (choice & 0x80)
    fromUcs(pair, in, seed, bound);
  else
    toUcs(pair, in, seed);
  return 0;
}
