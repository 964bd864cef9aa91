// UniBidiOrder: in place, the length and the carried value unchanged, the
// same result as with a separate run buffer.
#include "taverin/shape/bidi.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/shape/reference.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpHost();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Reader in(data, size);
  const int32_t carried = static_cast<int32_t>(in.word());
  std::vector<UniChar> text = in.text();
  const size_t length = fuzz::unitsBefore(text.data());
  const std::u16string want = reference::visualToLogical(std::u16string(text.data(), length));
  int32_t value = carried;
  if (UniBidiOrder(text.data(), &value) != 0 || value != carried) abort();
  if (std::u16string(text.data(), length) != want) abort();
  return 0;
}
