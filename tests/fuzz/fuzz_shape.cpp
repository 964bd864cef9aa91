// UniShapeArabic: bounded output, one unit out per unit in.
#include "taverin/shape/shape.h"
#include "tests/fuzz/fuzz_input.h"

// Shapes the text into a buffer of random capacity and checks only the number of units written,
// not which forms were chosen.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpHost();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Reader in(data, size);
  const uint16_t seed = in.word();
  std::vector<UniChar> text = in.text();
  const size_t length = fuzz::unitsBefore(text.data());
  const size_t capacity = fuzz::capacityFor(seed, length);
  std::vector<UniChar> out(capacity);
  UniShapeArabic(text.data(), out.data(), capacity);
  // An empty buffer holds no terminator, and capacity - 1 would wrap around.
  if (capacity == 0) return 0;
  const size_t written = fuzz::unitsBefore(out.data());
  // Five units into capacity 4 must give 3, into capacity 8 all 5.
  const size_t expected = length < capacity - 1 ? length : capacity - 1;
  if (written != expected) abort();
  return 0;
}
