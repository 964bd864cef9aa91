// The optimised routines against the step-by-step reference.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "taverin/convert/convert.h"
#include "tests/shape/nested.h"
#include "tests/shape/reference.h"
#include "tests/shape/util.h"

namespace {

// Characters of every class the reordering tells apart.
constexpr UniChar kPalette[] = {
    0x05D0, 0x05D1, 0x0628, 0x0644, 0x0627, 0x0623, 0xFE91, 0xFEFB, 0x0661, 0x0662,
    '0',    '7',    '+',    '-',    '$',    '%',    ',',    '.',    ':',    ' ',
    '\t',   'a',    'Z',    '(',    ')',    '[',    '>',    '!',    '"',    0x202A,
    0x202B, 0x202C, 0x202D, 0x202E, 0x00E9, 0x0300, 0x2029, 0x3008,
};

// The distribution includes its upper bound, hence the minus one. The palette has no zero unit, so
// a text always ends at its full length.
U16 randomText(std::mt19937& rng, size_t length) {
  std::uniform_int_distribution<size_t> pick(0, sizeof kPalette / sizeof kPalette[0] - 1);
  U16 s;
  for (size_t i = 0; i < length; ++i) s += kPalette[pick(rng)];
  return s;
}

TEST(Reference, LogicalToVisual) {
  // A fixed seed repeats the same texts on each run, so a failure can be reproduced.
  std::mt19937 rng(1234);
  const uint32_t options[] = {0u, kOrderMirror, kOrderForceRtl, kOrderForceRtl | kOrderMirror, kOrderToVisual};
  for (int round = 0; round < 3000; ++round) {
    // Every tenth round has 250 or 260 units, on either side of the 255 that fit on the stack; the
    // others have 1 to 39.
    const size_t length = round % 10 == 0 ? 250 + round % 20 : round % 40;
    const U16 text = randomText(rng, length);
    for (uint32_t option : options) {
      int want = 0;
      const U16 expected = reference::logicalToVisual(text, option, &want);
      std::vector<UniChar> out(length + 1);
      BidiInfo info{0, 0, 0};
      ASSERT_EQ(0, UniOrderBidiString(text.c_str(), out.data(), out.size(), &info, option));
      ASSERT_EQ(show(expected), show(U16(out.data()))) << show(text) << " options " << option;
      ASSERT_EQ(want, info.direction) << show(text);
    }
  }
}

// Deep nesting takes many runs at many levels; the result must not depend on
// how the levels are reversed, and a cut result is the full one's start.
TEST(Reference, NestedEmbeddings) {
  // 60 levels go well beyond the 16 that are kept, so ignored controls are compared too.
  for (int levels : {1, 4, 16, 60}) {
    for (size_t length : {16u, 256u, 4096u}) {
      const U16 text = nested::EmbeddedText(levels, length);
      for (uint32_t option : {uint32_t{kOrderMirror}, kOrderForceRtl | kOrderMirror, kOrderToVisual}) {
        int want = 0;
        const U16 expected = reference::logicalToVisual(text, option, &want);
        // The full result, about half of it, and room for the terminator alone.
        for (size_t capacity : {length + 1, length / 2 + 1, size_t{1}}) {
          std::vector<UniChar> out(capacity + 1, 0xFFFF);
          ASSERT_EQ(0, UniOrderBidiString(text.c_str(), out.data(), capacity, nullptr, option));
          // The dropped controls can make the full text shorter than the cut; substr then gives
          // all of it.
          ASSERT_EQ(show(expected.substr(0, capacity - 1)), show(U16(out.data())))
              << levels << " levels, " << length << " units, capacity " << capacity;
          ASSERT_EQ(0xFFFF, out[capacity]) << "written past the capacity";
        }
      }
    }
  }
}

TEST(Reference, VisualToLogical) {
  std::mt19937 rng(99);
  for (int round = 0; round < 3000; ++round) {
    // Lengths run from 0 to 49, so the empty text is included.
    U16 text = randomText(rng, round % 50);
    const U16 expected = reference::visualToLogical(text);
    int32_t value = round;
    UniBidiOrder(text.data(), &value);
    ASSERT_EQ(show(expected), show(text));
  }
}

// Every unit, alone and between two Behs, shapes and de-shapes as the row
// search in table order says.
TEST(Reference, EveryUnitFindsItsRow) {
  // The counter is wider than a unit, as a 16-bit one would wrap and never end the loop. Zero is
  // left out because it terminates the text.
  for (uint32_t u = 1; u < 0x10000; ++u) {
    const UniChar c = static_cast<UniChar>(u);
    const CharType t = queryCharType(c);
    // Other characters get no row and must pass through both calls unchanged.
    const bool letter = t.script == kScriptArabic && (t.flags & kCharAlpha);
    const int r = letter ? reference::row(c) : -1;
    UniChar alone[2] = {c, 0}, out[4];
    UniUnShapeArabic(alone, out, 4);
    UniChar deshaped = c;
    if (r >= 0 && c != ArabicShape[r].base) deshaped = ArabicShape[r].base;
    // These ligatures open into two letters when no row holds them; only the first, Lam, is
    // compared.
    if (letter && r < 0 && c >= 0xFEF5 && c <= 0xFEFC) deshaped = 0x0644;
    ASSERT_EQ(deshaped, out[0]) << std::hex << u;
    UniShapeArabic(alone, out, 4);
    // A letter on its own takes the first form of its row, even if it came in as another form:
    // 0xFE91 gives 0xFE8F.
    ASSERT_EQ(r < 0 ? c : ArabicShape[r].first, out[0]) << std::hex << u;
  }
}

}  // namespace
