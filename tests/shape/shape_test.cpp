// Arabic shaping and de-shaping.
#include <gtest/gtest.h>

#include <vector>

#include "taverin/shape/shape.h"
#include "tests/shape/util.h"

namespace {

// Beh has four forms and joins on both sides, so the tests use it as the neighbour that makes
// another letter join.
constexpr unsigned kBeh = 0x0628, kLam = 0x0644, kAlef = 0x0627;

U16 shape(const U16& in, size_t capacity = 4096) {
  // One unit more than the shaper is told of, all filled with 0xEEEE. The last one must still hold
  // that value afterwards, or the shaper wrote beyond its capacity.
  std::vector<UniChar> out(capacity + 1, 0xEEEE);
  UniShapeArabic(in.c_str(), out.data(), capacity);
  EXPECT_EQ(0xEEEE, out[capacity]) << "wrote past the capacity";
  // At capacity 0 no NUL is written, so the buffer cannot be read as a string and the result is
  // given as empty.
  return capacity ? U16(out.data()) : U16();
}

U16 unshape(const U16& in, size_t capacity = 4096) {
  std::vector<UniChar> out(capacity + 1, 0xEEEE);
  UniUnShapeArabic(in.c_str(), out.data(), capacity);
  EXPECT_EQ(0xEEEE, out[capacity]) << "wrote past the capacity";
  return capacity ? U16(out.data()) : U16();
}

// One row of a table test: the input, the wanted output, and a label that names the row when it
// fails.
struct Case {
  const char* what;
  U16 in;
  U16 out;
};

// Forms are numbered isolated, final, initial, medial from the letter's first form. For Beh these
// start at 0xFE8F, so two of them give 0xFE91 (initial) and 0xFE90 (final). A Lam-Alef pair
// becomes one ligature and a blank, which keeps the text as long as it was.
TEST(Shape, ContextualForms) {
  const Case cases[] = {
      {"beh beh", units({kBeh, kBeh}), units({0xFE91, 0xFE90})},
      {"alef does not join forward", units({kAlef, kBeh}), units({0xFE8D, 0xFE8F})},
      {"a letter after hamza joins", units({0x0621, kBeh}), units({0xFE80, 0xFE90})},
      {"lam-alef at the start", units({kLam, 0x0625}), units({0xFEF9, 0x0020})},
      {"lam-alef after beh", units({kBeh, kLam, 0x0625}), units({0xFE91, 0xFEFA, 0x0020})},
      {"lone lam after latin", units({'a', kLam}), units({'a', 0xFEDD})},
      {"digit resets the join", units({kBeh, 0x0661, kBeh}), units({0xFE8F, 0x0661, 0xFE8F})},
      {"comma resets the join", units({kBeh, 0x060C, kBeh}), units({0xFE8F, 0x060C, 0xFE8F})},
      {"seen seen seen", units({0x0633, 0x0633, 0x0633}), units({0xFEB3, 0xFEB4, 0xFEB2})},
      {"forms are shaped again", units({0xFE8F, 0xFE8F}), units({0xFE91, 0xFE90})},
      {"a vowel mark keeps the join", units({kBeh, 0x064E, kBeh}), units({0xFE91, 0x064E, 0xFE90})},
      {"lam before an alef form", units({kLam, 0xFE8D}), units({0xFEDF, 0xFE8E})},
      {"private seen is one form", units({0xF8F6, kBeh}), units({0xF8F6, 0xFE90})},
      {"latin untouched", units({'a', ' ', '1'}), units({'a', ' ', '1'})},
      {"empty", U16(), U16()},
  };
  for (const Case& c : cases) EXPECT_EQ(show(c.out), show(shape(c.in))) << c.what;
}

// The reverse direction: a ligature becomes two letters again and takes up the one blank after it.
// Without that blank the text grows, as 0xFEFB alone turns from one unit into two.
TEST(Shape, Deshape) {
  const Case cases[] = {
      {"ligature with its blank", units({0xFEFB, 0x0020}), units({kLam, kAlef})},
      {"ligature alone grows", units({0xFEFB}), units({kLam, kAlef})},
      {"final ligature before latin", units({0xFEF6, 'x'}), units({kLam, 0x0622, 'x'})},
      {"base letters unchanged", units({kBeh, kLam, kAlef}), units({kBeh, kLam, kAlef})},
      {"private seen", units({0xF8F6}), units({0x0633})},
      {"forms to base", units({0xFE91, 0xFE90, ' ', 0xFE8D}), units({kBeh, kBeh, ' ', kAlef})},
      {"only one blank goes", units({0xFEF9, 0x0020, 0x0020}), units({kLam, 0x0625, 0x0020})},
      {"empty", U16(), U16()},
  };
  for (const Case& c : cases) EXPECT_EQ(show(c.out), show(unshape(c.in))) << c.what;
}

// The capacity includes the NUL, so capacity 3 leaves room for two units of text and capacity 1
// for none.
TEST(Shape, CapacityBoundsTheOutput) {
  const U16 text = units({kBeh, kLam, kAlef, kBeh});
  EXPECT_EQ(show(units({0xFE91, 0xFEFC})), show(shape(text, 3)));  // the blank does not fit
  EXPECT_EQ(show(units({0xFE91})), show(shape(text, 2)));
  EXPECT_EQ("(empty)", show(shape(text, 1)));
  // Only the guard unit inside the helper is checked here: capacity 0 must leave even the first
  // unit alone.
  shape(text, 0);
  // A ligature is never split into a Lam without its Alef.
  EXPECT_EQ(show(units({'a'})), show(unshape(units({'a', 0xFEFB}), 3)));
  // Four units are 'a', Lam, Alef and the NUL. With three, a single unit is left after 'a', too
  // few for the pair, so the output stops before it.
  EXPECT_EQ(show(units({'a', kLam, kAlef})), show(unshape(units({'a', 0xFEFB}), 4)));
  unshape(units({0xFEFB}), 0);
}

// Shaping a letter in each position it can take and de-shaping the result
// gives the base letters back.
TEST(Shape, RoundTripEveryLetterAndPosition) {
  // The table ends at the row whose base is 0.
  for (const ArabicShapeEntry* row = ArabicShape; row->base != 0; ++row) {
    // Rows whose base letter an earlier row holds shape through that row.
    const ArabicShapeEntry* owner = ArabicShape;
    while (owner->base != row->base) ++owner;
    // The search for the owner stops at this row at the latest, so it cannot run off the table.
    // The wanted forms come from the owner, while the letter is the same in both rows.
    const unsigned b = row->base;
    struct Position {
      U16 in;
      size_t at;
      unsigned form;
      bool valid;
    };
    // Offsets from the owner's first form: 0 isolated, 1 final, 2 initial, 3 medial. A row with
    // one form keeps offset 0 even after Beh, and only rows with four forms have the last two
    // positions. The neighbour is Beh and not Lam, so no ligature arises and the length stays the
    // same.
    const Position positions[] = {
        {units({b}), 0, owner->first, true},
        {units({kBeh, b}), 1, owner->first + (owner->forms > 1 ? 1u : 0u), true},
        {units({b, kBeh}), 0, owner->first + 2u, owner->forms == 4},
        {units({kBeh, b, kBeh}), 1, owner->first + 3u, owner->forms == 4},
    };
    for (const Position& p : positions) {
      if (!p.valid) continue;
      const U16 shaped = shape(p.in);
      // A fatal check, because the next line indexes the shaped text and must not reach past its
      // end.
      ASSERT_EQ(p.in.size(), shaped.size()) << show(p.in);
      EXPECT_EQ(p.form, shaped[p.at]) << show(p.in) << " -> " << show(shaped);
      EXPECT_EQ(show(p.in), show(unshape(shaped)));
    }
    // Every presentation form of the row de-shapes to its base.
    for (unsigned f = row->first; f < row->first + row->forms; ++f)
      EXPECT_EQ(show(units({b})), show(unshape(units({f}))));
  }
}

// Each entry pairs a ligature with its Alef, and an entry with ligature 0 ends the table.
TEST(Shape, RoundTripLamAlef) {
  int seen = 0;
  for (const auto* pair = ArabicLamAlef; (*pair)[0] != 0; ++pair) {
    const unsigned ligature = (*pair)[0], alef = (*pair)[1];
    // From 0xFEF5 on, isolated and final ligatures alternate. 0xFEFC is 7 further, an odd
    // distance, so it is final and needs a Beh before the Lam to join to; 0xFEFB is 6 further and
    // stands alone.
    const bool final = (ligature - 0xFEF5) % 2 == 1;
    const U16 in = final ? units({kBeh, kLam, alef}) : units({kLam, alef});
    const U16 want = final ? units({0xFE91, ligature, 0x20}) : units({ligature, 0x20});
    EXPECT_EQ(show(want), show(shape(in)));
    EXPECT_EQ(show(in), show(unshape(shape(in))));
    ++seen;
  }
  // Four Alefs with two forms each. Without this count a table that ended early would pass
  // unnoticed.
  EXPECT_EQ(8, seen);
}

TEST(Shape, CountsShapedLetters) {
  UniChar out[16];
  EXPECT_EQ(5, UniShapeArabic(units({kBeh, kLam, kAlef, 'x', kBeh}).c_str(), out, 16));
  EXPECT_EQ(0, UniShapeArabic(u"abc", out, 16));
}

}  // namespace
