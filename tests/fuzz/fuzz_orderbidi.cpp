// UniOrderBidiString: bounded output, never longer than the input, and the
// same result as the step-by-step reference.
#include "taverin/convert/convert.h"
#include "taverin/shape/bidi.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/shape/reference.h"

// Calls UniOrderBidiString first with a random capacity, where only the limits are checked, and
// then with room for the whole text, where the result and the direction must equal the reference.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpHost();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Reader in(data, size);
  const uint16_t seed = in.word();
  const uint8_t choice = in.byte();
  static constexpr uint32_t kOptions[] = {0u, kOrderMirror, kOrderForceRtl, kOrderForceRtl | kOrderMirror, kOrderToVisual, 0x1, 0xFFFFFFFF};
  const uint32_t options = kOptions[choice % 7];
  std::vector<UniChar> text = in.text();
  const size_t length = fuzz::unitsBefore(text.data());
  // Ten units give capacities from 0 to 13, so output is cut short, fits exactly or has room to
  // spare.
  const size_t capacity = fuzz::capacityFor(seed, length);
  std::vector<UniChar> out(capacity);
  BidiInfo info{0, 0, 0};
  if (UniOrderBidiString(text.data(), out.data(), capacity, (choice & 0x80) ? &info : nullptr,
                         options) != 0)
    abort();
  // With capacity 0 there is no terminator to search for.
  if (capacity > 0 && fuzz::unitsBefore(out.data()) > length) abort();
  // The direction starts at 0, so 1 or 2 shows that it was set, even for an empty text or a buffer
  // of size 0.
  if ((choice & 0x80) && info.direction != 1 && info.direction != 2) abort();
  // The reference searches plainly; keep it to texts where that is quick.
  if (length <= 600) {
    std::vector<UniChar> whole(length + 1);
    BidiInfo wholeInfo{0, 0, 0};
    UniOrderBidiString(text.data(), whole.data(), whole.size(), &wholeInfo, options);
    int direction = 0;
    const std::u16string want =
        reference::logicalToVisual(std::u16string(text.data(), length), options, &direction);
    if (want != std::u16string(whole.data()) || direction != wholeInfo.direction) abort();
  }
  return 0;
}
