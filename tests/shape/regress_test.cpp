// Inputs that once went wrong, one line each.
#include <gtest/gtest.h>

#include <vector>

#include "taverin/convert/convert.h"
#include "taverin/shape/bidi.h"
#include "taverin/shape/shape.h"
#include "tests/shape/util.h"

namespace {

enum Routine { kShape, kUnshape, kOrder, kOrderRtl, kVisual };

U16 run(Routine routine, const U16& in, size_t capacity) {
  std::vector<UniChar> out(capacity + 1, 0xEEEE);
  U16 text = in;
  int32_t value = 0;
  switch (routine) {
    case kShape: UniShapeArabic(in.c_str(), out.data(), capacity); break;
    case kUnshape: UniUnShapeArabic(in.c_str(), out.data(), capacity); break;
    case kOrder: UniOrderBidiString(in.c_str(), out.data(), capacity, nullptr, kOrderToVisual); break;
    case kOrderRtl: UniOrderBidiString(in.c_str(), out.data(), capacity, nullptr, kOrderForceRtl | kOrderMirror); break;
    case kVisual: UniBidiOrder(text.data(), &value); return text;
  }
  EXPECT_EQ(0xEEEE, out[capacity]);
  return capacity ? U16(out.data()) : U16();
}

TEST(Regressions, Table) {
  const struct {
    Routine routine;
    U16 in;
    size_t capacity;
    U16 out;
  } cases[] = {
      // A Lam-Alef at the very end, the Alef being the last character.
      {kShape, units({0x0644, 0x0627}), 3, units({0xFEFB, 0x20})},
      // An ET as the first record has itself for its left neighbour.
      {kOrder, units({'%', 0x05D0}), 8, units({0x05D0, '%'})},
      // A neutral first record takes the level at the end (3) as its class, EN.
      {kOrder, units({0x202B, ' ', 0x05D0, 'a'}), 8, units({'a', 0x05D0, ' '})},
      // Only controls: nothing but the NUL.
      {kOrderRtl, units({0x202E, 0x202C, 0x202C}), 8, U16()},
      // A run that is only a right-to-left character followed by the NUL.
      {kVisual, units({0x05D0}), 0, units({0x05D0})},
  };
  for (const auto& c : cases) EXPECT_EQ(show(c.out), show(run(c.routine, c.in, c.capacity)));
}

}  // namespace
