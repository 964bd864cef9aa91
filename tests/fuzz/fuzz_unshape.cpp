// UniUnShapeArabic: bounded output; shaped text de-shapes to letters again.
#include "taverin/shape/shape.h"
#include "tests/fuzz/fuzz_input.h"

// Checks the bound with a random capacity first, then makes a round trip through UniShapeArabic
// with buffers large enough for the whole text.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpHost();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Reader in(data, size);
  const uint16_t seed = in.word();
  std::vector<UniChar> text = in.text();
  const size_t length = fuzz::unitsBefore(text.data());
  // Doubled because one ligature can come apart into two letters.
  const size_t capacity = fuzz::capacityFor(seed, 2 * length);
  std::vector<UniChar> out(capacity);
  UniUnShapeArabic(text.data(), out.data(), capacity);
  if (capacity > 0 && fuzz::unitsBefore(out.data()) >= capacity) abort();
  // Shaping then de-shaping never yields a presentation form.
  std::vector<UniChar> shaped(length + 1), back(2 * length + 1);
  UniShapeArabic(text.data(), shaped.data(), shaped.size());
  UniUnShapeArabic(shaped.data(), back.data(), back.size());
  // Only alphabetic characters in this range count as a failure; others there may remain.
  for (size_t i = 0; back[i] != 0; ++i)
    if (back[i] >= 0xFE80 && back[i] <= 0xFEFC && queryCharType(back[i]).flags & kCharAlpha)
      abort();
  return 0;
}
