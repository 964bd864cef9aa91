// UniStrIsbidi against the classification, character by character.
#include "taverin/shape/bidi.h"
#include "tests/fuzz/fuzz_input.h"

// Builds the expected mask by ORing flags over the text, so the order of characters does not
// matter and an empty text must give 0.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpHost();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Reader in(data, size);
  std::vector<UniChar> text = in.text();
  int want = 0;
  for (size_t i = 0; text[i] != 0; ++i) {
    CharType t = queryCharType(text[i]);
    // Direction and script are tested separately; one character can set two flags.
    if (t.bidi == kBidiR) want |= kRtlDirection;
    if (t.script == kScriptArabic) want |= kRtlArabic;
    if (t.script == kScriptHebrew) want |= kRtlHebrew;
  }
  if (UniStrIsbidi(text.data()) != want) abort();
  return 0;
}
